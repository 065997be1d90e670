#include "content/cars/CarMeshes.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace content {

using engine::Color;
using engine::MeshData;
using engine::Vec2;
using engine::Vec3;

namespace {

void AddQuad(MeshData& m, const Vec3 (&corners)[4], Vec3 normal, Color color, int submesh) {
    auto base = static_cast<std::uint32_t>(m.positions.size());
    const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) {
        m.positions.push_back(corners[i]);
        m.normals.push_back(normal);
        m.uvs.push_back(uv[i]);
        m.colors.push_back(color);
    }
    while (static_cast<int>(m.submeshes.size()) <= submesh) m.submeshes.emplace_back();
    auto& idx = m.submeshes[submesh];
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) idx.push_back(base + i);
}

using MeshKey = std::vector<float>;

template <class Build>
engine::MeshDataPtr Shared(std::map<MeshKey, engine::MeshDataPtr>& cache, MeshKey key,
                           Build build) {
    auto [it, inserted] = cache.try_emplace(std::move(key));
    if (inserted) it->second = build();
    return it->second;
}

}  // namespace

engine::MeshDataPtr SharedBodyMesh(const CarSpec& s) {
    static std::map<MeshKey, engine::MeshDataPtr> cache;
    // Everything BuildBodyMesh reads.
    MeshKey key{s.bodySize.x,  s.bodySize.y,  s.bodySize.z,     s.bodyLift,       s.wheelRadius,
                s.cabinLength, s.cabinHeight, s.cabinShift,     s.cabinNarrowing, s.paint.r,
                s.paint.g,     s.paint.b,     s.paint.a,        s.trim.r,         s.trim.g,
                s.trim.b,      s.trim.a,      s.wheelBaseShare, s.trackInset,     s.wheelWidth};
    return Shared(cache, std::move(key), [&] { return BuildBodyMesh(s); });
}

engine::MeshDataPtr SharedWheelMesh(float radius, float width) {
    static std::map<MeshKey, engine::MeshDataPtr> cache;
    return Shared(cache, {radius, width}, [&] { return BuildWheelMesh(radius, width); });
}

void AddBox(MeshData& m, Vec3 c, Vec3 s, Color color, int submesh) {
    Vec3 h = s * 0.5f;
    auto P = [&](float x, float y, float z) {
        return Vec3{c.x + x * h.x, c.y + y * h.y, c.z + z * h.z};
    };
    // Each face wound clockwise seen from outside (the engine is left-handed).
    AddQuad(m, {P(-1, -1, 1), P(-1, 1, 1), P(1, 1, 1), P(1, -1, 1)}, {0, 0, 1}, color, submesh);
    AddQuad(m, {P(1, -1, -1), P(1, 1, -1), P(-1, 1, -1), P(-1, -1, -1)}, {0, 0, -1}, color,
            submesh);
    AddQuad(m, {P(1, -1, 1), P(1, 1, 1), P(1, 1, -1), P(1, -1, -1)}, {1, 0, 0}, color, submesh);
    AddQuad(m, {P(-1, -1, -1), P(-1, 1, -1), P(-1, 1, 1), P(-1, -1, 1)}, {-1, 0, 0}, color,
            submesh);
    AddQuad(m, {P(-1, 1, -1), P(1, 1, -1), P(1, 1, 1), P(-1, 1, 1)}, {0, 1, 0}, color, submesh);
    AddQuad(m, {P(-1, -1, 1), P(1, -1, 1), P(1, -1, -1), P(-1, -1, -1)}, {0, -1, 0}, color,
            submesh);
    ++m.version;
}

// The lower body with an arch over each wheel, so the wheels and their rims
// show from the side; dark liners close the arches inside. A body that rides
// above its wheels is one plain box.
static void AddLowerBody(MeshData& mesh, const CarSpec& s, float bottom) {
    Vec3 b = s.bodySize;
    float top = bottom + b.y;
    float axle = b.z * s.wheelBaseShare * 0.5f;
    float arch = s.wheelRadius * 1.18f;
    float archTop = std::min(s.wheelRadius + 0.07f, bottom + b.y * 0.85f);
    if (archTop <= bottom + 0.02f || axle + arch >= b.z * 0.5f || axle - arch <= 0) {
        AddBox(mesh, {0, bottom + b.y * 0.5f, 0}, b, s.paint, 0);
        return;
    }
    AddBox(mesh, {0, (archTop + top) * 0.5f, 0}, {b.x, top - archTop, b.z}, s.paint, 0);
    float lowY = (bottom + archTop) * 0.5f, lowH = archTop - bottom;
    auto lower = [&](float from, float to) {
        AddBox(mesh, {0, lowY, (from + to) * 0.5f}, {b.x, lowH, to - from}, s.paint, 0);
    };
    lower(axle + arch, b.z * 0.5f);
    lower(-(axle - arch), axle - arch);
    lower(-b.z * 0.5f, -(axle + arch));
    float innerFace = b.x * 0.5f - s.trackInset - s.wheelWidth - 0.02f;
    for (float z : {axle, -axle})
        AddBox(mesh, {0, lowY, z}, {2 * innerFace, lowH, 2 * arch}, s.trim, 1);
}

