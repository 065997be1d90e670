#pragma once
// Finds the road surfaces under a point quickly: the strips, junction pads and
// discs of a level hashed into a grid of square cells.
#include <unordered_map>
#include <vector>

#include "content/city/LevelData.h"

namespace city {

class RoadIndex {
public:
    explicit RoadIndex(const std::vector<RoadSurface>& roads, float cellSize = 32);

    // On a surface: inside it in plan (give or take slack) and within
    // heightTolerance of its height there.
    bool OnRoad(engine::Vec3 p, float slack = 0.05f, float heightTolerance = 1.5f) const;
    // The highest surface height at (x, z) not above maxY; false when none is there.
    bool SurfaceHeight(float x, float z, float maxY, float& y, float slack = 0.05f) const;
    // Index of a surface under p (as OnRoad), or -1.
    int SurfaceAt(engine::Vec3 p, float slack = 0.05f, float heightTolerance = 1.5f) const;

private:
    struct Part {
        engine::Vec3 a, b;  // a == b: a disc round a
        float half = 0;
        int road = 0;
        bool joint = false;  // rounds an inner joint of a strip
    };
    static bool IsJoint(const Part& p) { return p.joint; }
    // Where p lies on a part in plan; height there.
    bool Covers(const Part& part, float x, float z, float slack, float& height) const;
    template <class F>
    void ForCell(float x, float z, F&& f) const;
    long long Key(int cx, int cz) const { return (long long)(cx)*1000003LL + cz; }

    float cell_;
    std::vector<Part> parts_;
    std::unordered_map<long long, std::vector<int>> grid_;
};

}  // namespace city
