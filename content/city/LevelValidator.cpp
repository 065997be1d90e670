/*
 * Checks a level and returns the problems it finds as sentences, an empty list meaning none were
 * found. ValidateLevel builds a Checker, whose constructor sorts the level's boxes into fixed
 * obstacles and barriers, and Run then takes the checks in turn, which append to one shared list.
 * Roads are followed by sampling points along lanes and by walking the graph of lane joints; open
 * ground is tested by flooding a grid from the first spawn. The barriers are kept apart so that
 * the same search can be made with them open and closed.
 */
#include "content/city/LevelValidator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <unordered_map>

#include "content/city/HeightField.h"
#include "content/city/LaneCurve.h"
#include "content/city/RoadIndex.h"

namespace city {

using engine::Vec3;

namespace {

constexpr float kJointGap = 0.5f;      // m a lane's end may miss the start of the lane it joins
constexpr float kCarHalfWidth = 1.0f;  // clearance a lane or a spawn run keeps from obstacles
// Side of a flood cell in metres. Block's padding and the strip left open around water both scale
// with it.
constexpr float kFloodCell = 2.0f;
// Spacing of the test points on a ramp's landing, in metres.
constexpr float kLandingStep = 2.0f;

std::string Fmt(Vec3 p) {
    char buf[96];
    // snprintf cuts the text off if a huge coordinate does not fit, so the buffer is not overrun.
    std::snprintf(buf, sizeof buf, "(%.1f, %.1f, %.1f)", p.x, p.y, p.z);
    return buf;
}

std::string LaneName(std::size_t map, std::size_t road, std::size_t lane) {
    return "map " + std::to_string(map) + " road " + std::to_string(road) + " lane " +
           std::to_string(lane);
}

// Turns the offset from the centre into the box's own axes and compares it with the half sizes;
// height plays no part. For a box of 2 by 10 with yaw 90, a point 4 m along x gives lx 0 and lz 4,
// which is within 1 and 5, so it is covered. The margin is added on all four sides.
bool Covers(const Box& b, float x, float z, float margin) {
    float r = b.yaw * engine::kDeg2Rad;
    float dx = x - b.center.x, dz = z - b.center.z;
    float lx = dx * std::cos(r) - dz * std::sin(r), lz = dx * std::sin(r) + dz * std::cos(r);
    return std::fabs(lx) <= b.size.x / 2 + margin && std::fabs(lz) <= b.size.z / 2 + margin;
}

// The axis-aligned rectangle around a turned box. A box of 2 by 10 with yaw 90 gives hx 5 and hz
// 1; the absolute values make this hold for any quadrant.
void Bounds(const Box& b, float& x0, float& z0, float& x1, float& z1) {
    float r = b.yaw * engine::kDeg2Rad;
    float c = std::fabs(std::cos(r)), s = std::fabs(std::sin(r));
    float hx = (b.size.x * c + b.size.z * s) / 2, hz = (b.size.x * s + b.size.z * c) / 2;
    x0 = b.center.x - hx, x1 = b.center.x + hx, z0 = b.center.z - hz, z1 = b.center.z + hz;
}

// Solid things a car runs into, hashed by 16 m cells.
class Obstacles {
public:
    // The text in what goes straight into problem messages, so it should read well after "runs
    // into".
    struct Item {
        Box box;
        std::string what;
        int district = -1;  // barriers: whose
    };
    // Files the item's index under the cells its bounds touch, widened by 2 m. That lets Hit look
    // in a single cell: a box ending at x 15 is also filed in the cell that starts at 16. Margins
    // passed to Hit must stay small for this to hold, up to about 1.4 for a box turned 45 degrees.
    void Add(const Box& box, std::string what, int district = -1) {
        items_.push_back({box, std::move(what), district});
        float x0, z0, x1, z1;
        Bounds(box, x0, z0, x1, z1);
        for (int cz = Cell(z0 - 2); cz <= Cell(z1 + 2); ++cz)
            for (int cx = Cell(x0 - 2); cx <= Cell(x1 + 2); ++cx)
                grid_[Key(cx, cz)].push_back(int(items_.size()) - 1);
    }
    // The first obstacle within margin of a point of a car body standing at height y.
    const Item* Hit(Vec3 p, float margin, int skipDistrict = -2) const {
        // Candidates are tried in the order they were added, so the first match is the earliest
        // added and not the nearest. The pointer returned is good until the next Add.
        auto it = grid_.find(Key(Cell(p.x), Cell(p.z)));
        if (it == grid_.end()) return nullptr;
        for (int i : it->second) {
            const Item& o = items_[std::size_t(i)];
            // Items without a district hold -1 and are never skipped, and the default of -2
            // matches no item.
            if (o.district >= 0 && o.district == skipDistrict) continue;
            float bottom = o.box.center.y - o.box.size.y / 2,
                  top = o.box.center.y + o.box.size.y / 2;
            // Only the band from 0.25 m to 1.8 m above p.y counts. With p.y at 0, a slab whose top
            // is at 0.2 is driven over, and a deck whose underside is at 4.5 is driven under.
            if (top < p.y + 0.25f || bottom > p.y + 1.8f) continue;
            if (Covers(o.box, p.x, p.z, margin)) return &o;
        }
        return nullptr;
    }
    const std::vector<Item>& items() const { return items_; }

private:
    // floor rather than a plain cast, which would put -1 and 1 in the same cell; here -1 gives
    // cell -1.
    static int Cell(float v) { return int(std::floor(v / 16)); }
    // Keys are distinct while z spans fewer than 1000003 cells. Should two ever clash, Hit only
    // gets more candidates, which its own tests then reject.
    static long long Key(int x, int z) { return (long long)(x)*1000003LL + z; }
    std::vector<Item> items_;
    // Holds indices rather than pointers, because items_ moves its contents as it grows.
    std::unordered_map<long long, std::vector<int>> grid_;
};

// Full width, height and depth for a kind of prop. A kind not named here counts as a pole.
Vec3 PropSize(const std::string& kind) {
    if (kind == "tree" || kind == "pine" || kind == "palm") return {1.0f, 8, 1.0f};
    if (kind == "bench") return {2.0f, 1, 0.8f};
    if (kind == "cactus") return {0.8f, 3, 0.8f};
    return {0.5f, 5, 0.5f};  // poles
}

// A ground-level occupancy grid over the walled area, flooded from a point.
class Flood {
public:
    Flood(float x0, float z0, float x1, float z1) : x0_(x0), z0_(z0) {
        // The extra cell makes the far edge itself fall inside the grid: 100 m gives 50 + 1
        // columns, and x0 + 100 lands in column 50.
        w_ = int(std::ceil((x1 - x0) / kFloodCell)) + 1;
        h_ = int(std::ceil((z1 - z0) / kFloodCell)) + 1;
        cells_.assign(std::size_t(w_) * std::size_t(h_), 0);
    }
    // Call before Fill: blocking a cell overwrites its mark, and a flood that has already run does
    // not take it back.
    void Block(const Box& b) {
        float x0, z0, x1, z1;
        Bounds(b, x0, z0, x1, z1);
        for (int j = std::max(0, Row(z0)); j <= std::min(h_ - 1, Row(z1)); ++j)
            for (int i = std::max(0, Col(x0)); i <= std::min(w_ - 1, Col(x1)); ++i) {
                // The cell is judged by its centre. 0.71 of the 2 m side is 1.42 m, just over the
                // 1.414 m from the centre to a corner.
                float x = x0_ + (float(i) + 0.5f) * kFloodCell,
                      z = z0_ + (float(j) + 0.5f) * kFloodCell;
                // Any cell the box reaches into, so thin walls leave no leak.
                if (Covers(b, x, z, kFloodCell * 0.71f)) cells_[Index(i, j)] = 1;
            }
    }
    // Floods from p; false when p itself is blocked.
    bool Fill(Vec3 p) {
        int i = Col(p.x), j = Row(p.z);
        if (i < 0 || j < 0 || i >= w_ || j >= h_ || cells_[Index(i, j)]) return false;
        std::deque<std::pair<int, int>> todo{{i, j}};
        // Marked when queued rather than when taken out, so a cell enters the queue only once.
        cells_[Index(i, j)] = 2;
        while (!todo.empty()) {
            auto [ci, cj] = todo.front();
            todo.pop_front();
            // Sideways steps only. With diagonal steps the flood could slip between two blocked
            // cells that touch at a corner.
            const int di[4] = {1, -1, 0, 0}, dj[4] = {0, 0, 1, -1};
            for (int k = 0; k < 4; ++k) {
                int ni = ci + di[k], nj = cj + dj[k];
                // Leaving the grid means nothing held the flood in. It carries on regardless, so
                // leak_ ends up as the last such place, given by the low corner of its cell.
                if (ni < 0 || nj < 0 || ni >= w_ || nj >= h_) {
                    leak_ = {x0_ + float(ci) * kFloodCell, 0, z0_ + float(cj) * kFloodCell};
                    leaked_ = true;
                    continue;
                }
                std::uint8_t& c = cells_[Index(ni, nj)];
                // Nonzero is either blocked or already reached.
                if (c) continue;
                c = 2;
                todo.push_back({ni, nj});
            }
        }
        return true;
    }
    // A point outside the grid counts as not reached.
    bool Reached(Vec3 p) const {
        int i = Col(p.x), j = Row(p.z);
        return i >= 0 && j >= 0 && i < w_ && j < h_ && cells_[Index(i, j)] == 2;
    }
    bool leaked() const { return leaked_; }
    Vec3 leak() const { return leak_; }
    // A reached cell inside the rectangle, if any.
    bool ReachedIn(float x0, float z0, float x1, float z1, Vec3& where) const {
        for (int j = std::max(0, Row(z0)); j <= std::min(h_ - 1, Row(z1)); ++j)
            for (int i = std::max(0, Col(x0)); i <= std::min(w_ - 1, Col(x1)); ++i)
                if (cells_[Index(i, j)] == 2) {
                    where = {x0_ + (float(i) + 0.5f) * kFloodCell, 0,
                             z0_ + (float(j) + 0.5f) * kFloodCell};
                    return true;
                }
        return false;
    }

private:
    int Col(float x) const { return int(std::floor((x - x0_) / kFloodCell)); }
    int Row(float z) const { return int(std::floor((z - z0_) / kFloodCell)); }
    std::size_t Index(int i, int j) const {
        return std::size_t(j) * std::size_t(w_) + std::size_t(i);
    }
    float x0_, z0_;
    int w_ = 0, h_ = 0;
    // 0 is free, 1 is blocked, 2 is reached by Fill.
    std::vector<std::uint8_t> cells_;
    bool leaked_ = false;
    Vec3 leak_;
};

// Holds the level by reference for the length of one validation, together with the lookups built
// from it. The checks report and go on, so a single run can list many problems.
class Checker {
public:
    explicit Checker(const LevelData& level) : level_(level), roads_(level.roads) {
        for (const BuildingData& b : level.buildings) solid_.Add(b.box, "a building");
        // Piers are left out because they can be stood on; OnPier looks them up when a landing is
        // tested.
        for (const StructureData& s : level.structures)
            if (s.kind != "pier") solid_.Add(s.box, "a " + s.kind);
        for (const LandmarkData& l : level.landmarks) solid_.Add(l.footprint, "landmark " + l.name);
        for (const PropData& p : level.props) {
            // Props, cars and ramps are placed by their base, while a Box is placed by its centre,
            // hence the lift by half the height here and below.
            Vec3 size = PropSize(p.kind);
            solid_.Add(
                {p.pose.position + Vec3{0, size.y / 2, 0}, size, p.pose.rotation.eulerAngles().y},
                "a " + p.kind);
        }
        for (std::size_t i = 0; i < level.parkedCars.size(); ++i) {
            const Pose& pose = level.parkedCars[i].pose;
            solid_.Add({pose.position + Vec3{0, 0.75f, 0},
                        {2.0f, 1.5f, 4.4f},
                        pose.rotation.eulerAngles().y},
                       "parked car " + std::to_string(i));
        }
        // Ramps are obstacles too, so a lane that runs through one is reported.
        for (const RampData& r : level.ramps)
            solid_.Add({r.pose.position + Vec3{0, r.height / 2, 0},
                        {r.width, r.height, r.length},
                        r.pose.rotation.eulerAngles().y},
                       "ramp " + r.name);
        for (const BarrierData& b : level.barriers)
            for (const Box& box : b.boxes) barriers_.Add(box, "barrier " + b.name(), b.district);
        // OpenRoad skips barriers whose district equals the spawn's index. 99 keeps unlock props
        // from being skipped for the ordinary districts, so they do block a spawn's run.
        for (const UnlockPropData& u : level.unlockProps) barriers_.Add(u.box, u.name, 99);
    }

