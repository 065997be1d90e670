/*
 * Passes a request for a new point on to the chain's holder, and works out a point's box from the
 * mesh vertices, in its object's own units and unscaled.
 */
#include "game/racing/Waypoint.h"

#include <algorithm>

#include "engine/core/MeshFilter.h"
#include "game/racing/Waypoints_Holder.h"

void Waypoint::addWaypoint(int cameraEditor) {
    if (holder) holder->addwaypoint(cameraEditor);
}

engine::Bounds Waypoint::box() const {
    auto* filter = GetComponent<engine::MeshFilter>();
    if (!filter || !filter->mesh || filter->mesh->positions.empty())
        return {{}, {0.5f, 0.5f, 0.5f}};
    engine::Vec3 lo = filter->mesh->positions.front(), hi = lo;
    for (engine::Vec3 p : filter->mesh->positions) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    // Centre and half size: x from -1 to 3 gives 1 and 2.
    return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}
