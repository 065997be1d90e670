#pragma once
// The drivers' models, made in code: a man and a woman on one skeleton,
// delivered the way an artist's export would be, as separate part meshes
// ("base" with the skeleton, "body" and "cabeca" in skin, "uniform" and
// "shirt" in clothes) that CharacterAssembler merges into one skinned mesh
// when the driver starts, drawn with an atlas (skin on the left half, clothes
// on the right), with idle, walk and run cycles that CharacterGait picks.
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/GameObject.h"
#include "engine/render/Texture2D.h"

namespace content {

// The skeleton's bones, parents before children; paths are from the model object.
struct DriverBone {
    std::string name;
    std::string path;
    int parent;           // index in the list, -1 for the root
    engine::Vec3 offset;  // rest position relative to the parent
};
const std::vector<DriverBone>& DriverSkeleton();

// An object "Model" under `parent` holding the skeleton and the five parts, with the
// assembler, the animation player and the gait (which watches `parent`).
engine::GameObject* BuildDriverModel(bool man, engine::Transform& parent);

// The texture atlas of a driver.
engine::Texture2DPtr DriverAtlas(bool man);

// The cycles: "idle", "walk" (made for 1.6 m/s) and "run" (6 m/s), all looping.
std::vector<engine::AnimationClipPtr> DriverClips();

}  // namespace content
