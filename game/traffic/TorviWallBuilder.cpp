/*
 * Builds a row of stretched wall copies between neighbouring waypoints and keeps them in walls for
 * later resizing or removal. BuildWalls starts by deleting the earlier row, so repeated calls do
 * not pile up walls, but a call that then fails leaves none standing.
 */
#include "game/traffic/TorviWallBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/racing/Waypoint.h"
#include "game/racing/Waypoints_Holder.h"

using engine::GameObject;
using engine::Vec3;

void TorviWallBuilder::BuildWalls() {
    DeleteWalls();
    Waypoints_Holder* holder = wayholder.get();
    if (!holder) {
        engine::Debug::LogError("TorviWallBuilder: " + gameObject().name() +
                                " has no waypoint chain; no walls built");
        return;
    }
    if (!world().HasResource(wallMesh)) {
        engine::Debug::LogError("TorviWallBuilder: no wall template \"" + wallMesh +
                                "\"; no walls built");
        return;
    }
    std::vector<Waypoint*> points;
    // Empty entries are dropped first, so a gap in the chain is bridged by one wall between its
    // neighbours.
    for (const auto& w : holder->waypoints)
        if (w) points.push_back(w.get());
    // Four points give 3 walls, or 4 with loopWall, where the modulo below joins the last point to
    // the first. Fewer than two give none, which also keeps the unsigned subtraction from
    // wrapping.
    const std::size_t pairs = points.size() < 2 ? 0 : points.size() - (loopWall ? 0 : 1);
    for (std::size_t i = 0; i < pairs; ++i) {
        engine::Transform& from = points[i]->transform();
        engine::Transform& to = points[(i + 1) % points.size()]->transform();
        const Vec3 a = from.position(), b = to.position();
        // The wall sits midway but takes its rotation from the first waypoint, so it lines up with
        // the second only if the first faces it.
        GameObject* wall =
            world().Instantiate(wallMesh, (a + b) * 0.5f, from.rotation(), from.parent());
        if (!wall) continue;
        // The distance goes into the z scale, which fits a template 1 unit long on that axis.
        wall->transform().setLocalScale({WeightWall, HeigthWall, (b - a).length()});
        walls.emplace_back(wall);
    }
}

void TorviWallBuilder::ChangeSettings() {
    for (const auto& w : walls)
        if (GameObject* wall = w.get()) {
            // The length is read back from the wall, so new width and height apply without the
            // waypoints.
            const float length = wall->transform().localScale().z;
            wall->transform().setLocalScale({WeightWall, HeigthWall, length});
        }
}

void TorviWallBuilder::DeleteWalls() {
    for (const auto& w : walls)
        if (GameObject* wall = w.get()) engine::DestroyImmediate(wall);
    walls.clear();
}