    std::vector<std::string> Run() {
        Districts();
        // With no map the loop below does nothing and Reachability returns early, so this is the
        // one message for it.
        if (level_.TrafficData.empty()) problems_.push_back("the lane network has no map");
        for (std::size_t m = 0; m < level_.TrafficData.size(); ++m) LaneNetwork(m);
        Spawns();
        Waypoints();
        Barriers();
        Reachability();
        Ramps();
        Water();
        Edge();
        for (std::size_t i = 0; i < level_.parkedCars.size(); ++i) {
            const ParkedCarData& car = level_.parkedCars[i];
            OnRoad(car.pose.position, "parked car " + std::to_string(i));
            if (car.carID < 0)
                problems_.push_back("parked car " + std::to_string(i) + " has carID " +
                                    std::to_string(car.carID));
        }
        OnRoad(level_.SPAWNPOS.position, "SPAWNPOS");
        OnRoad(level_.vehicleTestStart.position, "the vehicle test start");
        // Moves the list out, so Run is meant to be called once per Checker.
        return std::move(problems_);
    }

private:
    void OnRoad(Vec3 p, const std::string& what) {
        if (!roads_.OnRoad(p)) problems_.push_back(what + " at " + Fmt(p) + " is not on a road");
    }

    void Districts() {
        if (level_.districts.size() != kDistrictCount)
            problems_.push_back("expected " + std::to_string(kDistrictCount) +
                                " districts, found " + std::to_string(level_.districts.size()));
        // Position and id have to agree: DistrictOf returns ids, while Reachability and Edge use
        // the same numbers as indexes into the list.
        for (std::size_t i = 0; i < level_.districts.size(); ++i)
            if (level_.districts[i].id != int(i))
                problems_.push_back("district " + std::to_string(i) + " has id " +
                                    std::to_string(level_.districts[i].id));
        // The extent covers all districts together, with its y holding the size along z. Either
        // side under 2000 m is reported.
        engine::Vec2 extent = LevelExtent(level_);
        if (extent.x < 2000 || extent.y < 2000) {
            char buf[96];
            std::snprintf(buf, sizeof buf, "the districts cover only %.0f x %.0f m", extent.x,
                          extent.y);
            problems_.push_back(buf);
        }
    }

