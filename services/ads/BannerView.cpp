/*
 * Loads a banner and keeps its on-screen strip in step with its state. Loading, showing, hiding
 * and moving all end in one drawing step, which creates the strip when first needed, places it and
 * reports the impression. Answers arrive later through callbacks that hold only weak references
 * and compare a generation number, so those of a replaced load or a destroyed view are dropped.
 * State changes happen on the main thread, while the app's events fire from the worker callbacks.
 */
#include "services/ads/BannerView.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/MainThread.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/ads/AdLoad.h"
#include "services/ads/MobileAdsRuntime.h"
#include "services/ads/OverlayWidgets.h"
#include "services/native/DisplayInfo.h"

namespace services::ads {
namespace {
int Density() {
    return DisplayInfo::Current().densityDpi;
}
}  // namespace

BannerView::BannerView(std::string adUnitId, AdSize size)
    : adUnitId_(std::move(adUnitId)), size_(size) {}

// The strip is touched only on the main thread; when the last reference goes away on another
// thread, the destructor returns early.
BannerView::~BannerView() {
    // A view the app let go of without destroying it leaves the screen with it.
    if (!engine::MainThread::IsMainThread()) return;
    if (engine::GameObject* strip = strip_.get()) engine::Destroy(strip);
}

std::shared_ptr<BannerView> BannerView::Create(std::string adUnitId, AdSize size,
                                               AdPosition position) {
    // The private constructor rules out make_shared. Shared ownership is required, because loading
    // and drawing take weak references to the view itself.
    std::shared_ptr<BannerView> view(new BannerView(std::move(adUnitId), size));
    view->position_ = position;
    return view;
}

std::shared_ptr<BannerView> BannerView::Create(std::string adUnitId, AdSize size, int x, int y) {
    std::shared_ptr<BannerView> view(new BannerView(std::move(adUnitId), size));
    view->x_ = x;
    view->y_ = y;
    return view;
}

float BannerView::GetWidthInPixels() const {
    return static_cast<float>(size_.WidthInPixels(engine::Screen::width(), Density()));
}

float BannerView::GetHeightInPixels() const {
    return static_cast<float>(
        size_.HeightInPixels(engine::Screen::width(), engine::Screen::height(), Density()));
}

// A named position is worked out from the current screen size on each call. On a 1080-pixel screen
// a 960-pixel banner leaves 120 free: left gives 0, centre 60, right 120.
int BannerView::X() const {
    if (!position_) return x_;
    int free = engine::Screen::width() - static_cast<int>(GetWidthInPixels());
    switch (*position_) {
        case AdPosition::TopLeft:
        case AdPosition::BottomLeft:
            return 0;
        case AdPosition::TopRight:
        case AdPosition::BottomRight:
            return free;
        default:
            return free / 2;
    }
}

int BannerView::Y() const {
    if (!position_) return y_;
    int free = engine::Screen::height() - static_cast<int>(GetHeightInPixels());
    switch (*position_) {
        case AdPosition::Top:
        case AdPosition::TopLeft:
        case AdPosition::TopRight:
            return 0;
        case AdPosition::Center:
            return free / 2;
        // Covers the three bottom positions.
        default:
            return free;
    }
}

void BannerView::LoadAd(const AdRequest& request) {
    if (destroyed_) return;
    // Each load takes a new number, and its callbacks act only while that number is still current.
    int generation = ++generation_;
    // A weak reference lets the app release the view while a load is pending; the callbacks then
    // do nothing.
    std::weak_ptr<BannerView> weak = weak_from_this();
    ScheduleLoad(
        "banner", adUnitId_, request,
        [weak, generation](const LoadOutcome& o) {
            auto self = weak.lock();
            // A later load (or a destroy) replaced this one.
            if (!self || self->destroyed_ || generation != self->generation_) return;
            if (o.error) {
                // A failed load leaves `loaded_` alone, so a banner from an earlier load stays on
                // screen. An error without a response keeps the previous response too.
                if (const ResponseInfo* r = o.error->GetResponseInfo()) self->response_ = *r;
                return;
            }
            // These fields are set before drawing because drawing reads them. Clearing the
            // impression flag lets the new advert report its own impression, which waits for Show
            // if the banner is hidden.
            self->response_ = o.response;
            self->loaded_ = true;
            self->impressionSent_ = false;
            self->valueMicros_ = o.behaviour.valueMicros;
            self->Draw();
        },
        [weak, generation](const LoadOutcome& o) {
            auto self = weak.lock();
            if (!self || self->destroyed_ || generation != self->generation_) return;
            if (o.error) {
                if (self->OnBannerAdLoadFailed) self->OnBannerAdLoadFailed(*o.error);
            } else if (self->OnBannerAdLoaded) {
                self->OnBannerAdLoaded();
            }
        });
}

void BannerView::Show() {
    hidden_ = false;
    Draw();
}

void BannerView::Hide() {
    hidden_ = true;
    Draw();
}

void BannerView::Destroy() {
    destroyed_ = true;
    // Makes the answers of pending loads stale. Destroying is final: later loads return at once
    // and drawing finds nothing to show.
    ++generation_;
    if (engine::GameObject* strip = strip_.get()) engine::Destroy(strip);
    strip_ = nullptr;
}

void BannerView::SetPosition(AdPosition position) {
    position_ = position;
    Draw();
}

void BannerView::SetPosition(int x, int y) {
    // Clearing the named position is what makes the stored coordinates take effect.
    position_.reset();
    x_ = x;
    y_ = y;
    Draw();
}

// Can be called after any state change, since it brings the strip in line with the current fields.
// An existing strip is deactivated rather than destroyed, so showing it again reuses it.
void BannerView::Draw() {
    if (!IsShowing()) {
        if (strip_) strip_->SetActive(false);
        return;
    }
    if (!strip_) {
        engine::Transform* overlay = MobileAdsRuntime::Get().Overlay();
        // Returning here leaves the impression unsent, so a later draw can try again.
        if (!overlay) return;
        engine::GameObject* strip =
            widgets::Box(*overlay, kObjectName, {0, 0}, {1, 1}, {0.98f, 0.98f, 0.92f, 1});
        // A banner is only a strip: taps on it do not reach the advert.
        strip->GetComponent<engine::ui::Image>()->raycastTarget = false;
        auto* label = widgets::Label(strip->transform(), "TestBannerAdText",
                                     "Test Ad  " + adUnitId_, {0.5f, 0.5f}, {1, 1}, 18);
        label->color = {0.15f, 0.15f, 0.2f, 1};
        label->GetComponent<engine::ui::RectTransform>()->Stretch();
        strip_ = strip;
    }
    // Pixels from the top-left corner into canvas units from the canvas's top-left corner.
    float scale = engine::ui::Canvas::ScaleFor(engine::Screen::width(), engine::Screen::height());
    auto* rt = strip_->GetComponent<engine::ui::RectTransform>();
    // The y value is negated because canvas units grow upwards while screen pixels are counted
    // downwards. With a scale of 2, a y of 1800 becomes -900.
    rt->anchoredPosition = {X() / scale, -Y() / scale};
    rt->sizeDelta = {GetWidthInPixels() / scale, GetHeightInPixels() / scale};
    // The text size follows the strip at 40 % of its height, never below 10: a height of 100 units
    // gives 40.
    if (auto* text = strip_->transform().Find("TestBannerAdText"))
        if (auto* label = text->gameObject().GetComponent<engine::ui::Text>())
            label->fontSize = std::max(10, static_cast<int>(rt->sizeDelta.y * 0.4f));
    strip_->SetActive(true);
    // Redraws after a move or a Show do not count again; only a newly loaded advert resets the
    // flag.
    if (!impressionSent_) {
        impressionSent_ = true;
        AdValue value{AdValue::PrecisionType::Precise, valueMicros_, "USD"};
        std::weak_ptr<BannerView> weak = weak_from_this();
        // Both events go out from the worker callback, the impression before the payment. The
        // generation is not compared, so an advert that was drawn still reports after a newer load
        // has begun.
        MobileAdsRuntime::Get().Schedule(0, {}, [weak, value] {
            auto self = weak.lock();
            if (!self || self->destroyed_) return;
            if (self->OnAdImpressionRecorded) self->OnAdImpressionRecorded();
            if (self->OnAdPaid) self->OnAdPaid(value);
        });
    }
}

}  // namespace services::ads
