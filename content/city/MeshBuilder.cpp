#include "content/city/MeshBuilder.h"

#include <cmath>

namespace city {

using engine::Color;
using engine::Vec3;

void MeshBuilder::Vertex(Vec3 p, Vec3 n, Color c) {
    mesh_->positions.push_back(p);
    mesh_->normals.push_back(n);
    mesh_->colors.push_back(c);
}

void MeshBuilder::Triangle(Vec3 a, Vec3 b, Vec3 c, Vec3 front, Color color) {
    Vec3 n = Cross(b - a, c - a);
    if (Dot(n, front) < 0) std::swap(b, c), n = -n;
    n = n.normalized();
    auto base = std::uint32_t(mesh_->positions.size());
    Vertex(a, n, color);
    Vertex(b, n, color);
    Vertex(c, n, color);
    mesh_->submeshes[0].insert(mesh_->submeshes[0].end(), {base, base + 1, base + 2});
}

void MeshBuilder::Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 front, Color color) {
    Vec3 n = Cross(b - a, c - a);
    if (Dot(n, front) < 0) std::swap(b, d), n = -n;
    n = n.normalized();
    auto base = std::uint32_t(mesh_->positions.size());
    Vertex(a, n, color);
    Vertex(b, n, color);
    Vertex(c, n, color);
    Vertex(d, n, color);
    mesh_->submeshes[0].insert(mesh_->submeshes[0].end(),
                               {base, base + 1, base + 2, base, base + 2, base + 3});
}

void MeshBuilder::Flat(float x0, float z0, float x1, float z1, float y, Color color) {
    Quad({x0, y, z0}, {x0, y, z1}, {x1, y, z1}, {x1, y, z0}, Vec3::up(), color);
}

void MeshBuilder::Box(Vec3 center, Vec3 size, float yaw, Color color, bool withBottom) {
    const float r = yaw * engine::kDeg2Rad;
    const Vec3 fwd{std::sin(r), 0, std::cos(r)}, right{std::cos(r), 0, -std::sin(r)};
    const Vec3 hx = right * (size.x / 2), hy = Vec3::up() * (size.y / 2), hz = fwd * (size.z / 2);
    auto face = [&](Vec3 n, Vec3 u, Vec3 v, Color c) {
        Vec3 m = center + n;
        Quad(m - u - v, m - u + v, m + u + v, m + u - v, n, c);
    };
    const Color side{color.r * 0.85f, color.g * 0.85f, color.b * 0.85f, color.a};
    face(hy, hx, hz, color);
    if (withBottom) face(-hy, hx, hz, side);
    face(hx, hz, hy, side);
    face(-hx, hz, hy, side);
    face(hz, hx, hy, side);
    face(-hz, hx, hy, side);
}

}  // namespace city
