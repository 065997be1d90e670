#pragma once
// The part of the cached catalogue the animated-advert loader reads. The catalogue code
// fills and persists it; fields keep their declaration order.
#include <cstdint>
#include <string>
#include <vector>

namespace promo {

enum class IASAdSize : int { Square = 1, Tall = 2 };

struct AdData {
    int adUniqueId = 0;
    char16_t slotChar = 0;
    std::string fileName;
    bool hasAnimatedImage = false;
    bool isTextureFileCached = false;
    bool isTextureReady = false;
    bool isInstalled = false;
    bool isSelf = false;
    bool isActive = false;
    bool isDownloading = false;
    int64_t lastUpdated = 0;
    int64_t newUpdateTime = 0;
    std::string imgUrl;
    std::string adUrl;
    std::string packageName;
    int adTextureId = -1;
};

struct AdSlotData {
    int slotInt = -1;
    std::vector<AdData> advert;
    int lastSlotId = 0;
    int lastBackscreenId = 0;
};

struct AdJsonFileData {
    std::vector<AdSlotData> slotInts;
};

}  // namespace promo
