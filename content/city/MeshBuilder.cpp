/*
 * Appends triangles to one mesh, all in submesh 0. The solids are made of quads and triangles that
 * take their corners in either turning order and are flipped to match a `front` direction, so a
 * shape only has to know which way is out. Such faces share no vertices with their neighbours,
 * which keeps edges hard; the Shared methods are the exception. Finish moves the mesh out, so it
 * must be the last call on a builder.
 */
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
    // With a=(0,0,0), b=(1,0,0), c=(0,0,1) the cross product is (0,-1,0); an upward front then
    // swaps b and c, and n turns to (0,1,0) to match the new order.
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
    // Only a, b and c give the normal, so d must lie in their plane. Swapping b with d walks the
    // loop backwards and keeps a-c as the shared diagonal.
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
    // n is both the offset from the centre to the face and its outward direction; u and v are half
    // edges.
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

namespace city {

using engine::Vec2;

Color Darker(Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

void MeshBuilder::Prism(Vec3 base, const std::vector<Vec2>& outline, float height, Color side,
                        Color top, float taper) {
    const std::size_t n = outline.size();
    if (n < 3) return;
    // The average of the corners lies inside a convex outline, so it serves to tell which way each
    // side faces. The taper shrinks towards it: at 0.5 a corner 4 m away ends 2 m away.
    Vec2 mid{0, 0};
    for (Vec2 p : outline) mid = mid + p;
    mid = mid / float(n);
    auto at = [&](std::size_t i, bool upper) {
        Vec2 p = outline[i % n];
        if (upper) p = mid + (p - mid) * taper;
        return Vec3{base.x + p.x, base.y + (upper ? height : 0), base.z + p.y};
    };
    for (std::size_t i = 0; i < n; ++i) {
        Vec3 a = at(i, false), b = at(i + 1, false), c = at(i + 1, true), d = at(i, true);
        Vec3 out = (a + b) * 0.5f - Vec3{base.x + mid.x, a.y, base.z + mid.y};
        out.y = 0;
        // Near 0 the two upper corners meet, so a triangle is enough and no cap is needed. The
        // underside gets no face.
        if (taper <= 0.001f)
            Triangle(a, b, c, out, side);
        else
            Quad(a, b, c, d, out, side);
    }
    if (taper > 0.001f) {
        Vec3 centre{base.x + mid.x, base.y + height, base.z + mid.y};
        for (std::size_t i = 0; i < n; ++i)
            Triangle(centre, at(i, true), at(i + 1, true), Vec3::up(), top);
    }
}

void MeshBuilder::Cylinder(Vec3 base, float radius, float height, int sides, Color side, Color top,
                           float taper) {
    std::vector<Vec2> outline;
    for (int i = 0; i < sides; ++i) {
        // radius reaches the corners, not the flat sides. Below 3 sides Prism adds nothing.
        float a = 2 * engine::kPi * float(i) / float(sides);
        outline.push_back({std::cos(a) * radius, std::sin(a) * radius});
    }
    Prism(base, outline, height, side, top, taper);
}

void MeshBuilder::Gable(Vec3 base, float width, float depth, float rise, float yaw, Color roof,
                        Color gable) {
    const float r = yaw * engine::kDeg2Rad;
    const Vec3 fwd{std::sin(r), 0, std::cos(r)}, right{std::cos(r), 0, -std::sin(r)};
    // The roof overhangs the footprint by 0.4 m all round, and the gable triangles take that off
    // again: a width of 8 puts the eaves at 4.4 and the gable corners at 4.
    const float hw = width / 2 + 0.4f, hd = depth / 2 + 0.4f;
    Vec3 ridgeA = base + fwd * hd + Vec3{0, rise, 0}, ridgeB = base - fwd * hd + Vec3{0, rise, 0};
    for (float s : {-1.0f, 1.0f}) {
        Vec3 eaveA = base + fwd * hd + right * (s * hw), eaveB = base - fwd * hd + right * (s * hw);
        Quad(eaveA, ridgeA, ridgeB, eaveB, right * s + Vec3{0, 1, 0}, roof);
        Vec3 e = fwd * s;
        Vec3 g0 = base + e * (hd - 0.4f) - right * (hw - 0.4f),
             g1 = base + e * (hd - 0.4f) + right * (hw - 0.4f);
        Triangle(g0, g1, base + e * (hd - 0.4f) + Vec3{0, rise, 0}, e, gable);
    }
}

void MeshBuilder::Disc(Vec3 centre, float radius, int sides, Color color) {
    for (int i = 0; i < sides; ++i) {
        float a0 = 2 * engine::kPi * float(i) / float(sides),
              a1 = 2 * engine::kPi * float(i + 1) / float(sides);
        Triangle(centre, centre + Vec3{std::cos(a0) * radius, 0, std::sin(a0) * radius},
                 centre + Vec3{std::cos(a1) * radius, 0, std::sin(a1) * radius}, Vec3::up(), color);
    }
}

std::uint32_t MeshBuilder::SharedVertex(Vec3 p, Vec3 n, Color c) {
    Vertex(p, n, c);
    return std::uint32_t(mesh_->positions.size() - 1);
}

void MeshBuilder::SharedTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    // Wound to face up (the terrain's outside).
    const Vec3 pa = mesh_->positions[a], pb = mesh_->positions[b], pc = mesh_->positions[c];
    // Only the winding changes; the normals stay as given to SharedVertex.
    if (Cross(pb - pa, pc - pa).y < 0) std::swap(b, c);
    mesh_->submeshes[0].insert(mesh_->submeshes[0].end(), {a, b, c});
}

}  // namespace city
