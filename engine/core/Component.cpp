/*
 * Passes a component's questions and requests on to its owning object and that object's world. The
 * owner is null until the component is attached, so a component's constructor must not make these
 * calls.
 */
#include "engine/core/Component.h"

#include "engine/core/World.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const {
    return owner_->transform();
}
World& Component::world() const {
    return owner_->world();
}
const std::string& Component::name() const {
    return owner_->name();
}
const std::string& Component::tag() const {
    return owner_->tag();
}
bool Component::CompareTag(std::string_view t) const {
    return owner_->CompareTag(t);
}

void Component::setEnabled(bool on) {
    owner_->world().setEnabled(*this, on);
}

// Also false once destruction is requested, even while both flags are still set.
bool Component::isActiveAndEnabled() const {
    return enabled_ && owner_->activeInHierarchy() && !destroyRequested();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return owner_->world().startRoutine(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle& handle) {
    owner_->world().stopRoutine(handle);
    handle = {};
}

void Component::StopAllRoutines() {
    owner_->world().stopRoutinesOf(*this);
}

namespace {
// Both parameters are taken by value so that they live in the coroutine frame; a reference to fn
// would dangle during the wait.
Routine InvokeLater(std::function<void()> fn, float seconds) {
    co_await WaitSeconds{seconds};
    fn();
}
}  // namespace

// The wait is a routine of this component, so StopAllRoutines drops pending calls too.
void Component::Invoke(std::function<void()> fn, float seconds) {
    StartRoutine(InvokeLater(std::move(fn), seconds));
}

}  // namespace engine
