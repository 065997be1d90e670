#pragma once
// How the walkable surface is voxelised: sized for a car, not a person, since
// the navigation mesh is what lost traffic cars drive back to their lane on.
namespace engine {

struct NavMeshBuildSettings {
    float cellSize = 0.5f;     // m, horizontal voxel size
    float cellHeight = 0.25f;  // m, vertical voxel size
    float agentHeight = 2.0f;
    float agentRadius = 1.0f;
    float agentMaxClimb = 0.5f;   // m, kerbs and ramp joins
    float agentMaxSlope = 40.0f;  // degrees
    int tileSize = 128;           // cells per tile side; big levels are split into tiles
    float regionMinSize = 6.0f;   // cells, islands smaller than this squared are dropped
    float regionMergeSize = 20.0f;
    float edgeMaxLength = 12.0f;  // m
    float edgeMaxError = 1.3f;    // cells
    // Half size of the box searched around the end points of a path query.
    float pathQueryHalfWidth = 2.0f;
    float pathQueryHalfHeight = 4.0f;
};

}  // namespace engine
