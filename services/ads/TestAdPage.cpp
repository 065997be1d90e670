/*
 * Builds the test advert page and runs it until it is closed. Create lays out the widgets and
 * takes over the setup, Update counts a rewarded page down frame by frame, and Close removes the
 * page and tells the owner. The flags rewardEarned_ and closed_ make each callback fire at most
 * once, and either one stops the countdown.
 */
#include "services/ads/TestAdPage.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "services/ads/OverlayWidgets.h"

namespace services::ads {
namespace {
std::string Amount(double amount) {
    std::ostringstream out;
    out << amount;
    return out.str();
}
}  // namespace

TestAdPage* TestAdPage::Create(engine::Transform& overlay, Setup setup) {
    engine::GameObject* page =
        widgets::FullScreenPanel(overlay, kObjectName, {0.93f, 0.94f, 0.96f, 1});
    auto* self = page->AddComponent<TestAdPage>();
    // A negative duration becomes 0, which earns the reward on the first Update rather than here.
    self->secondsLeft_ = setup.rewarded ? std::max(0.0, setup.rewardSeconds) : 0;
    engine::Transform& t = page->transform();
    widgets::Box(t, "TestAdBadge", {0, 0}, {180, 56}, {0.98f, 0.74f, 0.02f, 1});
    widgets::Label(t, "TestAdBadgeText", "Test Ad", {0, 1}, {180, 56}, 30)->color =
        engine::Color::black();
    auto* title = widgets::Label(t, "TestAdTitle", "Test Ad", {0.5f, 0.62f}, {900, 120}, 96);
    title->color = {0.10f, 0.12f, 0.18f, 1};
    auto* format = widgets::Label(t, "TestAdFormat", setup.formatName, {0.5f, 0.5f}, {900, 60}, 40);
    format->color = {0.25f, 0.28f, 0.35f, 1};
    auto* unit = widgets::Label(t, "TestAdUnitId", setup.adUnitId, {0.5f, 0.42f}, {1100, 50}, 30);
    unit->color = {0.25f, 0.28f, 0.35f, 1};
    if (setup.rewarded) {
        self->countdown_ = widgets::Label(t, "TestAdReward", "", {0.5f, 0.28f}, {900, 60}, 38);
        self->countdown_->color = {0.05f, 0.45f, 0.15f, 1};
    }
    // The listener holds a Ref and tests it before use, so a tap does not call Close on a page
    // that is gone.
    engine::Ref<TestAdPage> ref = self;
    widgets::Button(t, kCloseButtonName, "X", {1, 1}, {72, 72}, [ref] {
        if (ref) ref->Close();
    });
    // Moved only now because the labels above still read formatName and adUnitId; ShowCountdown
    // comes after it because it reads setup_.
    self->setup_ = std::move(setup);
    self->ShowCountdown();
    return self;
}

void TestAdPage::ShowCountdown() {
    if (!countdown_) return;
    if (rewardEarned_)
        countdown_->text =
            "Reward earned: " + Amount(setup_.reward.Amount) + " " + setup_.reward.Type;
    else
        countdown_->text =
            "Reward in " + std::to_string(static_cast<int>(std::ceil(secondsLeft_))) + " s";
}

void TestAdPage::Update() {
    if (!setup_.rewarded || rewardEarned_ || closed_) return;
    secondsLeft_ -= engine::Time::unscaledDeltaTime();
    if (secondsLeft_ <= 0) {
        secondsLeft_ = 0;
        // Set before the callback, so code called from there already sees rewardEarned() as true.
        rewardEarned_ = true;
        if (setup_.onRewardEarned) setup_.onRewardEarned();
    }
    ShowCountdown();
}

void TestAdPage::Close() {
    if (closed_) return;
    // Set first, so a second tap or an onClosed that calls Close again does nothing.
    closed_ = true;
    // Taken out of the component before Destroy, so the call below does not depend on setup_ still
    // existing.
    auto onClosed = std::move(setup_.onClosed);
    engine::Destroy(&gameObject());
    if (onClosed) onClosed();
}

}  // namespace services::ads
