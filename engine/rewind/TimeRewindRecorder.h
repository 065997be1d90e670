#pragma once
// The rewind package's recorder: every physics step it follows the scene
// manager's Time_Scale. Positive: saves the object's pose, scale and (with a
// body) velocities as a new frame. Zero: holds the newest frame. Negative:
// restores the newest frame and drops it; with one frame left it sets
// Time_Scale to 0, so the object freezes at the oldest moment kept. On the way
// back to positive the body gets the velocities of the moment it was left at.
#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/rewind/RewindBody.h"
#include "engine/rewind/RewindHistory.h"

namespace engine {

class TimeRewindManager;

class TimeRewindRecorder : public Component {
public:
    // Tunable before Awake: how much is kept, in seconds of physics steps.
    float historySeconds = 30;

    // The physics module plugs in here, so a recorder added to a car finds its body.
    using BodyBinder = std::function<std::unique_ptr<RewindBody>(GameObject&)>;
    static void SetBodyBinder(BodyBinder binder);

    void setBody(std::unique_ptr<RewindBody> body) { body_ = std::move(body); }
    const RewindHistory& history() const { return history_; }
    bool isPlayingBack() const { return frozen_; }

    void Awake() override;
    void FixedUpdate() override;
    void Update() override;
    void OnDestroy() override;

private:
    RewindFrame Capture() const;
    void Apply(const RewindFrame& frame);
    void Freeze(bool frozen);
    float CurrentScale();

    RewindHistory history_;
    std::unique_ptr<RewindBody> body_;
    Ref<TimeRewindManager> manager_;
    RewindFrame lastRestored_;
    bool frozen_ = false;
};

}  // namespace engine
