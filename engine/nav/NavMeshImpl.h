#pragma once
// Private to engine/nav: the Detour objects behind NavMesh.
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <memory>
#include <vector>

#include "engine/nav/NavMesh.h"

namespace engine {

struct DetourMeshDeleter {
    void operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
};
struct DetourQueryDeleter {
    void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
};
using DetourMeshPtr = std::unique_ptr<dtNavMesh, DetourMeshDeleter>;
using DetourQueryPtr = std::unique_ptr<dtNavMeshQuery, DetourQueryDeleter>;

struct NavMesh::Impl {
    DetourMeshPtr mesh;
    DetourQueryPtr query;
    dtQueryFilter filter;  // every area, every flag: the game's queries use all areas
    NavMeshBuildSettings settings;
    int tiles = 0;
    int polygons = 0;
};

// Bakes the tiles with Recast; empty when nothing walkable came out.
DetourMeshPtr BakeDetourMesh(const std::vector<NavMeshSource>& sources,
                             const NavMeshBuildSettings& settings, int& tiles, int& polygons);

}  // namespace engine
