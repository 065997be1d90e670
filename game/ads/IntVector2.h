#pragma once
// A banner position in screen pixels from the top-left corner.
struct IntVector2 {
    int x = 0;
    int y = 0;
    bool operator==(const IntVector2&) const = default;
};
