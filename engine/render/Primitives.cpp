/*
 * Builds meshes vertex by vertex and wraps them in scene objects. Each shape adds vertices through
 * AddVertex, which keeps positions, normals and uvs the same length, puts its triangles in submesh
 * 0 and calls Finish last. CreatePrimitive gets a shape from Make and gives it to a new object's
 * MeshFilter beside a MeshRenderer; the overload with a placement calls the first one, then sets
 * the local transform. Every call builds its own mesh, so painting one leaves the others alone.
 */
#include "engine/render/Primitives.h"

#include <cmath>

#include "engine/core/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace engine::primitives {
namespace {

void AddVertex(MeshData& m, Vec3 p, Vec3 n, Vec2 uv) {
    m.positions.push_back(p);
    m.normals.push_back(n);
    m.uvs.push_back(uv);
}

// Splits the quad along a to c, so the corners must come in order round its edge: 0, 1, 2, 3 gives
// triangles 0 1 2 and 0 2 3.
void AddQuadIndices(MeshData& m, std::uint32_t a, std::uint32_t b, std::uint32_t c,
                    std::uint32_t d) {
    auto& s = m.submeshes[0];
    s.insert(s.end(), {a, b, c, a, c, d});
}

void Finish(MeshData& m) {
    // Sized from the positions, so this has to run after the last vertex is added.
    m.colors.assign(m.positions.size(), Color::white());
    ++m.version;
}

}  // namespace

MeshDataPtr Cube() {
    auto m = std::make_shared<MeshData>();
    const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (Vec3 n : normals) {
        // Two axes spanning the face, so the corners go round it.
        Vec3 u = std::fabs(n.y) > 0.5f ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
        // Cross(u, v) gives n back, which ties the corner order to the normal on all six faces.
        // For n = +X, u is +Y, v is +Z and the first corner is (0.5, -0.5, -0.5).
        Vec3 v = Cross(n, u);
        auto base = std::uint32_t(m->positions.size());
        Vec3 c = n * 0.5f;
        AddVertex(*m, c - u * 0.5f - v * 0.5f, n, {0, 0});
        AddVertex(*m, c + u * 0.5f - v * 0.5f, n, {1, 0});
        AddVertex(*m, c + u * 0.5f + v * 0.5f, n, {1, 1});
        AddVertex(*m, c - u * 0.5f + v * 0.5f, n, {0, 1});
        AddQuadIndices(*m, base, base + 1, base + 2, base + 3);
    }
    Finish(*m);
    return m;
}

MeshDataPtr Sphere(int segments, int rings) {
    auto m = std::make_shared<MeshData>();
    for (int r = 0; r <= rings; ++r) {
        float phi = kPi * r / rings;
        // The last column repeats the first one's positions with u = 1 instead of 0, so the
        // texture does not run backwards across the seam. The defaults give 17 rows of 25
        // vertices. Both counts are divisors and must be above zero.
        for (int s = 0; s <= segments; ++s) {
            float theta = 2 * kPi * s / segments;
            Vec3 n{std::sin(phi) * std::cos(theta), -std::cos(phi),
                   std::sin(phi) * std::sin(theta)};
            AddVertex(*m, n * 0.5f, n, {float(s) / segments, float(r) / rings});
        }
    }
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            // A row holds segments + 1 vertices: with 24 segments, r = 1 and s = 2 give a = 27 and
            // b = 52, its neighbour one ring up.
            auto a = std::uint32_t(r * (segments + 1) + s);
            auto b = a + std::uint32_t(segments + 1);
            AddQuadIndices(*m, a, a + 1, b + 1, b);
        }
    Finish(*m);
    return m;
}

