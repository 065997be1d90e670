#pragma once
// A shown full-screen advert: a "Test Ad" page over the whole app with the
// format, the ad unit id and a close button ("TestAdClose"). Rewarded formats
// count down in real time and reward the player when the count ends; closing
// earlier gives no reward.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "services/ads/Reward.h"

namespace engine::ui {
class Text;
}

namespace services::ads {

class TestAdPage : public engine::Component {
public:
    struct Setup {
        std::string formatName;  // "Interstitial", "Rewarded", "Rewarded interstitial"
        std::string adUnitId;
        bool rewarded = false;
        double rewardSeconds = 0;
        Reward reward;
        std::function<void()> onRewardEarned;
        std::function<void()> onClosed;
    };

    static constexpr const char* kObjectName = "TestAdPage";
    static constexpr const char* kCloseButtonName = "TestAdClose";

    static TestAdPage* Create(engine::Transform& overlay, Setup setup);

    void Update() override;
    // The close button: the page goes and the app hears that the advert closed.
    void Close();

    bool rewardEarned() const { return rewardEarned_; }
    double rewardSecondsLeft() const { return secondsLeft_; }

private:
    void ShowCountdown();

    Setup setup_;
    double secondsLeft_ = 0;
    bool rewardEarned_ = false;
    bool closed_ = false;
    engine::Ref<engine::ui::Text> countdown_;
};

}  // namespace services::ads