    void LaneNetwork(std::size_t m) {
        const MapLevelData& map = level_.TrafficData[m];
        for (std::size_t r = 0; r < map.RoadData.size(); ++r) {
            const RoadLevelData& road = map.RoadData[r];
            if (road.Lanes.empty())
                problems_.push_back("map " + std::to_string(m) + " road " + std::to_string(r) +
                                    " (" + road.RoadObj + ") has no lane");
            for (std::size_t l = 0; l < road.Lanes.size(); ++l) Lane(map, m, r, l);
        }
    }

    void Lane(const MapLevelData& map, std::size_t m, std::size_t r, std::size_t l) {
        const LaneLevelData& lane = map.RoadData[r].Lanes[l];
        const std::string name = LaneName(m, r, l);
        // A lane stores the index of its own road, which goes stale when roads are inserted or
        // removed.
        if (lane.RoadID != int(r))
            problems_.push_back(name + " names road " + std::to_string(lane.RoadID));
        if (lane.BezierPoints.size() > 2)
            problems_.push_back(name + " has " + std::to_string(lane.BezierPoints.size()) +
                                " inner points (at most 2 are used)");
        float length = LaneLength(lane);
        // Written as a negated test so that NaN is caught as well; infinity needs the second test.
        if (!(length > 0) || !std::isfinite(length)) problems_.push_back(name + " has no length");
        // Eleven points, both ends included. The first one off the road or in an obstacle ends the
        // loop, so a bad lane gives one message here and not eleven.
        for (int k = 0; k <= 10; ++k) {
            Vec3 p = LanePoint(lane, float(k) / 10);
            if (!roads_.OnRoad(p, 0.3f, 0.6f)) {
                problems_.push_back(name + " (" + map.RoadData[r].RoadObj +
                                    ") leaves the road at " + Fmt(p));
                break;
            }
            // Barriers are not consulted, since lanes may run through them; Reachability works out
            // which ones do.
            if (const Obstacles::Item* o = solid_.Hit(p, kCarHalfWidth)) {
                problems_.push_back(name + " (" + map.RoadData[r].RoadObj + ") runs into " +
                                    o->what + " at " + Fmt(p));
                break;
            }
        }
        for (const JointLaneData& j : lane.JointLanes) {
            char target[48];
            std::snprintf(target, sizeof target, "(%d, %d)", j.RoadID, j.LaneID);
            // The road is checked before it is used to look up the lane count, so a bad index
            // never reaches the vectors. Such a joint is reported and passed over.
            if (j.RoadID < 0 || j.RoadID >= map.RoadCount() || j.LaneID < 0 ||
                j.LaneID >= map.RoadData[std::size_t(j.RoadID)].LaneCount()) {
                problems_.push_back(name + ": joint lane " + std::string(target) +
                                    " does not exist");
                continue;
            }
            const LaneLevelData& next =
                map.RoadData[std::size_t(j.RoadID)].Lanes[std::size_t(j.LaneID)];
            // Joints run from this lane's end to the next lane's start. A gap of 0.4 m passes and
            // one of 0.6 m is reported.
            if (engine::Distance(lane.EndLane, next.StartLane) > kJointGap)
                problems_.push_back(name + " ends at " + Fmt(lane.EndLane) +
                                    ", away from the start of its joint lane " +
                                    std::string(target));
        }
    }

