#pragma once
// The size a banner slot is preloaded at; NONE: the slot is not preloaded.
enum class BannerSizeType {
    NONE = 0,
    SMARTBANNER = 1,
    BANNER = 2,
    LEADERBOARD = 3,
    MEDIUMRECTANGLE = 4
};
