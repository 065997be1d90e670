/*
 * Advances a 0 to 1 progress through a clip and samples the pose there. A null clip_ means nothing
 * is playing: restart looks the clip up, and LateUpdate clears it when playback ends.
 */
#include "game/props/AnimaPlay.h"

#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

void AnimaPlay::restart() {
    progress_ = 0;
    clip_ = animation ? animation->GetClip(anim) : nullptr;
    if (!clip_) {
        engine::Debug::LogError("AnimaPlay: " + gameObject().name() + " has no clip named \"" +
                                anim + "\"");
        return;
    }
    clip_->Sample(animation->transform(), 0);
}

void AnimaPlay::LateUpdate() {
    if (!clip_ || !animation) return;
    if (clip_->length <= 0) {
        clip_ = nullptr;  // nothing to play through
        return;
    }
    // A 0.1 second frame of a 2 second clip adds 0.05.
    progress_ += engine::Time::unscaledDeltaTime() / clip_->length;
    if (progress_ >= 1) {
        if (!clip_->loop) {
            // A frame may jump past the end, so the last pose is sampled exactly.
            clip_->Sample(animation->transform(), clip_->length);
            clip_ = nullptr;
            progress_ = 1;
            return;
        }
        progress_ = 0;
    }
    clip_->Sample(animation->transform(), progress_ * clip_->length);
}
