/*
 * Turns level data into static meshes cut by chunk, and builds the small meshes for ramps,
 * barriers, water and props. BuildCityMeshes passes one ChunkedMeshes through the Add stages,
 * which write into builders keyed by category, chunk and detail level; Finish then sorts those
 * builders into near, far, collision and road meshes per chunk. The ramp functions share one
 * curve: RampLipAngle solves for the angle, RampSurfaceHeight turns it into heights, and
 * BuildRampMesh samples those, so a change to the profile has to keep the three in step.
 */
#include "content/city/CityGeometry.h"

#include <cmath>

#include "content/city/CityMeshParts.h"
#include "content/city/HeightField.h"

namespace city {

using engine::Color;
using engine::Vec3;

// Rounds down with floor rather than truncating, so x = -40 lands in chunk -1 and not in chunk 0
// with x = 40. The builder is made on first use, and the map keeps references to it valid while
// others are added.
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
    // Indices count from the start of their own mesh, so they shift by the vertices already there:
    // index 2 appended after 24 vertices becomes 26. Just the first submesh is carried over.
    for (std::uint32_t i : from.submeshes[0]) to.submeshes[0].push_back(base + i);
}
}  // namespace

std::vector<CityMesh> ChunkedMeshes::Finish() {
    // Near: full detail and what is the same both ways; far: the far versions and the
    // same; furniture only near. Colliders: everything solid, buildings as boxes, no
    // markings and no rim beyond the walls.
    struct Parts {
        std::vector<engine::MeshDataPtr> near, far, collision, roads;
    };
    // Ordered by chunk x, then z, which gives the output a stable order.
    std::map<std::pair<int, int>, Parts> chunks;
    for (auto& [key, builder] : builders_) {
        if (builder.empty()) continue;
        const auto& [category, cx, cz, level] = key;
        engine::MeshDataPtr mesh = builder.Finish();
        Parts& p = chunks[{cx, cz}];
        const bool solid = category != "Rim";
        switch (level) {
            case 0:
                p.near.push_back(mesh);
                // Full-detail buildings stay out because their level 1 boxes collide instead;
                // solid road surfaces come in through the shared level below.
                if (solid && category != "Roads" && category != "Buildings")
                    p.collision.push_back(mesh);
                break;
            case 1:
                p.far.push_back(mesh);
                if (category == "Buildings") p.collision.push_back(mesh);
                break;
            case 2:
                p.collision.push_back(mesh);
                break;
            default:
                p.near.push_back(mesh);
                p.far.push_back(mesh);
                if (solid) p.collision.push_back(mesh);
                if (category == "Roads") p.roads.push_back(mesh);
        }
    }
    // The builders are used up here, so Finish belongs after the last Add stage.
    builders_.clear();
    auto merge = [](const std::vector<engine::MeshDataPtr>& parts) -> engine::MeshDataPtr {
        if (parts.empty()) return nullptr;
        // A lone part is handed on without copying, so a chunk's near, far and collision meshes
        // may be one and the same object.
        if (parts.size() == 1) return parts[0];
        auto m = std::make_shared<engine::MeshData>();
        for (const auto& part : parts) Append(*m, *part);
        return m;
    };
    std::vector<CityMesh> out;
    for (auto& [key, p] : chunks) {
        CityMesh m;
        m.chunkX = key.first;
        m.chunkZ = key.second;
        m.name = "Chunk_" + std::to_string(key.first) + "_" + std::to_string(key.second);
        m.mesh = merge(p.near);
        // A chunk with nothing to draw up close is left out whole, along with any far or collision
        // parts it has.
        if (!m.mesh) continue;
        // Only chunks with detail to drop get a far mesh of their own.
        if (p.far.size() != p.near.size() || p.far != p.near) m.far = merge(p.far);
        m.collision = merge(p.collision);
        m.roads = merge(p.roads);
        out.push_back(std::move(m));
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

float RampLipAngle(const RampData& ramp) {
    // The rise of the curved foot (a circle tangent to the ground) plus the
    // straight part's; bisect the lip angle that makes them the ramp's height.
    const float foot = ramp.length * kRampFootShare, straight = ramp.length - foot;
    // The rise grows with the angle, so halving the interval closes in on the answer. With length
    // 10 and height 2, the foot is 4.5, the straight 5.5 and the angle about 14.5 degrees. A ramp
    // too steep for the range ends up at about 80.
    float lo = 0, hi = 80 * engine::kDeg2Rad;
    for (int i = 0; i < 40; ++i) {
        float a = (lo + hi) / 2;
        float rise = foot * std::tan(a / 2) + straight * std::tan(a);
        (rise < ramp.height ? lo : hi) = a;
    }
    return (lo + hi) / 2 * engine::kRad2Deg;
}

// Solves the lip angle anew on each call. Both branches give foot * tan(a / 2) where the arc ends,
// so the surface has no step there; positions off either end take the height of that end.
float RampSurfaceHeight(const RampData& ramp, float along) {
    const float foot = ramp.length * kRampFootShare;
    const float a = RampLipAngle(ramp) * engine::kDeg2Rad;
    along = engine::Clamp(along, 0.0f, ramp.length);
    if (along <= foot) {
        // On the arc: radius foot / sin(a), tangent to the ground at the start.
        float r = foot / std::sin(a);
        return r - std::sqrt(std::max(0.0f, r * r - along * along));
    }
    return foot * std::tan(a / 2) + (along - foot) * std::tan(a);
}

engine::MeshDataPtr BuildRampMesh(const RampData& ramp) {
    MeshBuilder b;
    const float hw = ramp.width / 2, hl = ramp.length / 2, h = ramp.height;
    const Color c{0.72f, 0.45f, 0.18f}, stripe{0.95f, 0.85f, 0.2f};
    // The surface's profile: the curved foot in steps, then the straight part.
    constexpr int kFootSteps = 8;
    std::vector<float> at;
    for (int i = 0; i <= kFootSteps; ++i)
        at.push_back(ramp.length * kRampFootShare * float(i) / kFootSteps);
    // The straight part needs no steps between the foot and this point. The share must stay above
    // kRampFootShare to keep the profile running forwards.
    at.push_back(ramp.length * 0.92f);  // where the lip's band starts
    at.push_back(ramp.length);
    auto left = [&](float s) { return Vec3{-hw, RampSurfaceHeight(ramp, s), s - hl}; };
    auto right = [&](float s) { return Vec3{hw, RampSurfaceHeight(ramp, s), s - hl}; };
    for (std::size_t i = 0; i + 1 < at.size(); ++i) {
        Vec3 fl = left(at[i]), fr = right(at[i]), bl = left(at[i + 1]), br = right(at[i + 1]);
        Vec3 up = Cross(br - fr, fl - fr);
        if (up.y < 0) up = -up;
        // A yellow band along the lip, so the edge reads from the run-up.
        b.Quad(fl, bl, br, fr, up, i + 2 == at.size() ? stripe : c);
        // The sides under this step, down to the ground.
        Vec3 fl0{-hw, 0, fl.z}, bl0{-hw, 0, bl.z}, fr0{hw, 0, fr.z}, br0{hw, 0, br.z};
        b.Quad(fl0, bl0, bl, fl, {-1, 0, 0}, Darker(c, 0.85f));
        b.Quad(fr0, fr, br, br0, {1, 0, 0}, Darker(c, 0.85f));
    }
    // The upright back face under the lip closes the ramp; the underside has no faces.
    Vec3 bl{-hw, h, hl}, br{hw, h, hl}, bl0{-hw, 0, hl}, br0{hw, 0, hl};
    b.Quad(bl0, bl, br, br0, {0, 0, 1}, Darker(c, 0.75f));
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
    // Rounds the count down, then stretches the stripes to fill the length: 8 m gives 5 stripes of
    // 1.6 m, the first centred at -3.2. Short blocks still get two, so both colours show.
    int stripes = std::max(2, int(len / 1.5f));
    for (int i = 0; i < stripes; ++i) {
        float u = -len / 2 + len * (float(i) + 0.5f) / float(stripes);
        Vec3 c = alongX ? Vec3{u, 0, 0} : Vec3{0, 0, u};
        Vec3 s = alongX ? Vec3{len / float(stripes), size.y, size.z}
                        : Vec3{size.x, size.y, len / float(stripes)};
        b.Box(c, s, 0, i % 2 ? Color{0.95f, 0.95f, 0.95f} : Color{0.85f, 0.12f, 0.1f}, true);
    }
    return b.Finish();
}

engine::MeshDataPtr BuildWaterSurfaceMesh(const WaterData& water) {
    MeshBuilder b;
    // The mesh is relative to the volume's centre, so a surface at -1 over a centre at -4 lies at
    // local height 3.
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
