#pragma once
// Where a banner sits on the screen when it is not placed at x and y.
namespace services::ads {

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

// The position's name as logs print it ("TopLeft").
const char* AdPositionName(AdPosition position);

}  // namespace services::ads