engine::MeshDataPtr BuildBodyMesh(const CarSpec& s) {
    auto mesh = std::make_shared<MeshData>();
    mesh->submeshes.resize(2);
    Vec3 b = s.bodySize;
    float bottom = s.bodyLift - s.wheelRadius;  // the origin sits at wheel-centre height
    AddLowerBody(*mesh, s, bottom);
    Vec3 cabin{b.x - 2 * s.cabinNarrowing, s.cabinHeight, s.cabinLength};
    float cabinY = bottom + b.y + s.cabinHeight * 0.5f;
    AddBox(*mesh, {0, cabinY, s.cabinShift}, cabin, s.paint, 0);
    // Glass bands just proud of the cabin, so the paint keeps its own faces.
    AddBox(*mesh, {0, cabinY + 0.05f, s.cabinShift},
           {cabin.x + 0.02f, cabin.y * 0.55f, cabin.z * 0.9f}, {0.15f, 0.2f, 0.28f}, 1);
    AddBox(*mesh, {0, bottom + 0.12f, b.z * 0.5f}, {b.x * 0.95f, 0.2f, 0.08f}, s.trim, 1);
    AddBox(*mesh, {0, bottom + 0.12f, -b.z * 0.5f}, {b.x * 0.95f, 0.2f, 0.08f}, s.trim, 1);
    float lampY = bottom + b.y * 0.65f;
    for (float side : {-1.0f, 1.0f}) {
        AddBox(*mesh, {side * b.x * 0.35f, lampY, b.z * 0.5f + 0.02f}, {0.35f, 0.12f, 0.04f},
               {1.0f, 0.95f, 0.8f}, 1);
        AddBox(*mesh, {side * b.x * 0.35f, lampY, -b.z * 0.5f - 0.02f}, {0.35f, 0.1f, 0.04f},
               {0.8f, 0.05f, 0.05f}, 1);
    }
    return mesh;
}

engine::MeshDataPtr BuildWheelMesh(float radius, float width) {
    auto mesh = std::make_shared<MeshData>();
    mesh->submeshes.resize(1);
    constexpr int kSides = 12;
    const Color tyre{0.08f, 0.08f, 0.08f}, rim{0.7f, 0.7f, 0.72f};
    float hw = width * 0.5f;
    // Each rim face is a fan round one hub vertex: every car on screen shades
    // these vertices, so the hub is not repeated per segment.
    auto vertex = [&](Vec3 p, Vec3 n, Vec2 uv, Color c) {
        mesh->positions.push_back(p);
        mesh->normals.push_back(n);
        mesh->uvs.push_back(uv);
        mesh->colors.push_back(c);
        return static_cast<std::uint32_t>(mesh->positions.size() - 1);
    };
    const std::uint32_t hubRight = vertex({hw, 0, 0}, {1, 0, 0}, {0, 0}, rim);
    const std::uint32_t hubLeft = vertex({-hw, 0, 0}, {-1, 0, 0}, {0, 0}, rim);
    auto rimTriangle = [&](std::uint32_t hub, Vec3 a, Vec3 b, Vec3 n) {
        std::uint32_t ia = vertex(a, n, {1, 0}, rim), ib = vertex(b, n, {1, 1}, rim);
        mesh->submeshes[0].insert(mesh->submeshes[0].end(), {hub, ia, ib});
    };
    for (int i = 0; i < kSides; ++i) {
        float a0 = 2 * engine::kPi * i / kSides, a1 = 2 * engine::kPi * (i + 1) / kSides;
        Vec3 p0{0, std::sin(a0) * radius, std::cos(a0) * radius};
        Vec3 p1{0, std::sin(a1) * radius, std::cos(a1) * radius};
        Vec3 n{0, std::sin((a0 + a1) / 2), std::cos((a0 + a1) / 2)};
        Vec3 l{-hw, 0, 0}, r{hw, 0, 0};
        AddQuad(*mesh, {p0 + l, p1 + l, p1 + r, p0 + r}, n, tyre, 0);
        rimTriangle(hubRight, p0 * 0.7f + r, p1 * 0.7f + r, {1, 0, 0});
        rimTriangle(hubLeft, p1 * 0.7f + l, p0 * 0.7f + l, {-1, 0, 0});
    }
    ++mesh->version;
    return mesh;
}

}  // namespace content
