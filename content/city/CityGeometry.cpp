#include "content/city/CityGeometry.h"

#include <cmath>

#include "content/city/CityMeshParts.h"
#include "content/city/HeightField.h"

namespace city {

using engine::Color;
using engine::Vec3;

MeshBuilder& ChunkedMeshes::At(const std::string& category, float x, float z, int level) {
    int cx = int(std::floor(x / kChunkSize)), cz = int(std::floor(z / kChunkSize));
    return builders_[{category, cx, cz, level}];
}

namespace {
void Append(engine::MeshData& to, const engine::MeshData& from) {
    auto base = std::uint32_t(to.positions.size());
    to.positions.insert(to.positions.end(), from.positions.begin(), from.positions.end());
    to.normals.insert(to.normals.end(), from.normals.begin(), from.normals.end());
    to.colors.insert(to.colors.end(), from.colors.begin(), from.colors.end());
    for (std::uint32_t i : from.submeshes[0]) to.submeshes[0].push_back(base + i);
}
}  // namespace

std::vector<CityMesh> ChunkedMeshes::Finish() {
    // Per chunk: near = full detail + shared, far = far + shared (when near has more).
    struct Parts {
        engine::MeshDataPtr level[4];
    };
    std::map<std::tuple<std::string, int, int>, Parts> parts;
    for (auto& [key, builder] : builders_) {
        if (builder.empty()) continue;
        const auto& [category, cx, cz, level] = key;
        parts[{category, cx, cz}].level[level] = builder.Finish();
    }
    builders_.clear();
    std::vector<CityMesh> out;
    for (auto& [key, p] : parts) {
        const auto& [category, cx, cz] = key;
        CityMesh m;
        m.category = category;
        m.chunkX = cx;
        m.chunkZ = cz;
        m.name = category + "_" + std::to_string(cx) + "_" + std::to_string(cz);
        m.walkable = category == "Roads";
        m.solid = category != "Rim";
        auto merge = [](const engine::MeshDataPtr& a, const engine::MeshDataPtr& b) {
            if (!a) return b;
            if (!b) return a;
            auto m = std::make_shared<engine::MeshData>();
            Append(*m, *a);
            Append(*m, *b);
            return m;
        };
        const engine::MeshDataPtr& near = p.level[0];
        const engine::MeshDataPtr& far = p.level[1];
        const engine::MeshDataPtr& shared = p.level[3];
        m.mesh = merge(near, shared);
        if (far || (near && shared)) m.far = far ? merge(far, shared) : shared;
        m.collision = p.level[2];
        // Plain boxes are what a car hits anyway; road markings need no collider.
        if (!m.collision && m.far && (category == "Buildings" || category == "Roads")) m.collision = m.far;
        if (m.mesh) out.push_back(std::move(m));
    }
    return out;
}

float GroundHeight(const LevelData& level, float x, float z) {
    return TerrainHeight(level.terrain, x, z, level.groundY);
}

std::vector<CityMesh> BuildCityMeshes(const LevelData& level) {
    ChunkedMeshes chunks;
    AddGround(level, chunks);
    AddTerrain(level, chunks);
    AddRoads(level, chunks);
    AddBuildings(level, chunks);
    AddLandmarks(level, chunks);
    AddStructures(level, chunks);
    AddFurniture(level, chunks);
    return chunks.Finish();
}

engine::MeshDataPtr BuildRampMesh(const RampData& ramp) {
    MeshBuilder b;
    const float hw = ramp.width / 2, hl = ramp.length / 2, h = ramp.height;
    const Color c{0.72f, 0.45f, 0.18f}, stripe{0.95f, 0.85f, 0.2f};
    Vec3 fl{-hw, 0, -hl}, fr{hw, 0, -hl}, bl{-hw, h, hl}, br{hw, h, hl};
    Vec3 bl0{-hw, 0, hl}, br0{hw, 0, hl};
    Vec3 slopeUp = Cross(br - fr, fl - fr);
    if (slopeUp.y < 0) slopeUp = -slopeUp;
    b.Quad(fl, bl, br, fr, slopeUp, c);
    // A yellow band along the lip, so the edge reads from the run-up.
    Vec3 lift = slopeUp.normalized() * 0.02f;
    Vec3 ml = Lerp(fl, bl, 0.92f) + lift, mr = Lerp(fr, br, 0.92f) + lift;
    b.Quad(ml, bl + lift, br + lift, mr, slopeUp, stripe);
    b.Quad(bl0, bl, br, br0, {0, 0, 1}, Darker(c, 0.75f));
    b.Triangle(fl, bl, bl0, {-1, 0, 0}, Darker(c, 0.85f));
    b.Triangle(fr, br, br0, {1, 0, 0}, Darker(c, 0.85f));
    return b.Finish();
}

engine::MeshDataPtr BuildBoxMesh(Vec3 size, Color color) {
    MeshBuilder b;
    b.Box({0, 0, 0}, size, 0, color, true);
    return b.Finish();
}

engine::MeshDataPtr BuildBarrierMesh(Vec3 size) {
    MeshBuilder b;
    // Stripes along the longer side.
    bool alongX = size.x >= size.z;
    float len = alongX ? size.x : size.z;
    int stripes = std::max(2, int(len / 1.5f));
    for (int i = 0; i < stripes; ++i) {
        float u = -len / 2 + len * (float(i) + 0.5f) / float(stripes);
        Vec3 c = alongX ? Vec3{u, 0, 0} : Vec3{0, 0, u};
        Vec3 s = alongX ? Vec3{len / float(stripes), size.y, size.z} : Vec3{size.x, size.y, len / float(stripes)};
        b.Box(c, s, 0, i % 2 ? Color{0.95f, 0.95f, 0.95f} : Color{0.85f, 0.12f, 0.1f}, true);
    }
    return b.Finish();
}

engine::MeshDataPtr BuildWaterSurfaceMesh(const WaterData& water) {
    MeshBuilder b;
    float y = water.surfaceY - water.volume.center.y;
    b.Flat(-water.volume.size.x / 2, -water.volume.size.z / 2, water.volume.size.x / 2,
           water.volume.size.z / 2, y, palette::kWater);
    return b.Finish();
}

engine::MeshDataPtr BuildPropMesh(const std::string& kind) {
    MeshBuilder b;
    BuildProp(b, kind, {0, 0, 0}, 0);
    return b.Finish();
}

}  // namespace city
