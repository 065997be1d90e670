#pragma once
// Turns one finger's track into a swipe code, reported once when the finger
// lifts: a direction when it travelled at least `minSwipeDistance` pixels from
// where it went down, else a plain touch. Only the first finger down is
// followed; a cancelled touch reports nothing.
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/SwipeDirection.h"
#include "engine/input/Touch.h"

namespace engine {

class SwipeRecognizer {
public:
    using Callback = std::function<void(SwipeDirection)>;

    // About a third of an inch on a phone screen: short enough for a flick, long
    // enough that a tap with a shaky finger stays a tap.
    float minSwipeDistance = 50;
    // Eight 45° sectors, or only up, down, left and right.
    bool eightDirections = true;

    // The one listener; setting another replaces it.
    void SetCallback(Callback callback) { callback_ = std::move(callback); }
    // This frame's touches (Input's touch list).
    void Feed(const std::vector<Touch>& touches);
    // The followed finger has already travelled far enough to become a swipe.
    bool swipeInProgress() const { return tracking_ && travelled_; }

    // The code for a finger that moved by `delta` (screen pixels, y up).
    static SwipeDirection Classify(Vec2 delta, float minDistance, bool eightDirections);

private:
    void report(SwipeDirection direction);

    Callback callback_;
    bool tracking_ = false;
    bool travelled_ = false;
    int fingerId_ = 0;
    Vec2 start_;
};

}  // namespace engine