MeshDataPtr Cylinder(int segments) {
    auto m = std::make_shared<MeshData>();
    for (int s = 0; s <= segments; ++s) {
        float t = 2 * kPi * s / segments;
        Vec3 n{std::cos(t), 0, std::sin(t)};
        AddVertex(*m, n * 0.5f + Vec3{0, -1, 0}, n, {float(s) / segments, 0});
        AddVertex(*m, n * 0.5f + Vec3{0, 1, 0}, n, {float(s) / segments, 1});
    }
    for (int s = 0; s < segments; ++s) {
        // Bottom and top vertices alternate, so column s starts at index 2s.
        auto a = std::uint32_t(s * 2);
        AddQuadIndices(*m, a, a + 1, a + 3, a + 2);
    }
    for (float y : {-1.0f, 1.0f}) {
        auto centre = std::uint32_t(m->positions.size());
        // The caps lie at y = -1 and 1, so one vector serves as both centre and unit normal. The
        // rim needs its own vertices because the side's normals point outward.
        Vec3 n{0, y, 0};
        AddVertex(*m, n, n, {0.5f, 0.5f});
        for (int s = 0; s <= segments; ++s) {
            float t = 2 * kPi * s / segments;
            AddVertex(*m, {std::cos(t) * 0.5f, y, std::sin(t) * 0.5f}, n,
                      {0.5f + std::cos(t) * 0.5f, 0.5f + std::sin(t) * 0.5f});
        }
        for (int s = 0; s < segments; ++s)
            m->submeshes[0].insert(m->submeshes[0].end(), {centre, centre + 1 + s, centre + 2 + s});
    }
    Finish(*m);
    return m;
}

MeshDataPtr Plane(int subdivisions) {
    auto m = std::make_shared<MeshData>();
    // At least one cell, which keeps the divisions below defined.
    int n = std::max(subdivisions, 1);
    for (int z = 0; z <= n; ++z)
        for (int x = 0; x <= n; ++x) {
            float u = float(x) / n, v = float(z) / n;
            AddVertex(*m, {(u - 0.5f) * 10, 0, (v - 0.5f) * 10}, {0, 1, 0}, {u, v});
        }
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) {
            // With 10 cells a row has 11 vertices, so z = 1, x = 0 gives the quad 11, 22, 23, 12.
            auto a = std::uint32_t(z * (n + 1) + x);
            AddQuadIndices(*m, a, a + std::uint32_t(n + 1), a + std::uint32_t(n + 2), a + 1);
        }
    Finish(*m);
    return m;
}

MeshDataPtr Quad() {
    auto m = std::make_shared<MeshData>();
    Vec3 n{0, 0, -1};
    AddVertex(*m, {-0.5f, -0.5f, 0}, n, {0, 0});
    AddVertex(*m, {0.5f, -0.5f, 0}, n, {1, 0});
    AddVertex(*m, {0.5f, 0.5f, 0}, n, {1, 1});
    AddVertex(*m, {-0.5f, 0.5f, 0}, n, {0, 1});
    // Taken in reverse to agree with the -Z normal; 0, 1, 2, 3 would turn the triangles the other
    // way.
    AddQuadIndices(*m, 0, 3, 2, 1);
    Finish(*m);
    return m;
}

MeshDataPtr Make(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Cube:
            return Cube();
        case PrimitiveType::Sphere:
            return Sphere();
        case PrimitiveType::Cylinder:
            return Cylinder();
        case PrimitiveType::Plane:
            return Plane();
        case PrimitiveType::Quad:
            return Quad();
    }
    return Cube();
}

void Paint(MeshData& mesh, Color c) {
    mesh.colors.assign(mesh.positions.size(), c);
    ++mesh.version;
}

}  // namespace engine::primitives

namespace engine {

GameObject* CreatePrimitive(PrimitiveType type, std::string name, MaterialPtr material,
                            Transform* parent) {
    // Indexed by the enum's value, so the names must keep the order of PrimitiveType.
    static const char* kNames[] = {"Cube", "Sphere", "Cylinder", "Plane", "Quad"};
    if (name.empty()) name = kNames[int(type)];
    GameObject* go = GameObject::Create(std::move(name), parent);
    go->AddComponent<MeshFilter>()->mesh = primitives::Make(type);
    auto* renderer = go->AddComponent<MeshRenderer>();
    renderer->materials = {material ? material : Material::Create()};
    return go;
}

GameObject* CreatePrimitive(PrimitiveType type, std::string name, Transform& parent,
                            Vec3 localPosition, Vec3 localScale, Color color, Quat localRotation) {
    GameObject* go = CreatePrimitive(type, std::move(name), Material::Create(color), &parent);
    go->transform().setLocalPosition(localPosition);
    go->transform().setLocalRotation(localRotation);
    go->transform().setLocalScale(localScale);
    return go;
}

}  // namespace engine
