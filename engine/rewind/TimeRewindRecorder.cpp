/*
 * Awake sizes the history and binds a body unless one was set; from then on the sign of the scale
 * decides whether a physics step captures into the history or applies from it. Apply remembers the
 * frame it restored, and that copy supplies the velocities once the freeze ends.
 */
#include "engine/rewind/TimeRewindRecorder.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/rewind/TimeRewindManager.h"

namespace engine {
namespace {
TimeRewindRecorder::BodyBinder& Binder() {
    static TimeRewindRecorder::BodyBinder binder;
    return binder;
}
}  // namespace

void TimeRewindRecorder::SetBodyBinder(BodyBinder binder) {
    Binder() = std::move(binder);
}

void TimeRewindRecorder::Awake() {
    float step = Time::fixedDeltaTime() > 0 ? Time::fixedDeltaTime() : 0.02f;
    // 30 seconds at a step of 0.02 give 1500 frames; the fallback step keeps a zero step out of
    // the division.
    history_.setCapacity(std::size_t(std::ceil(std::max(historySeconds, 0.0f) / step)));
    if (!body_ && Binder()) body_ = Binder()(gameObject());
}

float TimeRewindRecorder::CurrentScale() {
    if (!manager_) manager_ = TimeRewindManager::Find(world());
    return manager_ ? manager_->Time_Scale : 1.0f;
}

void TimeRewindRecorder::FixedUpdate() {
    float scale = CurrentScale();
    if (scale > 0) {
        if (frozen_) {
            Freeze(false);
            if (body_) body_->setVelocities(lastRestored_.velocity, lastRestored_.angularVelocity);
        }
        history_.Push(Capture());
        return;
    }
    if (history_.empty()) return;
    Freeze(true);
    Apply(history_.Newest());
    if (scale < 0) {
        // With frames A, B, C, three steps show C, B, A; A stays as the frame to hold. The manager
        // exists here, since without one the scale is 1.
        if (history_.size() > 1)
            history_.DropNewest();
        else
            manager_->Time_Scale = 0;
    }
}

// At zero no physics step runs; the newest frame still holds against anything
// that moves the object meanwhile.
void TimeRewindRecorder::Update() {
    if (CurrentScale() == 0 && !history_.empty()) Apply(history_.Newest());
}

// Removed mid-playback (a fresh recording starts): the body drives on from the
// moment it was left at.
void TimeRewindRecorder::OnDestroy() {
    if (!frozen_) return;
    Freeze(false);
    if (body_) body_->setVelocities(lastRestored_.velocity, lastRestored_.angularVelocity);
}

RewindFrame TimeRewindRecorder::Capture() const {
    RewindFrame f;
    f.position = transform().position();
    f.rotation = transform().rotation();
    f.scale = transform().localScale();
    if (body_) {
        f.velocity = body_->velocity();
        f.angularVelocity = body_->angularVelocity();
    }
    return f;
}

void TimeRewindRecorder::Apply(const RewindFrame& frame) {
    transform().setPosition(frame.position);
    transform().setRotation(frame.rotation);
    transform().setLocalScale(frame.scale);
    lastRestored_ = frame;
}

void TimeRewindRecorder::Freeze(bool frozen) {
    // Acts on changes only: a second setFrozen(true) would make the Rigidbody adapter save its own
    // kinematic flag as the original setting.
    if (frozen == frozen_) return;
    frozen_ = frozen;
    if (body_) body_->setFrozen(frozen);
}

}  // namespace engine
