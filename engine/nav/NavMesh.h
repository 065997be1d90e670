#pragma once
// A navigation mesh baked from level triangles, with the queries the game
// needs: the nearest walkable point within a radius, a path as corners with a
// status, and the closest edge of the walkable surface.
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/MeshData.h"
#include "engine/nav/NavMeshBuildSettings.h"
#include "engine/nav/NavMeshHit.h"
#include "engine/nav/NavMeshPath.h"

namespace engine {

// One piece of level geometry and where it sits in the world.
struct NavMeshSource {
    const MeshData* mesh = nullptr;
    Mat4 localToWorld;
};

class NavMesh {
public:
    NavMesh();
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Replaces the mesh; false (and an empty mesh) when nothing walkable came out.
    bool Build(const std::vector<NavMeshSource>& sources,
               const NavMeshBuildSettings& settings = {});
    bool isBuilt() const;
    int tileCount() const;
    int polygonCount() const;

    // The nearest point of the mesh no farther than maxDistance from point.
    bool SamplePosition(Vec3 point, float maxDistance, NavMeshHit& hit) const;
    // Fills path; true when a path (complete or partial) was found.
    bool CalculatePath(Vec3 from, Vec3 to, NavMeshPath& path) const;
    // The boundary point nearest to point (snapped onto the mesh first), searched
    // up to maxDistance away.
    bool FindClosestEdge(Vec3 point, NavMeshHit& hit, float maxDistance = 100.0f) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
