// Recast bake: the level triangles are voxelised tile by tile, so a whole
// city fits without running into Detour's per-tile vertex limit, and the
// tiles are built on all cores.
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>

#include "engine/core/Log.h"
#include "engine/nav/NavMeshImpl.h"

namespace engine {
namespace {

// A Detour filter passes a polygon only if its flags share a bit with the filter's include mask,
// so a polygon left at 0 is never crossed.
constexpr unsigned short kWalkableFlag = 1;

// All sources merged into one triangle list. Triangle t owns three entries of tris, from t * 3,
// and one of areas. The bounds start inverted so that the first vertex sets both ends.
struct Soup {
    std::vector<float> verts;  // xyz triples in world space
    std::vector<int> tris;
    std::vector<unsigned char> areas;
    float bmin[3] = {1e30f, 1e30f, 1e30f};
    float bmax[3] = {-1e30f, -1e30f, -1e30f};
};

// Walkable by slope alone, whichever way a triangle is wound.
unsigned char AreaOf(Vec3 a, Vec3 b, Vec3 c, float cosMaxSlope) {
    // The absolute value makes winding irrelevant. At a 40° limit the cosine is about 0.77, so a
    // normal with y 0.8 is walkable and one with 0.7 is not.
    Vec3 n = Cross(b - a, c - a).normalized();
    return std::fabs(n.y) >= cosMaxSlope ? RC_WALKABLE_AREA : RC_NULL_AREA;
}

Soup GatherTriangles(const std::vector<NavMeshSource>& sources, float maxSlope) {
    Soup soup;
    float cosSlope = std::cos(maxSlope * kDeg2Rad);
    for (const NavMeshSource& src : sources) {
        if (!src.mesh) continue;
        // Submesh indices count from their own mesh's first vertex: with 100 vertices already
        // gathered, index 5 becomes 105.
        int base = static_cast<int>(soup.verts.size() / 3);
        for (Vec3 p : src.mesh->positions) {
            Vec3 w = src.localToWorld.MultiplyPoint(p);
            soup.verts.insert(soup.verts.end(), {w.x, w.y, w.z});
            const float c[3] = {w.x, w.y, w.z};
            for (int i = 0; i < 3; ++i) {
                soup.bmin[i] = std::min(soup.bmin[i], c[i]);
                soup.bmax[i] = std::max(soup.bmax[i], c[i]);
            }
        }
        std::size_t count = src.mesh->positions.size();
        for (auto& sub : src.mesh->submeshes)
            for (std::size_t i = 0; i + 2 < sub.size(); i += 3) {
                // An index beyond this mesh would pick another source's vertex or run off the end,
                // so the whole triangle is dropped.
                if (sub[i] >= count || sub[i + 1] >= count || sub[i + 2] >= count) continue;
                int t[3] = {base + int(sub[i]), base + int(sub[i + 1]), base + int(sub[i + 2])};
                auto at = [&](int v) {
                    return Vec3{soup.verts[v * 3], soup.verts[v * 3 + 1], soup.verts[v * 3 + 2]};
                };
                soup.tris.insert(soup.tris.end(), {t[0], t[1], t[2]});
                soup.areas.push_back(AreaOf(at(t[0]), at(t[1]), at(t[2]), cosSlope));
            }
    }
    return soup;
}

rcConfig TileConfig(const NavMeshBuildSettings& s, const Soup& soup) {
    rcConfig cfg;
    std::memset(&cfg, 0, sizeof(cfg));
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Recast counts in voxels. Height and radius round up so the clearance is not less than asked,
    // and climb rounds down so no higher step is allowed. The defaults give 8, 2 and 2.
    cfg.walkableHeight = int(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = int(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = int(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = int(s.edgeMaxLength / cfg.cs);
    cfg.maxSimplificationError = s.edgeMaxError;
    // The settings give the side of a square, Recast wants its area in cells: 6 becomes 36 and 20
    // becomes 400.
    cfg.minRegionArea = int(s.regionMinSize * s.regionMinSize);
    cfg.mergeRegionArea = int(s.regionMergeSize * s.regionMergeSize);
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.tileSize = s.tileSize;
    // The extra ring lets erosion and regions near a tile's edge see the neighbouring ground. The
    // defaults give 2 + 3 = 5 cells a side, so the grid is 128 + 10 = 138 wide.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.width;
    cfg.detailSampleDist = cfg.cs * 6;
    cfg.detailSampleMaxError = cfg.ch;
    // Only the vertical bounds are common to all tiles; BakeDetourMesh fills in x and z for each
    // one.
    cfg.bmin[1] = soup.bmin[1];
    cfg.bmax[1] = soup.bmax[1] + s.agentHeight;
    return cfg;
}

// Owns Recast's intermediate products for one tile.
struct TileWork {
    rcHeightfield* hf = nullptr;
    rcCompactHeightfield* chf = nullptr;
    rcContourSet* cset = nullptr;
    rcPolyMesh* pmesh = nullptr;
    rcPolyMeshDetail* dmesh = nullptr;
    // The pointers start null and Recast's free functions accept null, so a tile abandoned at any
    // stage is released in full.
    ~TileWork() {
        rcFreeHeightField(hf);
        rcFreeCompactHeightfield(chf);
        rcFreeContourSet(cset);
        rcFreePolyMesh(pmesh);
        rcFreePolyMeshDetail(dmesh);
    }
};

// Rasterises the picked triangles into w.hf and filters out spans the agent cannot stand on.
bool Voxelise(rcContext& ctx, const rcConfig& cfg, const Soup& soup, const std::vector<int>& picks,
              TileWork& w) {
    w.hf = rcAllocHeightfield();
    if (!w.hf || !rcCreateHeightfield(&ctx, *w.hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                      cfg.cs, cfg.ch))
        return false;
    std::vector<int> tris;
    std::vector<unsigned char> areas;
    tris.reserve(picks.size() * 3);
    // Recast wants the indices in one run, so the picked triangles are copied out. They still
    // index the full soup, which is why all vertices are passed below.
    for (int t : picks) {
        tris.insert(tris.end(), soup.tris.begin() + t * 3, soup.tris.begin() + t * 3 + 3);
        areas.push_back(soup.areas[t]);
    }
    int nverts = int(soup.verts.size() / 3);
    if (!rcRasterizeTriangles(&ctx, soup.verts.data(), nverts, tris.data(), areas.data(),
                              int(picks.size()), *w.hf, cfg.walkableClimb))
        return false;
    // This filter has to run before the ledge filter, since it can make spans walkable again that
    // the ledge filter ruled out.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *w.hf);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *w.hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *w.hf);
    return true;
}

// Takes the voxels in w.hf through regions and contours to polygons. False also covers a tile with
// nothing walkable in it, which is an ordinary outcome.
bool BuildPolygons(rcContext& ctx, const rcConfig& cfg, TileWork& w) {
    w.chf = rcAllocCompactHeightfield();
    if (!w.chf ||
        !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *w.hf, *w.chf))
        return false;
    // Shrinks the surface by the agent's radius, so a path for its centre keeps that distance from
    // walls and edges.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *w.chf)) return false;
    // The region step reads this distance field, so it has to come first.
    if (!rcBuildDistanceField(&ctx, *w.chf)) return false;
    if (!rcBuildRegions(&ctx, *w.chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea))
        return false;
    w.cset = rcAllocContourSet();
    if (!w.cset ||
        !rcBuildContours(&ctx, *w.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *w.cset))
        return false;
    if (w.cset->nconts == 0) return false;
    w.pmesh = rcAllocPolyMesh();
    if (!w.pmesh || !rcBuildPolyMesh(&ctx, *w.cset, cfg.maxVertsPerPoly, *w.pmesh)) return false;
    w.dmesh = rcAllocPolyMeshDetail();
    if (!w.dmesh || !rcBuildPolyMeshDetail(&ctx, *w.pmesh, *w.chf, cfg.detailSampleDist,
                                           cfg.detailSampleMaxError, *w.dmesh))
        return false;
    return w.pmesh->npolys > 0;
}

// Detour tile data for one tile (allocated with dtAlloc); null when it failed.
unsigned char* BuildTileData(const rcConfig& cfg, const NavMeshBuildSettings& s, int tx, int ty,
                             TileWork& w, int& size) {
    // Recast leaves the flags at zero, and they must be set before dtCreateNavMeshData copies them
    // into the tile.
    for (int i = 0; i < w.pmesh->npolys; ++i)
        w.pmesh->flags[i] = w.pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;
    dtNavMeshCreateParams p;
    // Fields not set below, such as the off-mesh connections, stay zero and so count as absent.
    std::memset(&p, 0, sizeof(p));
    p.verts = w.pmesh->verts;
    p.vertCount = w.pmesh->nverts;
    p.polys = w.pmesh->polys;
    p.polyAreas = w.pmesh->areas;
    p.polyFlags = w.pmesh->flags;
    p.polyCount = w.pmesh->npolys;
    p.nvp = w.pmesh->nvp;
    p.detailMeshes = w.dmesh->meshes;
    p.detailVerts = w.dmesh->verts;
    p.detailVertsCount = w.dmesh->nverts;
    p.detailTris = w.dmesh->tris;
    p.detailTriCount = w.dmesh->ntris;
    // These three are in world units, unlike the voxel counts of the same names in cfg.
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.agentMaxClimb;
    p.tileX = tx;
    p.tileY = ty;
    // Recast has already taken the border off these bounds, so neighbouring tiles meet at the tile
    // line.
    rcVcopy(p.bmin, w.pmesh->bmin);
    rcVcopy(p.bmax, w.pmesh->bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;
    unsigned char* data = nullptr;
    size = 0;
    if (!dtCreateNavMeshData(&p, &data, &size)) return nullptr;
    return data;
}

// The smallest r with 2^r at least v: 1 gives 0, 5 gives 3.
int Log2Ceil(unsigned v) {
    int r = 0;
    while ((1u << r) < v) ++r;
    return r;
}

}  // namespace

// Gathers the triangles, sorts them into a grid of tiles, bakes the tiles in parallel and joins
// them into one mesh. Returns null when there are no triangles, the mesh cannot be set up or no
// tile could be added.
DetourMeshPtr BakeDetourMesh(const std::vector<NavMeshSource>& sources,
                             const NavMeshBuildSettings& s, int& tiles, int& polygons) {
    tiles = polygons = 0;
    Soup soup = GatherTriangles(sources, s.agentMaxSlope);
    if (soup.tris.empty()) return nullptr;
    const float tileWidth = s.tileSize * s.cellSize;
    // By default a tile is 128 * 0.5 = 64 m wide, so a level 150 m across takes 3. An extent of
    // zero gives 0, which is raised to 1 below.
    const int tw = int(std::ceil((soup.bmax[0] - soup.bmin[0]) / tileWidth));
    const int th = int(std::ceil((soup.bmax[2] - soup.bmin[2]) / tileWidth));
    const int cols = std::max(tw, 1), rows = std::max(th, 1);
    const int tileBits = std::min(Log2Ceil(unsigned(cols * rows)), 14);

    dtNavMeshParams params;
    std::memset(&params, 0, sizeof(params));
    rcVcopy(params.orig, soup.bmin);
    params.tileWidth = tileWidth;
    params.tileHeight = tileWidth;
    params.maxTiles = 1 << tileBits;
    // Tile and polygon numbers share 22 bits of a 32-bit reference, because Detour needs at least
    // 10 for its salt. Twelve tiles take 4 bits, leaving 2^18 polygons a tile; the cap of 14
    // leaves 256.
    params.maxPolys = 1 << (22 - tileBits);
    DetourMeshPtr mesh(dtAllocNavMesh());
    if (!mesh || dtStatusFailed(mesh->init(&params))) return nullptr;

    // Each tile voxelises only the triangles that reach into it (with its border).
    const rcConfig base = TileConfig(s, soup);
    const float border = base.borderSize * base.cs;
    std::vector<std::vector<int>> picks(std::size_t(cols * rows));
    for (std::size_t t = 0; t < soup.areas.size(); ++t) {
        float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
        for (int k = 0; k < 3; ++k) {
            const float* v = &soup.verts[std::size_t(soup.tris[t * 3 + k]) * 3];
            lo[0] = std::min(lo[0], v[0]), hi[0] = std::max(hi[0], v[0]);
            lo[1] = std::min(lo[1], v[2]), hi[1] = std::max(hi[1], v[2]);
        }
        // With 64 m tiles and a 2.5 m border, a triangle from x = 62 to 63 spans 59.5 to 65.5 and
        // goes to tiles 0 and 1. The clamps keep the border from reaching past the grid.
        int x0 = std::max(0, int(std::floor((lo[0] - border - soup.bmin[0]) / tileWidth)));
        int x1 = std::min(cols - 1, int(std::floor((hi[0] + border - soup.bmin[0]) / tileWidth)));
        int z0 = std::max(0, int(std::floor((lo[1] - border - soup.bmin[2]) / tileWidth)));
        int z1 = std::min(rows - 1, int(std::floor((hi[1] + border - soup.bmin[2]) / tileWidth)));
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) picks[std::size_t(z * cols + x)].push_back(int(t));
    }

    // Tiles are independent until they join the mesh: build them on every core,
    // then add them in a fixed order so the mesh is the same on any machine.
    struct Job {
        int tx, ty;
        unsigned char* data = nullptr;
        int size = 0, polys = 0;
    };
    // Filled before the threads start and not resized afterwards, so each worker can write to its
    // own job without a lock.
    std::vector<Job> jobs;
    for (int ty = 0; ty < rows; ++ty)
        for (int tx = 0; tx < cols; ++tx)
            if (!picks[std::size_t(ty * cols + tx)].empty()) jobs.push_back({tx, ty});
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        rcContext ctx(false);
        // The atomic counter hands each index to one worker, so slow tiles do not hold up the
        // others.
        for (std::size_t j = next++; j < jobs.size(); j = next++) {
            Job& job = jobs[j];
            rcConfig cfg = base;
            cfg.bmin[0] = soup.bmin[0] + job.tx * tileWidth - border;
            cfg.bmin[2] = soup.bmin[2] + job.ty * tileWidth - border;
            cfg.bmax[0] = soup.bmin[0] + (job.tx + 1) * tileWidth + border;
            cfg.bmax[2] = soup.bmin[2] + (job.ty + 1) * tileWidth + border;
            TileWork tile;
            // A tile that fails or is empty keeps its null data and is passed over when the mesh
            // is joined.
            if (!Voxelise(ctx, cfg, soup, picks[std::size_t(job.ty * cols + job.tx)], tile) ||
                !BuildPolygons(ctx, cfg, tile))
                continue;
            job.data = BuildTileData(cfg, s, job.tx, job.ty, tile, job.size);
            job.polys = tile.pmesh->npolys;
        }
    };
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    // The calling thread works too, so one helper fewer is started: 8 cores and 3 jobs give 2.
    // With no jobs nothing is subtracted, since the unsigned 0 would wrap round.
    const std::size_t helpers = std::min<std::size_t>(cores, jobs.size()) - (jobs.empty() ? 0 : 1);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < helpers; ++i) threads.emplace_back(work);
    work();
    // Every job is finished after this, so the results can be read.
    for (std::thread& t : threads) t.join();
    for (Job& job : jobs) {
        if (!job.data) continue;
        // With DT_TILE_FREE_DATA the mesh owns the data once the tile is added. On failure it
        // still belongs to this function, which frees it.
        if (dtStatusFailed(mesh->addTile(job.data, job.size, DT_TILE_FREE_DATA, 0, nullptr))) {
            dtFree(job.data);
            continue;
        }
        ++tiles;
        polygons += job.polys;
    }
    if (tiles == 0) return nullptr;
    return mesh;
}

}  // namespace engine
