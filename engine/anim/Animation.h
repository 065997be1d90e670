#pragma once
// The animation player of an object: clips by name, one playing at a time,
// played once from the start to its length and then stopped (the last pose
// stays), or round and round for a looping clip. Advances with the scaled
// frame time (times `speed`) unless told to use real time.
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"

namespace engine {

class Animation : public Component {
public:
    // Keeps going while the game's time is stopped or slowed (intros, menus).
    bool unscaledTime = false;
    // How fast clips play: 1 as they were made, 2 twice as fast.
    float speed = 1;

    // Adds a clip under its name, replacing one of the same name.
    void AddClip(AnimationClipPtr clip);
    AnimationClipPtr GetClip(std::string_view name) const;
    // Starts the clip from its beginning; false, with a logged error, for an unknown name.
    bool Play(std::string_view name);
    void Stop();
    bool isPlaying() const { return playing_ != nullptr; }
    bool IsPlaying(std::string_view name) const;
    // Seconds into the clip that is playing (within its length for a loop).
    float time() const { return time_; }
    // Moves the clip that is playing to `seconds` into it and poses it there.
    void setTime(float seconds);

    void Update() override;

private:
    std::vector<AnimationClipPtr> clips_;
    AnimationClipPtr playing_;
    float time_ = 0;
};

}  // namespace engine
