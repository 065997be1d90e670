/*
 * Defines the preset banner sizes and converts sizes from dp to screen pixels. Fixed sizes scale
 * directly with density, while smart and adaptive banners derive their height from the screen,
 * which is why their stored height is 0.
 */
#include "services/ads/AdSize.h"

#include <algorithm>
#include <cmath>

namespace services::ads {

const AdSize AdSize::Banner{320, 50};
const AdSize AdSize::MediumRectangle{300, 250};
const AdSize AdSize::IABBanner{468, 60};
const AdSize AdSize::Leaderboard{728, 90};
const AdSize AdSize::SmartBanner{FullWidth, 0, Type::SmartBanner};

namespace {
// At 160 dpi one dp is one pixel; 50 dp at 420 dpi is 131.25, rounded to 131. Densities below 1
// count as 1, which also keeps the reverse conversion from dividing by zero.
int DpToPx(double dp, int densityDpi) {
    return static_cast<int>(std::lround(dp * std::max(densityDpi, 1) / 160.0));
}
double PxToDp(int px, int densityDpi) {
    return px * 160.0 / std::max(densityDpi, 1);
}
}  // namespace

AdSize AdSize::GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(int width) {
    return AdSize(width, 0, Type::AnchoredAdaptive);
}

// A fixed width is capped at the screen: 320 dp at 480 dpi is 960 pixels, but 720 on a 720-pixel
// screen.
int AdSize::WidthInPixels(int screenWidthPx, int densityDpi) const {
    if (width_ == FullWidth) return screenWidthPx;
    return std::min(DpToPx(width_, densityDpi), screenWidthPx);
}

int AdSize::HeightInPixels(int screenWidthPx, int screenHeightPx, int densityDpi) const {
    double screenHeightDp = PxToDp(screenHeightPx, densityDpi);
    switch (type_) {
        case Type::Standard:
            return DpToPx(height_, densityDpi);
        case Type::SmartBanner:
            // The legacy smart banner: 32 dp on short screens, 50 on phones, 90 on tablets.
            return DpToPx(screenHeightDp <= 400 ? 32 : (screenHeightDp <= 720 ? 50 : 90),
                          densityDpi);
        case Type::AnchoredAdaptive: {
            // Grows with the width, between 50 dp and 90 dp, never above 15 % of the screen.
            double widthDp = PxToDp(WidthInPixels(screenWidthPx, densityDpi), densityDpi);
            // The 50 dp floor wins over the 15 % share, which also keeps the clamp's bounds in
            // order. A 400 dp high screen gives a cap of 60, a 300 dp one gives 50 rather than 45.
            double cap = std::max(50.0, std::min(90.0, screenHeightDp * 0.15));
            // Scales from 50 dp of height at 320 dp of width: 360 dp gives 56.25, rounded to 56
            // before the cap applies.
            return DpToPx(std::clamp(std::round(widthDp * 50.0 / 320.0), 50.0, cap), densityDpi);
        }
    }
    return 0;
}

std::string AdSize::ToString() const {
    switch (type_) {
        case Type::SmartBanner:
            return "SmartBanner";
        case Type::AnchoredAdaptive:
            return "AnchoredAdaptive(" + std::to_string(width_) + ")";
        case Type::Standard:
            break;
    }
    return std::to_string(width_) + "x" + std::to_string(height_);
}

}  // namespace services::ads