    // How far a car can drive straight ahead from a pose on the roads, and what stops it.
    float OpenRoad(const Pose& pose, int district, float want, std::string& stop) {
        Vec3 fwd = pose.rotation * Vec3::forward();
        // Flattened and normalised again, so that a pitched pose still moves the full 2 m over the
        // ground at each step.
        fwd.y = 0;
        fwd = fwd.normalized();
        float prev = pose.position.y;
        for (float s = 0; s <= want; s += 2) {
            Vec3 p = pose.position + fwd * s;
            float y = 0;
            // Height is compared with the previous step, not with the spawn, so the run can follow
            // a long slope. From a height of 5, a next surface at 3.4 is more than 1.5 m down and
            // ends the road.
            if (!roads_.SurfaceHeight(p.x, p.z, prev + 1.5f, y) || y < prev - 1.5f) {
                stop = "the road ends at " + Fmt({p.x, prev, p.z});
                return s;
            }
            p.y = y;
            prev = y;
            const Obstacles::Item* o = solid_.Hit(p, kCarHalfWidth);
            // The barrier of the spawn's own district is ignored, as if it were already open.
            if (!o) o = barriers_.Hit(p, kCarHalfWidth, district);
            if (!o) {
                // Water counts only when the road lies below its top, so a bridge over it passes.
                for (const WaterData& w : level_.water)
                    if (Covers(w.volume, p.x, p.z, 0) &&
                        p.y < w.volume.center.y + w.volume.size.y / 2)
                        stop = "water at " + Fmt(p);
                // stop doubles as the flag for water, so the caller has to pass it in empty.
                if (!stop.empty()) return s;
                continue;
            }
            stop = o->what + " at " + Fmt(p);
            return s;
        }
        return want;
    }

