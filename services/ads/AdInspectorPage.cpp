/*
 * Builds a full-screen page over the given overlay that lists adapter states and recent ad
 * requests, read from the SDK runtime. The text is composed once during creation, so later
 * requests or adapter changes do not appear on an open page. The page is found again by its object
 * name, which creation and the open check share.
 */
#include "services/ads/AdInspectorPage.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "services/ads/AdNetworkConfig.h"
#include "services/ads/MobileAds.h"
#include "services/ads/OverlayWidgets.h"

namespace services::ads {

AdInspectorPage* AdInspectorPage::Create(engine::Transform& overlay) {
    engine::GameObject* page =
        widgets::FullScreenPanel(overlay, kObjectName, {0.10f, 0.12f, 0.16f, 0.97f});
    auto* self = page->AddComponent<AdInspectorPage>();
    engine::Transform& t = page->transform();
    widgets::Label(t, "AdInspectorTitle", "Ad Inspector", {0.5f, 0.92f}, {900, 70}, 48);

    MobileAdsRuntime& sdk = MobileAdsRuntime::Get();
    std::string lines = "Mediation adapters\n";
    for (const char* name : AdNetworkConfig::kAdapterNames)
        lines += std::string("  ") + name + ": " +
                 (sdk.AdapterReady(name) ? "ready" : "not ready") + "\n";
    lines += "\nLatest requests\n";
    std::vector<AdLoadRecord> records = sdk.Records();
    // Shows at most the last eight records, oldest first: with 11 records it starts at index 3.
    // Comparing before subtracting keeps the unsigned result from wrapping when there are fewer
    // than eight.
    std::size_t first = records.size() > 8 ? records.size() - 8 : 0;
    for (std::size_t i = first; i < records.size(); ++i)
        lines += "  " + records[i].format + "  " + records[i].adUnitId + "\n";
    if (records.empty()) lines += "  none yet\n";
    auto* body = widgets::Label(t, "AdInspectorBody", lines, {0.5f, 0.45f}, {1100, 520}, 24);
    body->alignment = engine::TextAnchor::UpperLeft;

    // The handler holds a reference it tests before use, because the page may already be gone when
    // the click arrives.
    widgets::Button(t, kCloseButtonName, "X", {1, 1}, {72, 72},
                    [page = engine::Ref<engine::GameObject>(page)] {
                        if (page) engine::Destroy(page.get());
                    });
    return self;
}

bool AdInspectorPage::IsOpen() {
    return engine::GameObject::Find(kObjectName) != nullptr;
}

}  // namespace services::ads
