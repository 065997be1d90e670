/*
 * Feeds touches to a swipe recognizer and turns left and right swipes into the paging callbacks.
 * Update notes whether a touch began on UI before feeding the recognizer, because the callback
 * reads that flag.
 */
#include "game/menus/SwipePager.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/EventSystem.h"

void SwipePager::OnEnable() {
    recognizer_ = {};
    recognizer_.eightDirections = false;
    recognizer_.SetCallback([this](engine::SwipeDirection d) {
        if (startedOnUi_) return;
        if (d == engine::SwipeDirection::Left && onNext) onNext();
        if (d == engine::SwipeDirection::Right && onPrevious) onPrevious();
    });
}

void SwipePager::Update() {
    engine::InputSystem* input = engine::Input::system();
    if (!input) return;
    const auto& touches = input->touches();
    // A second finger landing during a swipe does not change where that swipe counts as started.
    for (const engine::Touch& t : touches)
        if (t.phase == engine::TouchPhase::Began && !recognizer_.swipeInProgress()) {
            auto* ui = world().GetSystem<engine::ui::EventSystem>();
            auto hit = ui ? ui->RaycastTopmost(t.position) : engine::ui::UiHit{};
            startedOnUi_ = hit.target != nullptr;
        }
    recognizer_.Feed(touches);
}
