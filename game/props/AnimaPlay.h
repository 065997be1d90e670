#pragma once
// Plays a clip of its animation player on real time, so it runs while the
// game is paused (a tutorial hint on the pause screen): from the start when
// the component starts and whenever it is enabled, sampled once a frame after
// every update, round again at the end of a looping clip, else it stops.
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Animation;
}

class AnimaPlay : public engine::Component {
public:
    engine::Ref<engine::Animation> animation;
    std::string anim;  // the clip's name

    void OnEnable() override { restart(); }
    void Start() override { restart(); }
    void LateUpdate() override;

    bool isPlaying() const { return clip_ != nullptr; }
    float progress() const { return progress_; }  // 0..1 through the clip

private:
    void restart();
    engine::AnimationClipPtr clip_;
    float progress_ = 0;
};
