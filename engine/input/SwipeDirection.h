#pragma once
// The codes the swipe recogniser reports; the numbers are what listeners receive.

namespace engine {

enum class SwipeDirection {
    Up = 0,
    Down = 1,
    Left = 2,
    Right = 3,
    UpRight = 4,
    DownRight = 5,
    DownLeft = 6,
    UpLeft = 7,
    Touch = 8,  // the finger lifted without travelling far enough to be a swipe
};

}  // namespace engine
