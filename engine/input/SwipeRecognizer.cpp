/*
 * Follows one finger from its Began phase to its end and sorts the straight line between the two
 * points into a direction. Feed keeps the finger's id and start point between calls, so it has to
 * see every frame's touches; on Ended it passes Classify's answer to the callback.
 */
#include "engine/input/SwipeRecognizer.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kTurn = 6.28318530717959f;

// Sectors counted anticlockwise from "right".
constexpr SwipeDirection kEightSectors[8] = {
    SwipeDirection::Right,  SwipeDirection::UpRight,   SwipeDirection::Up,
    SwipeDirection::UpLeft, SwipeDirection::Left,      SwipeDirection::DownLeft,
    SwipeDirection::Down,   SwipeDirection::DownRight,
};
constexpr SwipeDirection kFourSectors[4] = {
    SwipeDirection::Right,
    SwipeDirection::Up,
    SwipeDirection::Left,
    SwipeDirection::Down,
};

}  // namespace

SwipeDirection SwipeRecognizer::Classify(Vec2 delta, float minDistance, bool eightDirections) {
    // The zero test matters when minDistance is 0: a finger that did not move has no direction.
    if (delta.length() < minDistance || delta.length() == 0) return SwipeDirection::Touch;
    float angle = std::atan2(delta.y, delta.x);  // -pi..pi, 0 = right, pi/2 = up
    int sectors = eightDirections ? 8 : 4;
    // Rounding centres each sector on its direction: with eight, 100° / 45° is 2.2, so sector 2,
    // Up.
    int sector = static_cast<int>(std::lround(angle / (kTurn / sectors)));
    // Angles below the x axis are negative, so the index wraps: -90° gives -2, which becomes 6,
    // Down.
    sector = ((sector % sectors) + sectors) % sectors;
    return eightDirections ? kEightSectors[sector] : kFourSectors[sector];
}

void SwipeRecognizer::Feed(const std::vector<Touch>& touches) {
    if (!tracking_) {
        auto began = std::find_if(touches.begin(), touches.end(),
                                  [](const Touch& t) { return t.phase == TouchPhase::Began; });
        if (began == touches.end()) return;
        tracking_ = true;
        travelled_ = false;
        fingerId_ = began->fingerId;
        start_ = began->position;
        return;
    }
    auto it = std::find_if(touches.begin(), touches.end(),
                           [&](const Touch& t) { return t.fingerId == fingerId_; });
    if (it == touches.end() || it->phase == TouchPhase::Canceled) {
        tracking_ = false;  // lost the finger (focus lost, or a frame was skipped)
        return;
    }
    Vec2 delta = it->position - start_;
    // Stays set if the finger comes back, so a swipe in progress can still end as Touch.
    if (delta.length() >= minSwipeDistance) travelled_ = true;
    if (it->phase == TouchPhase::Ended) {
        tracking_ = false;
        report(Classify(delta, minSwipeDistance, eightDirections));
    }
}

void SwipeRecognizer::report(SwipeDirection direction) {
    if (callback_) callback_(direction);
}

}  // namespace engine
