// Static structures (walls, pillars, parapets, piers) and street furniture:
// trees, traffic lights, benches, bollards, cacti; and the shapes of the
// loose street lights and signs.
#include <cmath>

#include "content/city/CityMeshParts.h"

namespace city {

using engine::Color;
using engine::Vec2;
using engine::Vec3;

namespace {

// Kinds that AddFurniture leaves out of the merged furniture mesh. BuildProp still knows their
// shapes, so a new kind belongs here only if something other than AddFurniture draws it.
bool Loose(const std::string& kind) {
    return kind == "streetlight" || kind == "sign";
}

}  // namespace

// Adds one prop to b, with its parts placed from foot, the point on the ground. yaw is in degrees,
// as Box takes it; r is the same angle in radians, for the prop's own axes. At yaw 0 fwd is +z and
// right is +x; at yaw 90 fwd is +x and right is -z. A kind that matches no branch adds nothing and
// logs nothing.
void BuildProp(MeshBuilder& b, const std::string& kind, Vec3 foot, float yaw) {
    const float r = yaw * engine::kDeg2Rad;
    const Vec3 fwd{std::sin(r), 0, std::cos(r)}, right{std::cos(r), 0, -std::sin(r)};
    const Color metal = palette::kMetal;
    if (kind == "streetlight") {
        b.Box(foot + Vec3{0, 4, 0}, {0.22f, 8, 0.22f}, yaw, metal);
        // The arm is 2.2 m long and centred 1.1 m ahead, so it starts at the post and ends where
        // the lamp box is centred.
        b.Box(foot + Vec3{0, 7.9f, 0} + fwd * 1.1f, {0.12f, 0.12f, 2.2f}, yaw, metal);
        b.Box(foot + Vec3{0, 7.75f, 0} + fwd * 2.2f, {0.45f, 0.22f, 0.8f}, yaw,
              {0.98f, 0.92f, 0.7f});
    } else if (kind == "sign") {
        b.Box(foot + Vec3{0, 1.25f, 0}, {0.09f, 2.5f, 0.09f}, yaw, metal);
        b.Box(foot + Vec3{0, 2.35f, 0} + fwd * 0.06f, {0.8f, 0.8f, 0.05f}, yaw,
              {0.95f, 0.95f, 0.95f});
        // The white plate's front is at 0.06 + 0.025 = 0.085 m and this one's at 0.09 + 0.01 = 0.1
        // m, so the blue shows in front with a white rim around it.
        b.Box(foot + Vec3{0, 2.35f, 0} + fwd * 0.09f, {0.66f, 0.66f, 0.02f}, yaw,
              {0.15f, 0.35f, 0.75f});
    } else if (kind == "trafficlight") {
        const Color dark{0.12f, 0.12f, 0.12f};
        b.Cylinder(foot, 0.1f, 5.2f, 4, dark, dark, 0.9f);
        Vec3 head = foot + Vec3{0, 4.4f, 0} + fwd * 0.22f;
        b.Box(head, {0.42f, 1.15f, 0.32f}, yaw, dark);
        const Color lamps[3] = {{0.9f, 0.12f, 0.1f}, {0.95f, 0.7f, 0.1f}, {0.15f, 0.8f, 0.25f}};
        for (int i = 0; i < 3; ++i) {
            // The head is 0.32 m deep, so its front face is 0.16 m ahead of its centre. The lamps
            // sit at 0.165 m, 5 mm clear of it, to avoid flickering against the face. They go down
            // from red at +0.35 m to green at -0.35 m.
            Vec3 c = head + Vec3{0, 0.35f - 0.35f * float(i), 0} + fwd * 0.165f;
            Vec3 u = right * 0.12f, v{0, 0.12f, 0};
            b.Quad(c - u - v, c - u + v, c + u + v, c + u - v, fwd, lamps[i]);
        }
    } else if (kind == "tree") {
        // Few faces each: a city has thousands.
        b.Cylinder(foot, 0.22f, 2.6f, 4, palette::kTrunk, palette::kTrunk, 0.8f);
        b.Cylinder(foot + Vec3{0, 2.0f, 0}, 2.3f, 1.3f, 5, Darker(palette::kLeaves, 0.85f),
                   palette::kLeaves, 0.95f);
        b.Cylinder(foot + Vec3{0, 3.3f, 0}, 2.2f, 2.4f, 5, palette::kLeaves, palette::kLeaves, 0);
    } else if (kind == "pine") {
        b.Cylinder(foot, 0.2f, 1.6f, 4, palette::kTrunk, palette::kTrunk, 0.8f);
        b.Cylinder(foot + Vec3{0, 1.2f, 0}, 2.0f, 3.6f, 5, palette::kPineLeaves,
                   palette::kPineLeaves, 0);
        b.Cylinder(foot + Vec3{0, 3.6f, 0}, 1.5f, 3.2f, 5, Darker(palette::kPineLeaves, 1.15f),
                   palette::kPineLeaves, 0);
    } else if (kind == "palm") {
        b.Cylinder(foot, 0.28f, 7, 5, {0.55f, 0.45f, 0.3f}, {0.55f, 0.45f, 0.3f}, 0.75f);
        Vec3 top = foot + Vec3{0, 7, 0};
        for (int i = 0; i < 5; ++i) {
            // Five leaves, 72 degrees apart, counted from the prop's yaw, so palms with different
            // yaws don't all point the same way.
            float a = r + 2 * engine::kPi * float(i) / 5;
            Vec3 d{std::sin(a), 0, std::cos(a)}, side{std::cos(a), 0, -std::sin(a)};
            Vec3 tip = top + d * 3.2f + Vec3{0, -1.2f, 0};
            // Both sides: a leaf is seen from under the palm too.
            for (float up : {1.0f, -1.0f})
                b.Quad(top - side * 0.5f, top + side * 0.5f, tip + side * 0.15f, tip - side * 0.15f,
                       {0, up, 0}, up > 0 ? Color{0.25f, 0.55f, 0.2f} : Color{0.2f, 0.45f, 0.16f});
        }
    } else if (kind == "cactus") {
        Color g{0.3f, 0.5f, 0.28f};
        b.Cylinder(foot, 0.28f, 3, 4, g, g, 0.8f);
        b.Cylinder(foot + Vec3{0, 1.4f, 0} + right * 0.7f, 0.18f, 1.2f, 4, g, g, 0.7f);
    } else if (kind == "bench") {
        Color wood{0.55f, 0.36f, 0.2f};
        b.Box(foot + Vec3{0, 0.45f, 0}, {1.8f, 0.08f, 0.5f}, yaw, wood);
        b.Box(foot + Vec3{0, 0.75f, 0} - fwd * 0.22f, {1.8f, 0.45f, 0.06f}, yaw, wood);
        for (float s : {-0.75f, 0.75f})
            b.Box(foot + Vec3{0, 0.22f, 0} + right * s, {0.08f, 0.44f, 0.45f}, yaw, metal);
    } else if (kind == "bollard") {
        b.Cylinder(foot, 0.2f, 0.8f, 6, {0.25f, 0.25f, 0.27f}, {0.7f, 0.6f, 0.1f});
    }
}

void AddStructures(const LevelData& level, ChunkedMeshes& out) {
    for (const StructureData& s : level.structures) {
        // The box's centre picks the mesh, and the whole box goes there even if it reaches far
        // beyond that point.
        MeshBuilder& b = out.Both("Structures", s.box.center.x, s.box.center.z);
        b.Box(s.box.center, s.box.size, s.box.yaw, s.color);
    }
}

void AddFurniture(const LevelData& level, ChunkedMeshes& out) {
    for (const PropData& p : level.props) {
        if (Loose(p.kind)) continue;
        // Only the yaw of the pose is used: a prop stands upright even if its rotation has pitch
        // or roll.
        BuildProp(out.Near("Furniture", p.pose.position.x, p.pose.position.z), p.kind,
                  p.pose.position, p.pose.rotation.eulerAngles().y);
    }
}

}  // namespace city
