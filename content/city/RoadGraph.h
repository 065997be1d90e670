#pragma once
// The city's roads as a graph: junction nodes (with four compass arms) and
// roads between them, each road a guide line in plan whose corners are
// rounded into arcs, lifted to a height profile (flat, following the ground,
// or given keyframes), and cut into cubic Bezier pieces. Build() turns it into
// what the level stores: road surfaces (strips, junction pads, turnaround
// discs), the lane network (one traffic road per piece with its lanes both
// ways, one per junction with its turn lanes, joint lanes between them) and
// bridge pillars and parapets. Drive on the right.
#include <functional>
#include <string>
#include <vector>

#include "content/city/LevelData.h"

namespace city {

enum Arm { North = 0, East = 1, South = 2, West = 3 };

engine::Vec3 ArmDirection(int arm);

struct RoadProfile {
    std::string kind = "street";
    int lanes = 1;  // per direction
    float laneWidth = 3.75f;
    float median = 0;
    float shoulder = 1.25f;
    bool markings = true;
    bool medianBarrier = false;  // a concrete wall along the centre line

    float Width() const { return 2 * (median / 2 + float(lanes) * laneWidth + shoulder); }
    // Centre of lane i (0 = next to the centre line) from the centre line.
    float LaneOffset(int i) const { return median / 2 + laneWidth * (float(i) + 0.5f); }
    // Middle of the carriageway of one direction.
    float CarriagewayOffset() const { return median / 2 + laneWidth * float(lanes) / 2; }
};

struct HeightKey {
    float s;  // metres from the start node's centre along the guide
    float height;
};

struct RoadSpec {
    std::string name;
    int from = -1, fromArm = North;
    int to = -1, toArm = South;
    RoadProfile profile;
    std::vector<engine::Vec2> via;  // plan corners between the two nodes (x, z)
    float cornerRadius = 40;
    enum class Heights { Flat, FollowGround, Keys } heights = Heights::Flat;
    std::vector<HeightKey> keys;  // for Keys: smooth steps between them
    float maxGrade = 0.1f;        // for FollowGround
};

// A point along a built road, for placing things beside it.
struct RoadSample {
    engine::Vec3 position;  // on the centre line
    engine::Vec3 forward;   // along the road in plan, unit
    engine::Vec3 right;
    float s = 0;  // metres along the road from its first piece
    bool bridge = false;
};

class RoadGraph {
public:
    using GroundFn = std::function<float(float x, float z)>;
    using DistrictFn = std::function<int(float x, float z)>;

    // turnaround > 0 makes a dead end with a round pad of that radius.
    int AddNode(engine::Vec3 position, float turnaround = 0);
    int AddRoad(const RoadSpec& spec);

    // Fills level.roads, level.TrafficData[0], bridge structures. ground is the
    // ground height without roads (for FollowGround, skirts and pillars).
    void Build(LevelData& level, const GroundFn& ground, const DistrictFn& district);

    // After Build.
    engine::Vec3 NodePosition(int node) const { return nodes_[std::size_t(node)].position; }
    int RoadCount() const { return int(roads_.size()); }
    const RoadSpec& Spec(int road) const { return roads_[std::size_t(road)].spec; }
    float RoadLength(int road) const;
    // Samples along a road every `step` metres (between its junction pads).
    std::vector<RoadSample> Samples(int road, float step) const;
    RoadSample SampleAt(int road, float s) const;
    // The road joining two nodes (either way round), or -1.
    int RoadBetween(int a, int b) const;
    // Half extents of a node's pad along x and z (junctions), or its radius (dead ends).
    engine::Vec2 PadHalfSize(int node) const;
    bool IsDeadEnd(int node) const;
    int ArmCount(int node) const;
    // Which arms of a node carry a road.
    bool HasArm(int node, int arm) const { return nodes_[std::size_t(node)].arm[arm] >= 0; }
    // A route through consecutive nodes as a dense line on the middle of the
    // right-hand carriageway, junction turns included; flags mark points on a pad.
    std::vector<engine::Vec3> Route(const std::vector<int>& loopNodes, float step,
                                    std::vector<bool>& onJunction) const;

private:
    struct Node {
        engine::Vec3 position;
        float turnaround = 0;
        int arm[4] = {-1, -1, -1, -1};  // road id per arm
        engine::Vec2 half;              // pad half size (x, z)
    };
    struct Piece {
        engine::Vec3 p[4];
        float s0 = 0, s1 = 0;  // along the road
        bool straight = true;  // collinear control points
        bool bridge = false;
        int trafficRoad = -1;
        int district = 0;
    };
    struct Road {
        RoadSpec spec;
        std::vector<Piece> pieces;
        float length = 0;
    };

    void ComputePads();
    void BuildPieces(Road& road, const GroundFn& ground, const DistrictFn& district);
    void EmitPieces(LevelData& level, const GroundFn& ground);
    void EmitPieceLanes(Road& road, std::size_t piece);
    static RoadSurface PieceSurface(const Road& road, std::size_t piece);
    void JoinPieceLanes(const Road& road);
    struct JunctionLanes;
    void EmitJunctions(LevelData& level);
    RoadSurface JunctionPad(std::size_t node) const;
    void EmitDeadEnds(LevelData& level);
    // Lane index helpers for a road end at a node: lanes leaving and arriving there.
    struct EndLanes {
        int trafficRoad = -1;
        std::vector<int> leaving, arriving;  // lane ids, inner to outer
    };
    EndLanes LanesAt(int road, bool atStart) const;
    const LaneLevelData& Lane(const LevelData& level, int trafficRoad, int lane) const;

    std::vector<Node> nodes_;
    std::vector<Road> roads_;
    MapLevelData* map_ = nullptr;
    int nextIntersection_ = 0;
};

}  // namespace city
