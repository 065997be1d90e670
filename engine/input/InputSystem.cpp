/*
 * Turns raw key, mouse and pointer events into input state that stays steady for a whole frame.
 * The feeding methods only append to pending_; BeginFrame then clears the last frame's edges,
 * applies the queue in order and updates the axes, and the getters read the result. A pointer
 * event that would hide a touch phase goes back into the queue for the next frame. Losing focus
 * queues releases for whatever would still be held, so they take the same path as real ones.
 * Buttons and key axes are worked out from the key and mouse state.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Time.h"

namespace engine {
namespace {

float MoveToward(float from, float to, float maxStep) {
    if (std::abs(to - from) <= maxStep) return to;
    return from + (to > from ? maxStep : -maxStep);
}

bool ValidButton(int button) {
    return button >= 0 && button < InputSystem::kMouseButtons;
}

}  // namespace

InputSystem::InputSystem(World& world) : world_(world) {
    for (auto& axis : AxisDefinition::Defaults()) DefineAxis(std::move(axis));
    for (auto& button : ButtonDefinition::Defaults()) DefineButton(std::move(button));
}

void InputSystem::DefineAxis(AxisDefinition axis) {
    // The name is copied first because the assignment evaluates its right side first, which would
    // leave axis.name moved from. Defining an existing name replaces its whole state.
    std::string name = axis.name;
    axes_[name] = AxisState{std::move(axis)};
}

void InputSystem::DefineButton(ButtonDefinition button) {
    // Dropping any button of the same name first keeps names unique, so findButton cannot return
    // an outdated definition.
    buttons_.erase(std::remove_if(buttons_.begin(), buttons_.end(),
                                  [&](const auto& b) { return b.name == button.name; }),
                   buttons_.end());
    buttons_.push_back(std::move(button));
}

// ---------------------------------------------------------------- feeding

void InputSystem::KeyDown(std::string_view name) {
    pending_.push_back(KeyEvent{std::string(name), true});
}

void InputSystem::KeyUp(std::string_view name) {
    pending_.push_back(KeyEvent{std::string(name), false});
}

void InputSystem::PointerDown(int id, float x, float y) {
    pending_.push_back(PointerChange{id, PointerEvent::Down, {x, y}});
}

void InputSystem::PointerMove(int id, float x, float y) {
    pending_.push_back(PointerChange{id, PointerEvent::Move, {x, y}});
}

void InputSystem::PointerUp(int id, float x, float y) {
    pending_.push_back(PointerChange{id, PointerEvent::Up, {x, y}});
}

void InputSystem::PointerCancel(int id) {
    pending_.push_back(PointerChange{id, PointerEvent::Cancel, {}});
}

void InputSystem::MouseMove(float x, float y) {
    // This is the position as fed, which runs ahead of mousePosition_ until BeginFrame applies the
    // queue. A simulated touch starts and ends at this point.
    feedMousePosition_ = {x, y};
    pending_.push_back(MouseMoveEvent{{x, y}});
    if (feedMouseTouching_) PointerMove(0, x, y);
}

void InputSystem::MouseButtonDown(int button) {
    if (!ValidButton(button)) return;
    pending_.push_back(MouseButtonEvent{button, true});
    // The left button also acts as finger 0 when simulation is on; the flag stops a repeated
    // button down from queuing a second PointerDown.
    if (button == 0 && simulateTouchWithMouse && !feedMouseTouching_) {
        feedMouseTouching_ = true;
        PointerDown(0, feedMousePosition_.x, feedMousePosition_.y);
    }
}

void InputSystem::MouseButtonUp(int button) {
    if (!ValidButton(button)) return;
    pending_.push_back(MouseButtonEvent{button, false});
    // Tests the flag rather than simulateTouchWithMouse, so a touch begun by the mouse still ends
    // if simulation is switched off during the press.
    if (button == 0 && feedMouseTouching_) {
        feedMouseTouching_ = false;
        PointerUp(0, feedMousePosition_.x, feedMousePosition_.y);
    }
}

void InputSystem::SetDeviceAcceleration(std::optional<Vec3> acceleration) {
    deviceAcceleration_ = acceleration;
}

void InputSystem::SetFocus(bool hasFocus) {
    if (hasFocus == hasFocus_) return;
    hasFocus_ = hasFocus;
    // Keys released while another window had focus never reach us: let go of them now.
    if (!hasFocus) releaseEverything();
    // The world is told at once, but the releases queued above show in the getters only after the
    // next BeginFrame.
    world_.SendFocus(hasFocus);
}

void InputSystem::SetMinimised(bool minimised) {
    // Only a change is passed on, so a repeated report does not send a second pause or resume.
    if (minimised == minimised_) return;
    minimised_ = minimised;
    world_.SendPause(minimised);
}

void InputSystem::ReportLowMemory() {
    world_.SendLowMemory();
}

// Works out what will be held once the queue has been applied, then queues a release for each of
// those. Looking at the current state alone would miss a press that is still pending.
void InputSystem::releaseEverything() {
    std::set<std::string, std::less<>> keys = held_;
    bool buttons[kMouseButtons];
    std::copy(std::begin(mouseHeld_), std::end(mouseHeld_), buttons);
    std::set<int> fingers;
    for (const Touch& t : touches_)
        if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled)
            fingers.insert(t.fingerId);
    // With "a" held and the queue holding "w" down and "a" up, only "w" is left to release.
    for (const Event& e : pending_) {
        if (auto* k = std::get_if<KeyEvent>(&e)) {
            if (k->down)
                keys.insert(k->name);
            else
                keys.erase(k->name);
        } else if (auto* b = std::get_if<MouseButtonEvent>(&e)) {
            buttons[b->button] = b->down;
        } else if (auto* p = std::get_if<PointerChange>(&e)) {
            if (p->kind == PointerEvent::Down)
                fingers.insert(p->id);
            else if (p->kind != PointerEvent::Move)
                fingers.erase(p->id);
        }
    }
    // The release calls append to pending_, so they must come after the loop that iterates over
    // it.
    for (const auto& key : keys) KeyUp(key);
    for (int b = 0; b < kMouseButtons; ++b)
        if (buttons[b]) MouseButtonUp(b);
    // With simulation on, a finger 0 pressed by the mouse already got its PointerUp from
    // MouseButtonUp(0) above, so it is not cancelled too.
    for (int id : fingers)
        if (id != 0 || !simulateTouchWithMouse) PointerCancel(id);
}

// ---------------------------------------------------------------- the frame

void InputSystem::BeginFrame() {
    // Edges last one frame, so they are cleared before any new event is applied.
    downThisFrame_.clear();
    upThisFrame_.clear();
    std::fill(std::begin(mouseDown_), std::end(mouseDown_), false);
    std::fill(std::begin(mouseUp_), std::end(mouseUp_), false);
    // Must run before the queue is applied: it removes touches that ended last frame, which frees
    // their finger ids for a new Down.
    advanceTouches();
    mouseFrameStart_ = mousePosition_;

    // A finger that goes down and up between two frames still shows a Began frame;
    // its later events wait for the next frame.
    std::vector<Event> later;
    // Once one event of a finger has to wait, its later ones wait too, which keeps their order.
    // Down, Up, Down fed together show as Began, Ended and Began over three frames.
    std::set<int> deferred;
    for (const Event& e : std::exchange(pending_, {})) {
        if (auto* p = std::get_if<PointerChange>(&e)) {
            if (deferred.count(p->id) || !applyPointer(*p)) {
                deferred.insert(p->id);
                later.push_back(e);
            }
            continue;
        }
        std::visit(
            [this](const auto& ev) {
                if constexpr (!std::is_same_v<std::decay_t<decltype(ev)>, PointerChange>) apply(ev);
            },
            e);
    }
    // Deferred events go to the front, so they are applied before anything fed afterwards.
    pending_.insert(pending_.begin(), later.begin(), later.end());
    mouseDelta_ = mousePosition_ - mouseFrameStart_;
    // Runs last because it needs this frame's held keys and mouse delta.
    updateAxes(Time::unscaledDeltaTime());
}

void InputSystem::apply(const KeyEvent& e) {
    if (e.down) {
        // insert reports false for a key already held, so auto-repeat gives no further down edge.
        // A key pressed and released within one batch appears in both edge sets, though GetKey
        // reads false.
        if (held_.insert(e.name).second) downThisFrame_.insert(e.name);
    } else if (held_.erase(e.name)) {
        upThisFrame_.insert(e.name);
    }
}

void InputSystem::apply(const MouseButtonEvent& e) {
    bool& held = mouseHeld_[e.button];
    // An event that repeats the current state makes no edge.
    if (held == e.down) return;
    held = e.down;
    (e.down ? mouseDown_ : mouseUp_)[e.button] = true;
}

void InputSystem::apply(const MouseMoveEvent& e) {
    mousePosition_ = e.position;
}

void InputSystem::advanceTouches() {
    touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                  [](const Touch& t) {
                                      return t.phase == TouchPhase::Ended ||
                                             t.phase == TouchPhase::Canceled;
                                  }),
                   touches_.end());
    // Surviving touches count as still until a Move arrives, and their delta starts again from
    // zero.
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    touchesBegunThisFrame_.clear();
}

// Returns false when the event must wait for the next frame. True means it is finished with, even
// if it was ignored because the finger is unknown or already ended.
bool InputSystem::applyPointer(const PointerChange& e) {
    auto it = std::find_if(touches_.begin(), touches_.end(),
                           [&](const Touch& t) { return t.fingerId == e.id; });
    Touch* touch = it == touches_.end() ? nullptr : &*it;
    bool finished =
        touch && (touch->phase == TouchPhase::Ended || touch->phase == TouchPhase::Canceled);
    switch (e.kind) {
        case PointerEvent::Down:
            if (finished) return false;  // the same finger again: next frame
            // A Down for a finger that is already touching is consumed without restarting the
            // touch.
            if (!touch) {
                touches_.push_back(Touch{e.id, e.position, {}, TouchPhase::Began});
                touchesBegunThisFrame_.insert(e.id);
            }
            return true;
        case PointerEvent::Move:
            if (!touch || finished) return true;
            // Moves within one frame add up: from x 10 to 12 and then 15, the delta is 5 and the
            // position 15.
            touch->deltaPosition = touch->deltaPosition + (e.position - touch->position);
            touch->position = e.position;
            // Began outranks Moved, so game code still sees the start of a touch that moves in its
            // first frame.
            if (touch->phase != TouchPhase::Began) touch->phase = TouchPhase::Moved;
            return true;
        case PointerEvent::Up:
        case PointerEvent::Cancel:
            if (!touch || finished) return true;
            // Ending the touch now would overwrite Began before anyone could read it.
            if (touchesBegunThisFrame_.count(e.id)) return false;
            // A cancel carries no real position, so the touch keeps its last one.
            if (e.kind == PointerEvent::Up) {
                touch->deltaPosition = touch->deltaPosition + (e.position - touch->position);
                touch->position = e.position;
            }
            touch->phase = e.kind == PointerEvent::Up ? TouchPhase::Ended : TouchPhase::Canceled;
            return true;
    }
    return true;
}

void InputSystem::updateAxes(float dt) {
    for (auto& [name, state] : axes_) {
        const AxisDefinition& def = state.definition;
        if (def.source != AxisDefinition::Source::Keys) {
            float delta =
                def.source == AxisDefinition::Source::MouseX ? mouseDelta_.x : mouseDelta_.y;
            // Mouse movement is already an amount per frame, so it is not multiplied by dt: 20
            // units at sensitivity 0.1 give 2.
            state.raw = state.value = delta * def.sensitivity;
            continue;
        }
        state.raw = rawKeyAxis(def);
        if (state.raw != 0) {
            // A negative product means the value and the pressed direction have opposite signs. At
            // 0.6 with left pressed, the value drops to 0 and, with sensitivity 3 and dt 0.1, ends
            // the frame at -0.3.
            if (def.snap && state.value * state.raw < 0) state.value = 0;
            state.value = MoveToward(state.value, state.raw, def.sensitivity * dt);
        } else {
            // With gravity 3 and dt 0.1, a released axis falls from 1 to 0.7 in one frame.
            state.value = MoveToward(state.value, 0, def.gravity * dt);
        }
    }
}

// Gives -1, 0 or 1. Two keys for the same direction count once, and opposite directions cancel to
// 0, which lets the axis fall back by gravity.
float InputSystem::rawKeyAxis(const AxisDefinition& axis) const {
    auto anyHeld = [this](const std::vector<std::string>& keys) {
        return std::any_of(keys.begin(), keys.end(), [this](const auto& k) { return GetKey(k); });
    };
    return (anyHeld(axis.positiveKeys) ? 1.f : 0.f) - (anyHeld(axis.negativeKeys) ? 1.f : 0.f);
}

// ---------------------------------------------------------------- reading

bool InputSystem::GetKey(std::string_view name) const {
    return held_.find(name) != held_.end();
}

bool InputSystem::GetKeyDown(std::string_view name) const {
    return downThisFrame_.find(name) != downThisFrame_.end();
}

bool InputSystem::GetKeyUp(std::string_view name) const {
    return upThisFrame_.find(name) != upThisFrame_.end();
}

// The pointer refers into buttons_, so it must not be kept across a DefineButton call.
const ButtonDefinition* InputSystem::findButton(std::string_view name) const {
    for (const auto& b : buttons_)
        if (b.name == name) return &b;
    return nullptr;
}

// One held key is enough, and a button with mouseButton0 set also follows the left mouse button:
// by default Fire1 reads true for either left ctrl or the mouse. An undefined name reads false.
bool InputSystem::GetButton(std::string_view name) const {
    const ButtonDefinition* b = findButton(name);
    if (!b) return false;
    return std::any_of(b->keys.begin(), b->keys.end(),
                       [this](const auto& k) { return GetKey(k); }) ||
           (b->mouseButton0 && GetMouseButton(0));
}

bool InputSystem::GetButtonDown(std::string_view name) const {
    const ButtonDefinition* b = findButton(name);
    if (!b) return false;
    return std::any_of(b->keys.begin(), b->keys.end(),
                       [this](const auto& k) { return GetKeyDown(k); }) ||
           (b->mouseButton0 && GetMouseButtonDown(0));
}

bool InputSystem::GetButtonUp(std::string_view name) const {
    const ButtonDefinition* b = findButton(name);
    if (!b) return false;
    return std::any_of(b->keys.begin(), b->keys.end(),
                       [this](const auto& k) { return GetKeyUp(k); }) ||
           (b->mouseButton0 && GetMouseButtonUp(0));
}

// An unknown name reads 0, the same as an axis at rest; HasAxis tells the two apart.
float InputSystem::GetAxis(std::string_view name) const {
    auto it = axes_.find(name);
    return it == axes_.end() ? 0.f : it->second.value;
}

float InputSystem::GetAxisRaw(std::string_view name) const {
    auto it = axes_.find(name);
    return it == axes_.end() ? 0.f : it->second.raw;
}

bool InputSystem::HasAxis(std::string_view name) const {
    return axes_.find(name) != axes_.end();
}

bool InputSystem::GetMouseButton(int button) const {
    // The range check must come first, since it keeps a bad index from reaching the array.
    return ValidButton(button) && mouseHeld_[button];
}

bool InputSystem::GetMouseButtonDown(int button) const {
    return ValidButton(button) && mouseDown_[button];
}

bool InputSystem::GetMouseButtonUp(int button) const {
    return ValidButton(button) && mouseUp_[button];
}

// Without a device reading, the smoothed movement axes stand in for tilt: holding "d" until the
// axis is full gives {1, 0, -1}.
Vec3 InputSystem::acceleration() const {
    if (deviceAcceleration_) return *deviceAcceleration_;
    return {GetAxis("Horizontal"), GetAxis("Vertical"), -1};
}

}  // namespace engine