    void Spawns() {
        if (level_.spawnPoses.size() != kDistrictCount)
            problems_.push_back("expected " + std::to_string(kDistrictCount) +
                                " spawn points, found " + std::to_string(level_.spawnPoses.size()));
        for (std::size_t i = 0; i < level_.spawnPoses.size(); ++i) {
            const Pose& pose = level_.spawnPoses[i];
            std::string name = "spawn point " + std::to_string(i);
            // Off the road there is no run to measure, so the one message from OnRoad is enough
            // and the other tests are skipped.
            if (!roads_.OnRoad(pose.position)) {
                OnRoad(pose.position, name);
                continue;
            }
            // Spawn i belongs to district i; OpenRoad and Edge rely on the same pairing.
            int in = DistrictOf(level_, pose.position.x, pose.position.z);
            if (in != int(i))
                problems_.push_back(name + " at " + Fmt(pose.position) + " lies in district " +
                                    std::to_string(in));
            std::string stop;
            float open = OpenRoad(pose, int(i), kSpawnOpenRoad, stop);
            if (open < kSpawnOpenRoad) {
                char buf[64];
                std::snprintf(buf, sizeof buf, " faces only %.0f m of open road (", open);
                problems_.push_back(name + buf + stop + ")");
            }
        }
    }

    void Waypoints() {
        for (const WaypointChainData& chain : level_.waypointChains) {
            if (chain.waypoints.size() < 2)
                problems_.push_back("waypoint chain " + chain.name + " has fewer than 2 waypoints");
            for (std::size_t i = 0; i < chain.waypoints.size(); ++i)
                OnRoad(chain.waypoints[i].position,
                       "waypoint " + std::to_string(i) + " of " + chain.name);
        }
    }

    void Barriers() {
        // Starts at 1 because district 0 is where the reachability checks begin, and so it has no
        // barrier to be kept behind. An entry without boxes counts as missing.
        for (int d = 1; d < kDistrictCount; ++d) {
            int found = 0;
            for (const BarrierData& b : level_.barriers)
                if (b.district == d && !b.boxes.empty()) ++found;
            if (found == 0) problems_.push_back("barrier map" + std::to_string(d) + " is missing");
        }
    }

