#include "engine/physics/MeshShape.h"

#include <array>

namespace engine {

bool MeshShape::DescribeHit(int shapeTriangle, Vec3 localPoint, RaycastHit& hit) const {
    const MeshData* mesh = source_.mesh.get();
    if (!mesh || mesh->version != source_.meshVersion || shapeTriangle < 0 ||
        std::size_t(shapeTriangle) >= source_.triangleOf.size())
        return false;
    // The mesh triangle's corners: walk the submeshes to the one that holds it.
    std::uint32_t number = source_.triangleOf[std::size_t(shapeTriangle)];
    std::uint32_t first = 0;
    std::array<std::uint32_t, 3> corner{};
    bool found = false;
    for (const auto& sub : mesh->submeshes) {
        auto count = std::uint32_t(sub.size() / 3);
        if (number < first + count) {
            std::size_t at = std::size_t(number - first) * 3;
            corner = {sub[at], sub[at + 1], sub[at + 2]};
            found = true;
            break;
        }
        first += count;
    }
    if (!found) return false;
    Vec3 a = Scale(mesh->positions[corner[0]], source_.scale);
    Vec3 b = Scale(mesh->positions[corner[1]], source_.scale);
    Vec3 c = Scale(mesh->positions[corner[2]], source_.scale);
    // Weights from the areas the point cuts the triangle into.
    Vec3 ab = b - a, ac = c - a, ap = localPoint - a;
    float d00 = Dot(ab, ab), d01 = Dot(ab, ac), d11 = Dot(ac, ac);
    float d20 = Dot(ap, ab), d21 = Dot(ap, ac);
    float denominator = d00 * d11 - d01 * d01;
    if (denominator == 0) return false;
    float wb = (d11 * d20 - d01 * d21) / denominator;
    float wc = (d00 * d21 - d01 * d20) / denominator;
    // A point on an edge can come out a hair outside; keep the weights a split of one.
    wb = Clamp01(wb);
    wc = Clamp01(wc);
    if (wb + wc > 1) {
        float sum = wb + wc;
        wb /= sum;
        wc /= sum;
    }
    float wa = 1 - wb - wc;
    hit.triangleIndex = int(number);
    hit.barycentricCoordinate = {wa, wb, wc};
    hit.textureCoord = {};
    if (mesh->uvs.size() == mesh->positions.size()) {
        Vec2 ua = mesh->uvs[corner[0]], ub = mesh->uvs[corner[1]], uc = mesh->uvs[corner[2]];
        hit.textureCoord = ua * wa + ub * wb + uc * wc;
    }
    return true;
}

}  // namespace engine
