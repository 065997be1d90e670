#pragma once
// A banner's size in density-independent pixels (dp): the standard sizes, the
// legacy smart banner (full width, height by screen), the anchored adaptive
// banner of a given width, and custom sizes.
#include <string>

namespace services::ads {

class AdSize {
public:
    enum class Type { Standard, SmartBanner, AnchoredAdaptive };

    // As wide as the screen (the width of smart and adaptive banners).
    static constexpr int FullWidth = -1;

    static const AdSize Banner;           // 320 x 50
    static const AdSize MediumRectangle;  // 300 x 250
    static const AdSize IABBanner;        // 468 x 60
    static const AdSize Leaderboard;      // 728 x 90
    static const AdSize SmartBanner;      // full width

    AdSize(int width, int height) : AdSize(width, height, Type::Standard) {}

    // The anchored adaptive size for the current orientation: FullWidth or a width in dp.
    static AdSize GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(int width);

    int Width() const { return width_; }
    int Height() const { return height_; }
    Type AdType() const { return type_; }
    bool operator==(const AdSize&) const = default;

    // What the banner takes on this screen, in pixels.
    int WidthInPixels(int screenWidthPx, int densityDpi) const;
    int HeightInPixels(int screenWidthPx, int screenHeightPx, int densityDpi) const;
    std::string ToString() const;

private:
    AdSize(int width, int height, Type type) : width_(width), height_(height), type_(type) {}
    int width_;
    int height_;
    Type type_;
};

}  // namespace services::ads