    // Lanes by a flat id, with their joints and districts.
    void Reachability() {
        // Both conditions have been reported by now, and the district names are indexed by number
        // further down.
        if (level_.TrafficData.empty() || level_.districts.size() != kDistrictCount) return;
        const MapLevelData& map = level_.TrafficData[0];
        // Running totals of lanes give each lane one number. Roads with 2, 0 and 3 lanes give 0,
        // 2, 2, 5, so lane 1 of road 2 is number 3, and the last entry is the total.
        std::vector<int> base(map.RoadData.size() + 1, 0);
        for (std::size_t r = 0; r < map.RoadData.size(); ++r)
            base[r + 1] = base[r] + map.RoadData[r].LaneCount();
        const int total = base.back();
        std::vector<std::vector<int>> next(static_cast<std::size_t>(total)),
            prev(static_cast<std::size_t>(total));
        std::vector<int> district(static_cast<std::size_t>(total));
        // Marks lanes that pass through a barrier.
        std::vector<bool> cut(static_cast<std::size_t>(total), false);
        for (std::size_t r = 0; r < map.RoadData.size(); ++r)
            for (std::size_t l = 0; l < map.RoadData[r].Lanes.size(); ++l) {
                const LaneLevelData& lane = map.RoadData[r].Lanes[l];
                int id = base[r] + int(l);
                district[std::size_t(id)] = DistrictOf(level_, lane.StartLane.x, lane.StartLane.z);
                // Closer samples than the thinnest barrier.
                const int samples = std::max(2, int(LaneLength(lane) / 0.4f));
                // A 21 m lane gets 52 steps of about 0.4 m, and the 0.2 m margin widens a barrier
                // by as much on both sides, so even a very thin one is met. The loop ends at the
                // first hit.
                for (int k = 0; k <= samples && !cut[std::size_t(id)]; ++k)
                    cut[std::size_t(id)] =
                        barriers_.Hit(LanePoint(lane, float(k) / float(samples)), 0.2f) != nullptr;
                for (const JointLaneData& j : lane.JointLanes) {
                    // Lane has already reported these joints; here they are dropped so that they
                    // cannot index outside the lists.
                    if (j.RoadID < 0 || j.RoadID >= map.RoadCount() || j.LaneID < 0 ||
                        j.LaneID >= map.RoadData[std::size_t(j.RoadID)].LaneCount())
                        continue;
                    int to = base[std::size_t(j.RoadID)] + j.LaneID;
                    next[std::size_t(id)].push_back(to);
                    // The same joint backwards, for finding the lanes that lead to district 0.
                    prev[std::size_t(to)].push_back(id);
                }
            }
        // The first lane that begins in district 0 and crosses no barrier. Starting on a cut lane
        // would put the closed search past a barrier from the outset.
        int start = -1;
        for (int i = 0; i < total && start < 0; ++i)
            if (district[std::size_t(i)] == 0 && !cut[std::size_t(i)]) start = i;
        if (start < 0) {
            problems_.push_back("district 0 has no lane");
            return;
        }
        // A search over lanes with a stack. With barriersClosed, cut lanes are never entered, so
        // nothing that lies only behind them is seen.
        auto reach = [&](const std::vector<std::vector<int>>& edges, bool barriersClosed) {
            std::vector<bool> seen(static_cast<std::size_t>(total), false);
            std::vector<int> todo{start};
            seen[std::size_t(start)] = true;
            while (!todo.empty()) {
                int at = todo.back();
                todo.pop_back();
                for (int n : edges[std::size_t(at)])
                    if (!seen[std::size_t(n)] && !(barriersClosed && cut[std::size_t(n)])) {
                        seen[std::size_t(n)] = true;
                        todo.push_back(n);
                    }
            }
            return seen;
        };
        // back follows the joints in reverse from the start, which finds the lanes that can drive
        // to it in one search. If A joins B and B joins the start, it sees B and then A.
        std::vector<bool> out = reach(next, false), back = reach(prev, false),
                          closed = reach(next, true);
        for (int d = 1; d < kDistrictCount; ++d) {
            bool to = false, from = false, leaked = false;
            for (int i = 0; i < total; ++i) {
                if (district[std::size_t(i)] != d) continue;
                // One lane is enough for any of the three answers; a lane counts for the district
                // it starts in.
                to = to || out[std::size_t(i)];
                from = from || back[std::size_t(i)];
                leaked = leaked || closed[std::size_t(i)];
            }
            std::string name = "district " + std::to_string(d) + " (" +
                               level_.districts[std::size_t(d)].name + ")";
            if (!to)
                problems_.push_back(
                    name + " cannot be reached by road from district 0 with the barriers open");
            if (!from)
                problems_.push_back(name +
                                    " has no road back to district 0 with the barriers open");
            if (leaked)
                problems_.push_back(name + " can be reached by road past its closed barriers");
        }
    }

    // Blocks come first and have one flat height, then road surfaces, then the terrain. The order
    // decides wherever a block and a road overlap.
    float GroundAt(float x, float z) const {
        for (const BlockData& b : level_.blocks)
            if (x >= b.minX && x <= b.maxX && z >= b.minZ && z <= b.maxZ) return level_.kerbHeight;
        float y = 0;
        if (roads_.SurfaceHeight(x, z, 1e6f, y)) return y;
        return TerrainHeight(level_.terrain, x, z, level_.groundY);
    }

