#include "app/InputScriptPlayer.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

using engine::Vec2;

InputScriptPlayer::InputScriptPlayer(std::vector<InputEvent> events, engine::InputSystem& input,
                                     engine::ui::EventSystem& ui)
    : events_(std::move(events)), input_(input), ui_(ui) {
    // Parse already sorts; a hand-built list may not be.
    std::stable_sort(events_.begin(), events_.end(),
                     [](const InputEvent& a, const InputEvent& b) { return a.time < b.time; });
}

Vec2 InputScriptPlayer::CanvasToScreen(Vec2 canvas) {
    using engine::Screen;
    return canvas * engine::ui::Canvas::ScaleFor(Screen::width(), Screen::height());
}

bool InputScriptPlayer::Advance(double now) {
    // The moving swipe first, so one that starts this call gets its down frame alone.
    if (swipe_) moveSwipe(now);
    bool ok = true;
    while (next_ < events_.size() && events_[next_].time <= now) ok &= play(events_[next_++], now);
    return ok;
}

namespace {

std::string Describe(const InputEvent& e) {
    switch (e.kind) {
        case InputEvent::Kind::KeyDown:
            return "key down " + e.name;
        case InputEvent::Kind::KeyUp:
            return "key up " + e.name;
        case InputEvent::Kind::TapName:
            return "tap " + e.name;
        case InputEvent::Kind::TapPoint:
            return "tap at a point";
        case InputEvent::Kind::Swipe:
            return "swipe";
    }
    return "event";
}

}  // namespace

bool InputScriptPlayer::play(const InputEvent& e, double now) {
    // Says when each line took effect, for whoever reads a scripted run's log.
    engine::Debug::Log("input: line " + std::to_string(e.line) + ": " + Describe(e));
    switch (e.kind) {
        case InputEvent::Kind::KeyDown:
            input_.KeyDown(e.name);
            return true;
        case InputEvent::Kind::KeyUp:
            input_.KeyUp(e.name);
            return true;
        case InputEvent::Kind::TapName:
            if (ui_.TapByName(e.name)) return true;
            failures_.push_back("line " + std::to_string(e.line) + ": no active widget named " +
                                e.name);
            engine::Debug::LogWarning("input: " + failures_.back());
            return false;
        case InputEvent::Kind::TapPoint:
            if (swipe_) liftSwipe();
            tapAt(e.from);
            return true;
        case InputEvent::Kind::Swipe:
            if (swipe_) liftSwipe();
            pointerDown(e.from);
            // Even an instant swipe lifts on a later call, as a finger would: the UI
            // and the touch list see it down for at least a frame.
            swipe_ = MovingSwipe{&e, now};
            return true;
    }
    return true;
}

void InputScriptPlayer::moveSwipe(double now) {
    const InputEvent& e = *swipe_->event;
    double t = e.duration > 0 ? (now - swipe_->start) / e.duration : 1.0;
    if (t >= 1) {
        liftSwipe();
        return;
    }
    pointerMove(e.from + (e.to - e.from) * static_cast<float>(t));
}

void InputScriptPlayer::liftSwipe() {
    const InputEvent& e = *swipe_->event;
    ui_.PointerMove(CanvasToScreen(e.to));  // the UI drags to the end; the touch's up carries it
    pointerUp(e.to);
    swipe_.reset();
}

void InputScriptPlayer::tapAt(Vec2 canvas) {
    pointerDown(canvas);
    pointerUp(canvas);
}

void InputScriptPlayer::pointerDown(Vec2 canvas) {
    Vec2 p = CanvasToScreen(canvas);
    ui_.PointerDown(p);
    input_.PointerDown(kTouchId, p.x, p.y);
}

void InputScriptPlayer::pointerMove(Vec2 canvas) {
    Vec2 p = CanvasToScreen(canvas);
    ui_.PointerMove(p);
    input_.PointerMove(kTouchId, p.x, p.y);
}

void InputScriptPlayer::pointerUp(Vec2 canvas) {
    Vec2 p = CanvasToScreen(canvas);
    ui_.PointerUp(p);
    input_.PointerUp(kTouchId, p.x, p.y);
}
