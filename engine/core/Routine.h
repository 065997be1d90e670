#pragma once
// Routines: behaviour that spans frames, written as C++20 coroutines.
//
//   Routine Blink() {
//       co_await WaitSeconds{0.5f};   // scaled time
//       co_await NextFrame{};
//       co_await WaitUntil{[this] { return ready; }};
//       co_await Countdown();         // another routine, run to its end
//   }
//   StartRoutine(Blink());
//
// A routine runs at once up to its first wait; afterwards the world resumes it
// once per frame, after the per-frame hooks, whenever its wait is over.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

namespace engine {

struct RoutineState;

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        RoutineState* state = nullptr;               // shared by the whole chain of nested routines
        std::coroutine_handle<promise_type> parent;  // the routine awaiting this one, if any
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();

    Handle release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }
    bool valid() const { return static_cast<bool>(handle_); }

    // Awaiting a routine from inside another runs it as a nested step.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(Handle awaiting) noexcept;
    void await_resume() const noexcept {}

private:
    Handle handle_;
};

// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { None, NextFrame, ScaledUntil, RealUntil, Predicate };
    Kind kind = Kind::None;
    double until = 0;
    std::function<bool()> predicate;
};

struct RoutineState {
    std::uint64_t id = 0;
    Routine::Handle root;
    Routine::Handle leaf;
    class Component* owner = nullptr;
    RoutineWait wait;
    std::uint64_t resumedFrame = 0;
    bool stopped = false;
};

// Identifies a started routine so its component can stop it.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

namespace detail {
void SetWait(Routine::Handle h, RoutineWait wait);
double ScaledNow();
double RealNow();
}  // namespace detail

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        detail::SetWait(h, {RoutineWait::Kind::NextFrame, 0, {}});
    }
    void await_resume() const noexcept {}
};

// Waits `seconds` of scaled time (stands still while the time scale is 0).
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        detail::SetWait(h, {RoutineWait::Kind::ScaledUntil, detail::ScaledNow() + seconds, {}});
    }
    void await_resume() const noexcept {}
};

// Waits `seconds` of real time, whatever the time scale.
struct WaitRealSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        detail::SetWait(h, {RoutineWait::Kind::RealUntil, detail::RealNow() + seconds, {}});
    }
    void await_resume() const noexcept {}
};

// Waits until the predicate holds, checked once a frame.
struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const { return predicate(); }
    void await_suspend(Routine::Handle h) const {
        detail::SetWait(h, {RoutineWait::Kind::Predicate, 0, predicate});
    }
    void await_resume() const noexcept {}
};

struct WaitWhile {
    std::function<bool()> predicate;
    bool await_ready() const { return !predicate(); }
    void await_suspend(Routine::Handle h) const {
        auto p = predicate;
        detail::SetWait(h, {RoutineWait::Kind::Predicate, 0, [p] { return !p(); }});
    }
    void await_resume() const noexcept {}
};

}  // namespace engine