    bool OnPier(float x, float z) const {
        for (const StructureData& s : level_.structures)
            if (s.kind == "pier" && Covers(s.box, x, z, 0)) return true;
        return false;
    }

    void Ramps() {
        std::vector<bool> has(kDistrictCount, false);
        for (const RampData& r : level_.ramps) {
            // The range test comes before indexing. A ramp counts for its district even if its
            // landing then fails.
            if (r.district >= 0 && r.district < kDistrictCount) has[std::size_t(r.district)] = true;
            const std::string name = "ramp " + r.name;
            const Box& land = r.landing;
            if (land.size.x < 8 || land.size.z < 30) {
                problems_.push_back(name + " has too small a landing area for a flip");
                continue;
            }
            // The landing is compared with the height of the ramp's foot, not with its top.
            const float foot = r.pose.position.y;
            float r0 = land.yaw * engine::kDeg2Rad;
            // The same axes Covers uses, so the points below fill the turned box. With yaw 90, fwd
            // is along x.
            Vec3 right{std::cos(r0), 0, -std::sin(r0)}, fwd{std::sin(r0), 0, std::cos(r0)};
            std::string problem;
            // The extra 0.01 keeps rounding from dropping the last row. A landing of 8 by 30 is
            // tested at 5 by 16 points, and both loops stop at the first problem.
            for (float u = -land.size.x / 2; u <= land.size.x / 2 + 0.01f && problem.empty();
                 u += kLandingStep)
                for (float v = -land.size.z / 2; v <= land.size.z / 2 + 0.01f && problem.empty();
                     v += kLandingStep) {
                    Vec3 p = land.center + right * u + fwd * v;
                    float g = GroundAt(p.x, p.z);
                    p.y = g;
                    bool wet = false;
                    for (const WaterData& w : level_.water)
                        wet = wet || Covers(w.volume, p.x, p.z, 0);
                    // Water under a pier is accepted. The tests are chained, so the message names
                    // the first reason that applies.
                    if (wet && !OnPier(p.x, p.z))
                        problem = "water at " + Fmt(p);
                    else if (std::fabs(g - foot) > 0.6f)
                        problem = "uneven ground at " + Fmt(p);
                    else if (const Obstacles::Item* o = solid_.Hit(p, 0))
                        problem = o->what + " at " + Fmt(p);
                    else if (const Obstacles::Item* b = barriers_.Hit(p, 0))
                        problem = b->what + " at " + Fmt(p);
                    else {
                        // Walls are tested in plan only, whatever their height.
                        for (const Box& wall : level_.edge.walls)
                            if (Covers(wall, p.x, p.z, 0))
                                problem = "the world's edge at " + Fmt(p);
                    }
                }
            if (!problem.empty()) problems_.push_back(name + " has no clear landing: " + problem);
        }
        for (int d = 0; d < kDistrictCount; ++d)
            if (!has[std::size_t(d)])
                problems_.push_back("district " + std::to_string(d) + " has no ramp");
    }

    void Water() {
        for (std::size_t i = 0; i < level_.water.size(); ++i) {
            const WaterData& w = level_.water[i];
            std::string name = "water " + std::to_string(i) + " (" + w.name + ")";
            if (w.exitPoints.empty()) problems_.push_back(name + " has no exit point");
            for (std::size_t e = 0; e < w.exitPoints.size(); ++e) {
                std::string ex = "exit point " + std::to_string(e) + " of " + name;
                const Vec3 p = w.exitPoints[e].position;
                OnRoad(p, ex);
                // An exit has to lie outside the volume but within 40 m of its sides: 10 m out
                // passes, 50 m out is reported.
                if (Covers(w.volume, p.x, p.z, 0))
                    problems_.push_back(ex + " is in the water");
                else if (!Covers(w.volume, p.x, p.z, 40))
                    problems_.push_back(ex + " is far from its water");
            }
        }
    }

