/*
 * Plays one clip at a time on the component's transform. Play finds a clip by name and poses its
 * start; each Update then advances the time, wraps it for a loop and samples the clip there. A
 * non-null playing_ is what marks a clip as active, so Update and setTime do nothing once it is
 * cleared.
 */
#include "engine/anim/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

void Animation::AddClip(AnimationClipPtr clip) {
    if (!clip) return;
    for (auto& c : clips_)
        if (c->name == clip->name) {
            // playing_ keeps its own share of the old clip, so a clip replaced while playing
            // carries on until the next Play.
            c = std::move(clip);
            return;
        }
    clips_.push_back(std::move(clip));
}

AnimationClipPtr Animation::GetClip(std::string_view name) const {
    for (const auto& c : clips_)
        if (c->name == name) return c;
    return nullptr;
}

bool Animation::Play(std::string_view name) {
    AnimationClipPtr clip = GetClip(name);
    if (!clip) {
        Debug::LogError("Animation: " + gameObject().name() + " has no clip named \"" +
                        std::string(name) + "\"");
        return false;
    }
    playing_ = std::move(clip);
    time_ = 0;
    playing_->Sample(transform(), 0);
    return true;
}

void Animation::Stop() {
    playing_ = nullptr;
    time_ = 0;
}

bool Animation::IsPlaying(std::string_view name) const {
    return playing_ && playing_->name == name;
}

void Animation::setTime(float seconds) {
    if (!playing_) return;
    time_ = playing_->loop && playing_->length > 0
                ? std::fmod(std::max(seconds, 0.0f), playing_->length)
                : seconds;
    playing_->Sample(transform(), time_);
}

void Animation::Update() {
    if (!playing_) return;
    time_ += (unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()) * speed;
    // With a length of 2 s, a time of 2.3 s wraps to 0.3 s.
    if (playing_->loop && playing_->length > 0)
        time_ = std::fmod(std::max(time_, 0.0f), playing_->length);
    playing_->Sample(transform(), time_);
    // Tested after sampling, so the end pose is set before the clip is let go.
    if (!playing_->loop && time_ >= playing_->length) playing_ = nullptr;
}

}  // namespace engine
