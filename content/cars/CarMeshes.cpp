/*
 * Builds tyres and boxes out of flat-shaded pieces and keeps one shared copy of each body and tyre
 * shape. The Shared...Mesh functions turn the numbers that shape a mesh into a key and build only
 * when that key is new, so equal cars get the same pointer. The caches are function statics that
 * keep their meshes until the program ends. A caller that edits a shared mesh changes it for every
 * car drawn with it.
 */
#include "content/cars/CarMeshes.h"

#include <cmath>
#include <map>
#include <vector>

namespace content {

using engine::Color;
using engine::MeshData;
using engine::Vec2;
using engine::Vec3;

namespace {

using MeshKey = std::vector<float>;

// Looks the key up and inserts a null entry in one step; only a fresh entry runs `build`. Keys
// compare float by float, so sizes that differ in the last bit get separate meshes.
template <class Build>
engine::MeshDataPtr Shared(std::map<MeshKey, engine::MeshDataPtr>& cache, MeshKey key,
                           Build build) {
    auto [it, inserted] = cache.try_emplace(std::move(key));
    if (inserted) it->second = build();
    return it->second;
}

// Appends one entry to each of the four parallel arrays and returns its index. The arrays must
// stay equally long, as one index addresses them all.
std::uint32_t Vertex(MeshData& m, Vec3 p, Vec3 n, Color c, Vec2 uv = {0.5f, 0.5f}) {
    m.positions.push_back(p);
    m.normals.push_back(n);
    m.uvs.push_back(uv);
    m.colors.push_back(c);
    return static_cast<std::uint32_t>(m.positions.size() - 1);
}

// A quad with its own flat normal; corners wound clockwise seen from outside.
void Quad(MeshData& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n, Color color) {
    std::uint32_t i0 = Vertex(m, a, n, color), i1 = Vertex(m, b, n, color),
                  i2 = Vertex(m, c, n, color), i3 = Vertex(m, d, n, color);
    // Two triangles that share the corners a and c. Submesh 0 must already exist.
    m.submeshes[0].insert(m.submeshes[0].end(), {i0, i1, i2, i0, i2, i3});
}

// A point on a circle round the X axis: angle 0 lies at +Z, a quarter turn at +Y.
Vec3 Around(float angle, float r, float x) {
    return {x, std::sin(angle) * r, std::cos(angle) * r};
}

// A flat ring at x between two radii, facing along +x or -x.
void Ring(MeshData& m, int sides, float x, float r0, float r1, float facing, Color color,
          float a0 = 0, float a1 = 2 * engine::kPi) {
    for (int i = 0; i < sides; ++i) {
        float s0 = a0 + (a1 - a0) * i / sides, s1 = a0 + (a1 - a0) * (i + 1) / sides;
        Vec3 p0 = Around(s0, r0, x), p1 = Around(s1, r0, x), q0 = Around(s0, r1, x),
             q1 = Around(s1, r1, x);
        // With no inner radius p0 and p1 coincide, so a quad would waste a triangle of zero area.
        if (r0 <= 0) {  // a disc: one triangle a side, round the centre
            Vec3 n{facing > 0 ? 1.0f : -1.0f, 0, 0};
            std::uint32_t c = Vertex(m, p0, n, color), a = Vertex(m, q0, n, color),
                          b = Vertex(m, q1, n, color);
            // The corner order flips with the facing, since it decides which side is seen.
            if (facing > 0)
                m.submeshes[0].insert(m.submeshes[0].end(), {c, a, b});
            else
                m.submeshes[0].insert(m.submeshes[0].end(), {c, b, a});
            continue;
        }
        if (facing > 0)
            Quad(m, p0, q0, q1, p1, {1, 0, 0}, color);
        else
            Quad(m, p1, q1, q0, p0, {-1, 0, 0}, color);
    }
}

}  // namespace

engine::MeshDataPtr BuildTyreMesh(float radius, float width, BodyDetail detail) {
    auto mesh = std::make_shared<MeshData>();
    const int sides = detail == BodyDetail::Coarse ? 8 : 16;
    const Color tread{0.07f, 0.07f, 0.075f}, wall{0.11f, 0.11f, 0.115f};
    // Fractions of the radius: for a 0.35 tyre the rim's seat is at 0.238 and the sidewall ends at
    // 0.3255, where the shoulder begins.
    const float hw = width * 0.5f, seat = radius * 0.68f, shoulder = radius * 0.93f;
    for (int i = 0; i < sides; ++i) {
        float a0 = 2 * engine::kPi * i / sides, a1 = 2 * engine::kPi * (i + 1) / sides;
        // The normal at the middle of the segment, shared by its whole quad, so each segment is
        // shaded flat.
        Vec3 n{0, std::sin((a0 + a1) / 2), std::cos((a0 + a1) / 2)};
        // The tread, and the rounded shoulders down to each sidewall.
        float inner = hw * 0.82f;
        Quad(*mesh, Around(a0, radius, -inner), Around(a1, radius, -inner),
             Around(a1, radius, inner), Around(a0, radius, inner), n, tread);
        for (float side : {-1.0f, 1.0f}) {
            // Outward and sideways in equal parts, which tilts the shoulder's normal 45 degrees.
            Vec3 sn = (n + Vec3{side, 0, 0}).normalized();
            Vec3 p0 = Around(a0, radius, side * inner), p1 = Around(a1, radius, side * inner);
            Vec3 q0 = Around(a0, shoulder, side * hw), q1 = Around(a1, shoulder, side * hw);
            if (side > 0)
                Quad(*mesh, p0, p1, q1, q0, sn, tread);
            else
                Quad(*mesh, q0, q1, p1, p0, sn, tread);
        }
    }
    Ring(*mesh, sides, hw, seat, shoulder, 1, wall);
    Ring(*mesh, sides, -hw, seat, shoulder, -1, wall);
    // The inner side is closed: no looking through a wheel at the road.
    Ring(*mesh, sides, -hw * 0.6f, 0, seat, -1, wall);
    // Raised once the last vertex is in, as AddBox does after its own change.
    ++mesh->version;
    return mesh;
}

// Takes the full size, not half of it, and leaves what the mesh already holds in place. Missing
// submeshes are added up to the one asked for: submesh 2 on a mesh with one submesh adds two, and
// submesh 1 stays empty.
void AddBox(MeshData& m, Vec3 c, Vec3 s, Color color, int submesh) {
    Vec3 h = s * 0.5f;
    // Maps corner signs to a point: a box centred at y 0.44 and 0.05 high has its top, y = 1, at
    // 0.465.
    auto P = [&](float x, float y, float z) {
        return Vec3{c.x + x * h.x, c.y + y * h.y, c.z + z * h.z};
    };
    while (static_cast<int>(m.submeshes.size()) <= submesh) m.submeshes.emplace_back();
    // Each face has four vertices of its own, so a box takes 24 and its edges stay sharp. Indices
    // are offset by the vertex count before the face, which lets boxes follow one another in one
    // mesh.
    auto face = [&](Vec3 a, Vec3 b, Vec3 cc, Vec3 d, Vec3 n) {
        auto base = static_cast<std::uint32_t>(m.positions.size());
        const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        Vec3 corners[4] = {a, b, cc, d};
        for (int i = 0; i < 4; ++i) {
            m.positions.push_back(corners[i]);
            m.normals.push_back(n);
            m.uvs.push_back(uv[i]);
            m.colors.push_back(color);
        }
        for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.submeshes[submesh].push_back(base + i);
    };
    // Each face wound clockwise seen from outside (the engine is left-handed).
    face(P(-1, -1, 1), P(-1, 1, 1), P(1, 1, 1), P(1, -1, 1), {0, 0, 1});
    face(P(1, -1, -1), P(1, 1, -1), P(-1, 1, -1), P(-1, -1, -1), {0, 0, -1});
    face(P(1, -1, 1), P(1, 1, 1), P(1, 1, -1), P(1, -1, -1), {1, 0, 0});
    face(P(-1, -1, -1), P(-1, 1, -1), P(-1, 1, 1), P(-1, -1, 1), {-1, 0, 0});
    face(P(-1, 1, -1), P(1, 1, -1), P(1, 1, 1), P(-1, 1, 1), {0, 1, 0});
    face(P(-1, -1, 1), P(1, -1, 1), P(1, -1, -1), P(-1, -1, -1), {0, -1, 0});
    ++m.version;
}

// A field that BuildBodyMesh starts to read must join the key too, or cars that differ only in
// that field would get whichever body was built first. Cars that differ only in paint share a
// body.
engine::MeshDataPtr SharedBodyMesh(const CarSpec& s, BodyDetail detail) {
    static std::map<MeshKey, engine::MeshDataPtr> cache;
    // Everything BuildBodyMesh reads; the paint is in the body texture.
    MeshKey key{float(s.style),  float(detail), s.bodySize.x, s.bodySize.y,    s.bodySize.z,
                s.bodyLift,      s.wheelRadius, s.cabinHeight, s.wheelBaseShare, s.trim.r,
                s.trim.g,        s.trim.b};
    return Shared(cache, std::move(key), [&] { return BuildBodyMesh(s, detail); });
}

engine::MeshDataPtr SharedTyreMesh(float radius, float width, BodyDetail detail) {
    static std::map<MeshKey, engine::MeshDataPtr> cache;
    return Shared(cache, {radius, width, float(detail)},
                  [&] { return BuildTyreMesh(radius, width, detail); });
}

}  // namespace content