    void Edge() {
        const WorldEdgeData& e = level_.edge;
        if (e.walls.empty()) {
            problems_.push_back("the world edge has no walls");
            return;
        }
        // Strict, so a point exactly on the boundary counts as outside.
        auto inside = [&](Vec3 p) {
            return p.x > e.minX && p.x < e.maxX && p.z > e.minZ && p.z < e.maxZ;
        };
        for (std::size_t i = 0; i < level_.spawnPoses.size(); ++i)
            if (!inside(level_.spawnPoses[i].position))
                problems_.push_back("spawn point " + std::to_string(i) +
                                    " lies outside the world edge");
        for (const RoadSurface& r : level_.roads)
            for (const Vec3& p : r.points)
                if (!inside(p)) {
                    problems_.push_back("road " + r.name + " runs outside the world edge at " +
                                        Fmt(p));
                    break;
                }
        // The floods index spawn points by district; Spawns has reported a wrong count already.
        if (level_.spawnPoses.size() != kDistrictCount) return;
        // Off the roads: the walls hold everything in, and with every barrier and
        // district wall standing, no district is entered from district 0.
        const float margin = 60;
        // Builds a new grid on each call, so the open and closed results do not mix. The grid
        // reaches 60 m beyond the edge, which gives the flood ground to run onto through a gap in
        // the walls until it steps off the grid and is noted as a leak.
        auto flood = [&](bool barriersClosed) {
            Flood f(e.minX - margin, e.minZ - margin, e.maxX + margin, e.maxZ + margin);
            for (const Box& wall : e.walls) f.Block(wall);
            // Of the structures only district walls block the flood; buildings and props are not
            // considered.
            for (const StructureData& s : level_.structures)
                if (s.kind == "districtwall") f.Block(s.box);
            for (const WaterData& w : level_.water) {
                Box b = w.volume;
                // This takes 2 m off each side, more than the 1.42 m that Block adds, so a shore
                // between water and wall stays passable. The box is a copy and the level is
                // unchanged.
                b.size.x -= 2 * kFloodCell,
                    b.size.z -= 2 * kFloodCell;  // its rim stays open ground
                f.Block(b);
            }
            if (barriersClosed)
                for (const Obstacles::Item& b : barriers_.items()) f.Block(b.box);
            // If the start cell is blocked nothing is reached, and the other spawns are then
            // reported as unreachable below.
            f.Fill(level_.spawnPoses[0].position);
            return f;
        };
        Flood open = flood(false);
        if (open.leaked()) problems_.push_back("the world edge is open near " + Fmt(open.leak()));
        for (int d = 1; d < kDistrictCount; ++d)
            if (!open.Reached(level_.spawnPoses[std::size_t(d)].position))
                problems_.push_back("spawn point " + std::to_string(d) +
                                    " cannot be reached from district 0 with the barriers open");
        Flood closed = flood(true);
        for (int d = 1; d < kDistrictCount; ++d) {
            const DistrictData& dd = level_.districts[std::size_t(d)];
            Vec3 where;
            // Drawn in by 3 m, more than one cell, so cells along the shared border do not count
            // as entering the district.
            if (closed.ReachedIn(dd.minX + 3, dd.minZ + 3, dd.maxX - 3, dd.maxZ - 3, where))
                problems_.push_back("district " + std::to_string(d) + " (" + dd.name +
                                    ") can be entered past its barriers near " + Fmt(where));
        }
    }

    // Not a copy: the level must outlive the Checker.
    const LevelData& level_;
    RoadIndex roads_;
    // solid_ is what stands at all times. barriers_ holds what may be opened, so a check can count
    // it, skip it or ignore it.
    Obstacles solid_, barriers_;
    std::vector<std::string> problems_;
};

}  // namespace

// Builds a road index for the one question. To ask about many points, keep a RoadIndex and query
// that.
bool IsOnRoad(const LevelData& level, Vec3 p) {
    return RoadIndex(level.roads).OnRoad(p);
}

engine::Vec2 LevelExtent(const LevelData& level) {
    // Without this, the limits below would come out as a huge negative size.
    if (level.districts.empty()) return {0, 0};
    float x0 = 1e30f, z0 = 1e30f, x1 = -1e30f, z1 = -1e30f;
    for (const DistrictData& d : level.districts) {
        x0 = std::min(x0, d.minX), z0 = std::min(z0, d.minZ);
        x1 = std::max(x1, d.maxX), z1 = std::max(z1, d.maxZ);
    }
    return {x1 - x0, z1 - z0};
}

// Picks the rectangle nearest to the point, at distance 0 when inside, so a point outside them all
// still gets a district. With no districts the answer is 0.
int DistrictOf(const LevelData& level, float x, float z) {
    int best = 0;
    float bestD = 1e30f;
    for (const DistrictData& d : level.districts) {
        // The gap along each axis, 0 between the limits. For a range of 0 to 100, x at 110 gives
        // the largest of -110, 0 and 10, which is 10.
        float dx = std::max({d.minX - x, 0.0f, x - d.maxX}),
              dz = std::max({d.minZ - z, 0.0f, z - d.maxZ});
        float dist = dx * dx + dz * dz;
        // Strictly less, so on a shared border the district listed first wins. The result is the
        // district's id, not its position in the list.
        if (dist < bestD) bestD = dist, best = d.id;
    }
    return best;
}

std::vector<std::string> ValidateLevel(const LevelData& level) {
    // A fresh Checker each time, because Run empties its list of problems.
    return Checker(level).Run();
}

}  // namespace city
