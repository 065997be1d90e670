// Detour queries over the baked mesh.
#include "engine/nav/NavMesh.h"

#include "engine/core/Log.h"
#include "engine/nav/NavMeshImpl.h"

namespace engine {
namespace {

constexpr int kMaxSearchNodes = 8192;
// Size of the polygon list in CalculatePath. A route through more polygons is cut off there and
// comes back as partial.
constexpr int kMaxPathPolys = 1024;
constexpr int kMaxCorners = 512;

// Detour reads and writes points as three floats in a row, so this relies on x, y and z lying next
// to each other in Vec3. Output arguments such as &nearest.x rely on it too.
const float* F(const Vec3& v) {
    return &v.x;
}
Vec3 V(const float* f) {
    return {f[0], f[1], f[2]};
}

}  // namespace

NavMesh::NavMesh() : impl_(std::make_unique<Impl>()) {}
// Defined here because unique_ptr can only delete Impl where its full type is known.
NavMesh::~NavMesh() = default;

bool NavMesh::Build(const std::vector<NavMeshSource>& sources,
                    const NavMeshBuildSettings& settings) {
    // The old mesh and query go before the bake starts, so a failed build leaves nothing of the
    // previous level behind.
    impl_ = std::make_unique<Impl>();
    impl_->settings = settings;
    impl_->mesh = BakeDetourMesh(sources, settings, impl_->tiles, impl_->polygons);
    if (!impl_->mesh) {
        Debug::LogWarning("NavMesh: the level geometry has no walkable surface");
        impl_->tiles = impl_->polygons = 0;
        return false;
    }
    // The query is made last, so isBuilt, which tests only the query, also implies a mesh.
    impl_->query.reset(dtAllocNavMeshQuery());
    if (!impl_->query || dtStatusFailed(impl_->query->init(impl_->mesh.get(), kMaxSearchNodes))) {
        Debug::LogError("NavMesh: the query could not be set up");
        impl_ = std::make_unique<Impl>();
        return false;
    }
    return true;
}

bool NavMesh::isBuilt() const {
    return impl_->query != nullptr;
}
int NavMesh::tileCount() const {
    return impl_->tiles;
}
int NavMesh::polygonCount() const {
    return impl_->polygons;
}

bool NavMesh::SamplePosition(Vec3 point, float maxDistance, NavMeshHit& hit) const {
    hit = {};
    // Written as a negation so that NaN is refused as well.
    if (!isBuilt() || !(maxDistance > 0)) return false;
    const Vec3 extents{maxDistance, maxDistance, maxDistance};
    dtPolyRef ref = 0;
    Vec3 nearest;
    // Detour reports success with a zero reference when the box holds no polygon, so both have to
    // be tested.
    if (dtStatusFailed(impl_->query->findNearestPoly(F(point), F(extents), &impl_->filter, &ref,
                                                     &nearest.x)) ||
        ref == 0)
        return false;
    // The search box reaches farther at its corners than maxDistance: with 2, an offset of (1.5,
    // 1.5, 1.5) is inside the box but about 2.6 away, and is refused here.
    float distance = Distance(point, nearest);
    if (distance > maxDistance) return false;
    hit.position = nearest;
    hit.distance = distance;
    hit.hit = true;
    return true;
}

bool NavMesh::CalculatePath(Vec3 from, Vec3 to, NavMeshPath& path) const {
    path.Clear();
    if (!isBuilt()) return false;
    const auto& s = impl_->settings;
    const Vec3 extents{s.pathQueryHalfWidth, s.pathQueryHalfHeight, s.pathQueryHalfWidth};
    // findPath works in the node pool of this one shared query, so although the method is const,
    // two path searches on the same NavMesh must not run at once.
    dtNavMeshQuery& q = *impl_->query;
    dtPolyRef startRef = 0, endRef = 0;
    Vec3 start, end;
    // The statuses can be ignored because the references start at zero and are tested below.
    q.findNearestPoly(F(from), F(extents), &impl_->filter, &startRef, &start.x);
    q.findNearestPoly(F(to), F(extents), &impl_->filter, &endRef, &end.x);
    if (!startRef || !endRef) return false;

    dtPolyRef polys[kMaxPathPolys];
    int polyCount = 0;
    dtStatus st = q.findPath(startRef, endRef, F(start), F(end), &impl_->filter, polys, &polyCount,
                             kMaxPathPolys);
    if (dtStatusFailed(st) || polyCount == 0) return false;
    // When the goal cannot be reached, Detour returns the route to the polygon it found closest to
    // it. Such a path still counts as found, with status Partial.
    bool partial = dtStatusDetail(st, DT_PARTIAL_RESULT) || polys[polyCount - 1] != endRef;
    // Moves the end onto the last polygon reached, so the corners stop inside the route.
    if (polys[polyCount - 1] != endRef)
        q.closestPointOnPoly(polys[polyCount - 1], F(end), &end.x, nullptr);

    float corners[kMaxCorners * 3];
    int cornerCount = 0;
    if (dtStatusFailed(q.findStraightPath(F(start), F(end), polys, polyCount, corners, nullptr,
                                          nullptr, &cornerCount, kMaxCorners)) ||
        cornerCount == 0)
        return false;
    path.corners.reserve(std::size_t(cornerCount));
    for (int i = 0; i < cornerCount; ++i) path.corners.push_back(V(corners + i * 3));
    path.status = partial ? NavMeshPathStatus::Partial : NavMeshPathStatus::Complete;
    return true;
}

bool NavMesh::FindClosestEdge(Vec3 point, NavMeshHit& hit, float maxDistance) const {
    hit = {};
    if (!isBuilt()) return false;
    const auto& s = impl_->settings;
    // The snap uses the path query box, so a point far off the mesh fails whatever maxDistance is.
    const Vec3 extents{s.pathQueryHalfWidth, s.pathQueryHalfHeight, s.pathQueryHalfWidth};
    dtPolyRef ref = 0;
    Vec3 onMesh;
    impl_->query->findNearestPoly(F(point), F(extents), &impl_->filter, &ref, &onMesh.x);
    if (!ref) return false;
    float distance = 0;
    Vec3 edge, normal;
    if (dtStatusFailed(impl_->query->findDistanceToWall(ref, F(onMesh), maxDistance, &impl_->filter,
                                                        &distance, &edge.x, &normal.x)))
        return false;
    // Detour reports the search radius itself when no edge lies within it.
    if (distance >= maxDistance) return false;
    hit.position = edge;
    hit.normal = normal;
    hit.distance = distance;
    hit.hit = true;
    return true;
}

}  // namespace engine
