#include "game/menus/CharacterGait.h"

#include <algorithm>
#include <string_view>

#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void CharacterGait::Start() {
    animation_ = GetComponent<engine::Animation>();
    if (!body) body = &gameObject();
}

const char* CharacterGait::ClipFor(float speed) const {
    if (speed >= runFrom) return "run";
    if (speed >= walkFrom) return "walk";
    return "idle";
}

void CharacterGait::Update() {
    engine::Animation* anim = animation_.get();
    if (!anim || !body) return;
    engine::Vec3 now = body->transform().position();
    float dt = engine::Time::deltaTime();
    if (!seen_) {
        last_ = now;
        seen_ = true;
    }
    if (dt <= 0) return;
    engine::Vec3 step = now - last_;
    last_ = now;
    float measured = engine::Vec3{step.x, 0, step.z}.length() / dt;
    // A teleport (respawn, getting out of a car) is not a sprint.
    if (measured > 20) measured = 0;
    // Smoothed over a few frames, so one uneven physics step does not switch cycles.
    speed_ += (measured - speed_) * std::min(1.0f, dt * 10);

    std::string_view want = ClipFor(speed_);
    bool cycle = want != "idle";
    if (!anim->IsPlaying(want)) {
        // From walk to run and back the legs keep their place in the stride.
        std::string_view from = anim->IsPlaying("walk")  ? "walk"
                                : anim->IsPlaying("run") ? "run"
                                                         : "";
        auto before = from.empty() ? nullptr : anim->GetClip(from);
        float phase = before && before->length > 0 ? anim->time() / before->length : 0;
        if (anim->Play(want) && cycle && phase > 0)
            if (auto clip = anim->GetClip(want)) anim->setTime(phase * clip->length);
    }
    float pace = want == "run" ? speed_ / runClipSpeed : speed_ / walkClipSpeed;
    anim->speed = cycle ? std::clamp(pace, minPace, maxPace) : 1.0f;
}
