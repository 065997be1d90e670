/*
 * Turns touches into carousel movement. follow tracks one finger and takes the motion from
 * Dragging to Coasting, and Update runs the coast and the snap that ends in Idle with
 * AnimationComplete. The scroll position lives in Menu, while velocity_ and target_ carry the
 * motion between frames. Touches are handled first, so a lift and the first coasting step fall in
 * the same frame.
 */
#include "game/menus/SwipeHandler.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/EventSystem.h"
#include "game/menus/Menu.h"

void SwipeHandler::Awake() {
    if (!menu) menu = GetComponent<Menu>();
}

bool SwipeHandler::swipeInProgress() const {
    // The lift frame is checked separately because motion_ has left Dragging by then.
    return motion_ == Motion::Dragging || liftFrame_ == engine::Time::frameCount();
}

void SwipeHandler::GoTo(int card) {
    if (!menu) return;
    target_ = menu->PositionOf(card);
    motion_ = Motion::Snapping;
}

void SwipeHandler::OnDisable() {
    tracking_ = false;
    // Hidden mid-swipe: settle at once, so the carousel comes back on a card.
    if (menu && motion_ != Motion::Idle) {
        // A snap already has its target, perhaps a card chosen through GoTo, so it is kept.
        if (motion_ != Motion::Snapping)
            target_ = menu->PositionOf(menu->GetClosestMenuItemIndex());
        menu->UpdateCurrentMenuPosition(target_);
        menu->AnimationComplete();
    }
    motion_ = Motion::Idle;
}

void SwipeHandler::snapToClosest() {
    target_ = menu->PositionOf(menu->GetClosestMenuItemIndex());
    motion_ = Motion::Snapping;
}

void SwipeHandler::Update() {
    if (!menu) return;
    float dt = engine::Time::unscaledDeltaTime();
    engine::InputSystem* input = engine::Input::system();
    if (input) follow(dt);
    float spacing = menu->distanceBetweenMenus;
    if (motion_ == Motion::Coasting) {
        menu->Constant(velocity_ * dt);
        // The exponential makes the slowdown independent of frame rate: with friction 5, about 61%
        // of the speed is left after 0.1 s, however many frames that took.
        velocity_ *= std::exp(-friction * dt);
        float pos = menu->_currentMenuPosition;
        bool atEnd = pos <= 0 || pos >= menu->_maxMenuPosition;
        if (std::fabs(velocity_) < settleSpeed * spacing || atEnd) snapToClosest();
    }
    if (motion_ == Motion::Snapping) {
        float pos = menu->_currentMenuPosition;
        // Each frame covers a share of what remains, about 18% at snapRate 12 and 60 frames a
        // second. That alone never quite arrives, hence the jump to target_ once close.
        float next = pos + (target_ - pos) * (1 - std::exp(-snapRate * dt));
        if (std::fabs(target_ - next) < 0.002f * spacing) {
            menu->UpdateCurrentMenuPosition(target_);
            motion_ = Motion::Idle;
            menu->AnimationComplete();
        } else {
            menu->UpdateCurrentMenuPosition(next);
        }
    }
}

void SwipeHandler::follow(float dt) {
    const auto& touches = engine::Input::system()->touches();
    if (!tracking_) {
        for (const engine::Touch& t : touches) {
            if (t.phase != engine::TouchPhase::Began) continue;
            // A finger that goes down on a button is the button's.
            auto* ui = world().GetSystem<engine::ui::EventSystem>();
            // The finger stays ignored until it is lifted, since only a touch in its Began phase
            // is picked up.
            if (ui && ui->RaycastTopmost(t.position).target) return;
            tracking_ = true;
            finger_ = t.fingerId;
            start_ = t.position;
            return;
        }
        return;
    }
    const engine::Touch* touch = nullptr;
    for (const engine::Touch& t : touches)
        if (t.fingerId == finger_) touch = &t;
    if (!touch || touch->phase == engine::TouchPhase::Canceled) {
        tracking_ = false;
        if (motion_ == Motion::Dragging) snapToClosest();
        return;
    }
    // Until the threshold is passed, a coast or snap already running goes on under the finger.
    if (motion_ != Motion::Dragging && std::fabs(touch->position.x - start_.x) >= dragThreshold) {
        motion_ = Motion::Dragging;
        velocity_ = 0;
    }
    if (motion_ == Motion::Dragging) {
        // The cards follow the finger: a finger moving left brings the next cards in.
        float amount = -touch->deltaPosition.x / pixelsPerCard * menu->distanceBetweenMenus;
        // With pixelsPerCard at 240, a finger moving 120 pixels left scrolls forward by half a
        // card spacing.
        menu->Constant(amount);
        // Averaging with the previous value evens out single frames: from 0, a steady 1000 units a
        // second reads 500, 750, then 875.
        if (dt > 0) velocity_ = velocity_ * 0.5f + (amount / dt) * 0.5f;
    }
    if (touch->phase == engine::TouchPhase::Ended) {
        tracking_ = false;
        if (motion_ == Motion::Dragging) {
            motion_ = Motion::Coasting;
            liftFrame_ = engine::Time::frameCount();
        }
    }
}
