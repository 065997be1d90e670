#pragma once
// Plays parsed input events into the input system and the UI as a player's
// hands would. Taps and swipes at points go to both: the UI gets the pointer
// (screen pixels) and game code reading Input's touches sees finger kTouchId.
// A swipe holds that one pointer until it lifts; a tap or swipe due while one is
// still moving first lifts it at its end point.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "app/InputScript.h"
#include "engine/core/Math.h"

namespace engine {
class InputSystem;
namespace ui {
class EventSystem;
}
}  // namespace engine

class InputScriptPlayer {
public:
    static constexpr int kTouchId = 1;

    InputScriptPlayer(std::vector<InputEvent> events, engine::InputSystem& input,
                      engine::ui::EventSystem& ui);

    // Once a frame, before the world runs it: plays every event due by now.
    // Returns false when an event due this call failed (see failures()).
    bool Advance(double unscaledSecondsSinceLaunch);
    // Every event played and no swipe still moving.
    bool done() const { return next_ == events_.size() && !swipe_; }
    // "line N: no active widget named X", one entry per tap that found nothing.
    const std::vector<std::string>& failures() const { return failures_; }

    // Canvas units (1280 x 720 reference, bottom-left origin) to screen pixels now.
    static engine::Vec2 CanvasToScreen(engine::Vec2 canvas);

private:
    struct MovingSwipe {
        const InputEvent* event;
        double start;
    };
    bool play(const InputEvent& e, double now);
    void tapAt(engine::Vec2 canvas);
    void pointerDown(engine::Vec2 canvas);
    void pointerMove(engine::Vec2 canvas);
    void pointerUp(engine::Vec2 canvas);
    void moveSwipe(double now);
    void liftSwipe();

    std::vector<InputEvent> events_;
    engine::InputSystem& input_;
    engine::ui::EventSystem& ui_;
    std::size_t next_ = 0;
    std::optional<MovingSwipe> swipe_;
    std::vector<std::string> failures_;
};
