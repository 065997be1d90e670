/*
 * Passes control between nested routines. Awaiting a child links it to its parent and makes it the
 * leaf of the shared state; when the child ends, the leaf moves back and the parent continues at
 * once.
 */
#include "engine/core/Routine.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto& p = h.promise();
    // A stopped chain must not continue its parent, so control returns to whoever resumed the
    // routine.
    if (p.parent && p.state && !p.state->stopped) {
        p.state->leaf = p.parent;
        return p.parent;
    }
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Debug::LogError(std::string("routine stopped by an exception: ") + e.what());
    } catch (...) {
        Debug::LogError("routine stopped by an unknown exception");
    }
    // Set before the final suspend, so a failing child ends the routines awaiting it as well.
    if (state) state->stopped = true;
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

std::coroutine_handle<> Routine::await_suspend(Handle awaiting) noexcept {
    auto& child = handle_.promise();
    child.state = awaiting.promise().state;
    child.parent = awaiting;
    if (child.state) child.state->leaf = handle_;
    // The child was created suspended, so returning its handle starts it.
    return handle_;
}

namespace detail {
void SetWait(Routine::Handle h, RoutineWait wait) {
    if (auto* s = h.promise().state) s->wait = std::move(wait);
}
double ScaledNow() {
    return Time::timeAsDouble();
}
double RealNow() {
    return Time::realtimeSinceStartupAsDouble();
}
}  // namespace detail

}  // namespace engine
