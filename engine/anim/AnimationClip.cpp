/*
 * Poses a transform and its children from keyframes. Sample resolves each track's path from the
 * root, has keyAt blend the two keys around the time, and writes the result as local position and
 * rotation.
 */
#include "engine/anim/AnimationClip.h"

#include "engine/core/Transform.h"

namespace engine {
namespace {

// Needs at least one key; Sample skips empty tracks before calling.
TransformKey keyAt(const std::vector<TransformKey>& keys, float time) {
    if (time <= keys.front().time) return keys.front();
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const TransformKey& a = keys[i - 1];
        const TransformKey& b = keys[i];
        if (time > b.time) continue;
        float span = b.time - a.time;
        // Keys at 1 s and 3 s sampled at 1.5 s give t = 0.25.
        float t = span > 0 ? (time - a.time) / span : 1;
        return {time, Lerp(a.position, b.position, t), Quat::Slerp(a.rotation, b.rotation, t)};
    }
    return keys.back();
}

}  // namespace

void AnimationClip::Sample(Transform& root, float time) const {
    for (const TransformTrack& track : tracks) {
        if (track.keys.empty()) continue;
        Transform* target = track.path.empty() ? &root : root.Find(track.path);
        if (!target) continue;
        TransformKey k = keyAt(track.keys, time);
        target->setLocalPosition(k.position);
        target->setLocalRotation(k.rotation);
    }
}

}  // namespace engine
