#pragma once
// A banner advert: a strip of the given size at a named position or at x and y
// (screen pixels from the top-left corner). It is drawn once it has loaded,
// unless hidden. Set the events before LoadAd; the SDK calls them on its own
// thread.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Ref.h"
#include "services/ads/AdError.h"
#include "services/ads/AdPosition.h"
#include "services/ads/AdRequest.h"
#include "services/ads/AdSize.h"
#include "services/ads/AdValue.h"
#include "services/ads/ResponseInfo.h"

namespace engine {
class GameObject;
}

namespace services::ads {

class BannerView : public std::enable_shared_from_this<BannerView> {
public:
    static constexpr const char* kObjectName = "TestBannerAd";

    static std::shared_ptr<BannerView> Create(std::string adUnitId, AdSize size,
                                              AdPosition position);
    static std::shared_ptr<BannerView> Create(std::string adUnitId, AdSize size, int x, int y);
    ~BannerView();
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    std::function<void()> OnBannerAdLoaded;
    std::function<void(const LoadAdError&)> OnBannerAdLoadFailed;
    std::function<void()> OnAdImpressionRecorded;
    std::function<void(const AdValue&)> OnAdPaid;

    // Call these on the main thread.
    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    void Destroy();
    void SetPosition(AdPosition position);
    void SetPosition(int x, int y);

    const std::string& GetAdUnitID() const { return adUnitId_; }
    const AdSize& GetAdSize() const { return size_; }
    // None before the first answer.
    const ResponseInfo* GetResponseInfo() const { return response_ ? &*response_ : nullptr; }
    float GetWidthInPixels() const;
    float GetHeightInPixels() const;
    bool IsLoaded() const { return loaded_; }
    bool IsHidden() const { return hidden_; }
    bool IsDestroyed() const { return destroyed_; }
    // On screen: loaded, not hidden, not destroyed.
    bool IsShowing() const { return loaded_ && !hidden_ && !destroyed_; }
    // Where it sits, in screen pixels from the top-left corner.
    int X() const;
    int Y() const;

private:
    BannerView(std::string adUnitId, AdSize size);
    void Draw();

    std::string adUnitId_;
    AdSize size_;
    std::optional<AdPosition> position_;
    int x_ = 0, y_ = 0;
    bool loaded_ = false;
    bool hidden_ = false;
    bool destroyed_ = false;
    bool impressionSent_ = false;
    std::int64_t valueMicros_ = 0;
    int generation_ = 0;
    std::optional<ResponseInfo> response_;
    engine::Ref<engine::GameObject> strip_;
};

}  // namespace services::ads
