#pragma once
// A short animation of transforms: for the animated object (or children of it,
// by path) keyframes of local position and rotation over a length in seconds.
// Between keys the position moves in a straight line and the rotation turns
// the short way; before the first key and after the last the end keys hold.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Transform;

struct TransformKey {
    float time = 0;  // seconds from the clip's start
    Vec3 position;
    Quat rotation;
};

struct TransformTrack {
    std::string path;                // "" for the animated object, else a child path ("Arm/Hand")
    std::vector<TransformKey> keys;  // in time order
};

struct AnimationClip {
    std::string name;
    float length = 0;
    // A cycle (a walk, a run): it goes on from its start instead of stopping at its length.
    bool loop = false;
    std::vector<TransformTrack> tracks;

    // Puts every track's object where the clip has it at `time`.
    void Sample(Transform& root, float time) const;
};
using AnimationClipPtr = std::shared_ptr<const AnimationClip>;

}  // namespace engine
