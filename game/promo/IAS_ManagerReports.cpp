// What the menu pictures ask of the catalogue, and the impression and click reports.
#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/analytics/FirebaseAnalyticsManager.h"
#include "game/analytics/QuartoEventCategory.h"
#include "game/promo/AdvertUrls.h"
#include "game/promo/IAS_Manager.h"

namespace promo {

using engine::Debug;

namespace {

constexpr float kMaxWaitForReportsSeconds = 2.0f;

bool Contains(const std::vector<int>& ids, int id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

// Common lookup behind the static getters. Without a manager or store support the answer is null
// even if adData is given; otherwise adData wins over the offset. A zero letter means that there
// is no advert at that offset.
const AdData* IAS_Manager::ResolveAdvert(IASAdSize adSize, int offset, const AdData* adData) {
    IAS_Manager* manager = instance.get();
    if (!manager || !manager->storeSupportsIAS) return nullptr;
    if (adData) return adData;
    char16_t slotChar = manager->GetSlotChar(adSize, offset);
    return slotChar ? manager->GetAdDataByChar(adSize, slotChar) : nullptr;
}

bool IAS_Manager::IsAdReady(IASAdSize adSize, int offset, const AdData* adData) {
    const AdData* advert = ResolveAdvert(adSize, offset, adData);
    return advert && advert->isTextureReady;
}

// An id outside advertTextures gives null. Reading instance is fine after the null test, as
// ResolveAdvert returns an advert only when the manager exists.
engine::Texture2DPtr IAS_Manager::GetAdTexture(IASAdSize adSize, int offset, const AdData* adData) {
    const AdData* advert = ResolveAdvert(adSize, offset, adData);
    if (!advert) return nullptr;
    const auto& textures = instance->advertTextures;
    int id = advert->adTextureId;
    return id >= 0 && id < static_cast<int>(textures.size()) ? textures[id].staticTexture : nullptr;
}

// The pointer leads into advertTextures, so it must not be kept: AddAdvertTexture may move the
// entries. A picture without frames gives an empty list, not null.
const std::vector<IASAnimatedFrameData>* IAS_Manager::GetAdTextureFrames(IASAdSize adSize,
                                                                         int offset,
                                                                         const AdData* adData) {
    const AdData* advert = ResolveAdvert(adSize, offset, adData);
    if (!advert) return nullptr;
    const auto& textures = instance->advertTextures;
    int id = advert->adTextureId;
    return id >= 0 && id < static_cast<int>(textures.size()) ? &textures[id].animatedTextureFrames
                                                             : nullptr;
}

// The -1 for no advert is ignored by OnImpression and OnClick, so the result can be passed on
// unchecked.
int IAS_Manager::GetAdId(IASAdSize adSize, int offset, const AdData* adData) {
    const AdData* advert = ResolveAdvert(adSize, offset, adData);
    return advert ? advert->adUniqueId : -1;
}

int IAS_Manager::GetAdTextureId(IASAdSize adSize, int offset, const AdData* adData) {
    const AdData* advert = ResolveAdvert(adSize, offset, adData);
    return advert ? advert->adTextureId : -1;
}

std::string IAS_Manager::GetAdURL(IASAdSize adSize, int offset, const AdData* adData) {
    const AdData* advert = ResolveAdvert(adSize, offset, adData);
    return advert ? advert->adUrl : std::string();
}

std::string IAS_Manager::GetAdPackageName(IASAdSize adSize, int offset, const AdData* adData) {
    const AdData* advert = ResolveAdvert(adSize, offset, adData);
    return advert ? advert->packageName : std::string();
}

// The prefix must match the one DownloadAdTexture puts before the name of the cache file.
std::string IAS_Manager::GetAdFilename(IASAdSize adSize, int offset, const AdData* adData) {
    const AdData* advert = ResolveAdvert(adSize, offset, adData);
    return advert ? "IAS_" + advert->fileName : std::string();
}

// The manager is tested here as well, because enableAnimatedAdSupport is read before ResolveAdvert
// is called.
bool IAS_Manager::IsAnimatedAdTexture(IASAdSize adSize, int offset, const AdData* adData) {
    IAS_Manager* manager = instance.get();
    if (!manager || !manager->storeSupportsIAS || !manager->enableAnimatedAdSupport) return false;
    const AdData* advert = ResolveAdvert(adSize, offset, adData);
    return advert && advert->hasAnimatedImage;
}

// Kind "track" with activeSlotId 3 and advert 42 ends in /track/3/42.
std::string IAS_Manager::ReportUrl(const std::string& kind, int adId) const {
    return serverBaseAddress + "/" + kind + "/" + std::to_string(activeSlotId) + "/" +
           std::to_string(adId);
}

// Each advert id is reported once for as long as it stays in loggedImpressions. It is listed
// before the ping, so a failed report is repeated through failedPingURLs and not by a second
// impression.
void IAS_Manager::OnImpression(int adId) {
    if (!storeSupportsIAS || adId < 0 || Contains(loggedImpressions, adId)) return;
    loggedImpressions.push_back(adId);
    std::string url = ReportUrl("track", adId);
    PingURL(url);
    if (advancedLogging) Debug::Log("Logging IAS impression to: " + url);
}

// Analytics gets an event for every valid click, but the server is pinged only for the first click
// on each advert id.
void IAS_Manager::OnClick(int adId) {
    if (!storeSupportsIAS || adId < 0) return;
    FirebaseAnalyticsManager::LogEvent(QuartoEventCategory::QuartoScripts::IAS_CLICK);
    if (Contains(loggedClicks, adId)) return;
    loggedClicks.push_back(adId);
    std::string url = ReportUrl("click", adId);
    PingURL(url);
    if (advancedLogging) Debug::Log("Logging IAS click to: " + url);
}

void IAS_Manager::PingURL(const std::string& url) {
    StartRoutine(DoPingURL(url));
}

// The address is taken by value because the routine outlives the call that started it. activePings
// is held up for the whole request, and DoOpenURL waits on it.
engine::Routine IAS_Manager::DoPingURL(std::string url) {
    ++activePings;
    auto request = engine::net::WebRequest::Get(ToHttps(url), RequestOptions());
    co_await request->Wait();
    if (request->result() == engine::net::WebResult::Success && request->responseCode() == 200) {
        if (advancedLogging) Debug::Log("Successfully pinged: " + url);
    } else {
        if (advancedLogging) Debug::Log("Ping failed, it will retry soon: " + url);
        // Counts failures per address. The key is the address as given, before ToHttps, and
        // RetryPing looks it up in the same form.
        ++failedPingURLs[url];
    }
    --activePings;
}

// An address that failed three times is sent three times, since each failure stands for one lost
// report.
void IAS_Manager::RetryFailedPings() {
    // A resend can finish before the next one starts and change the counts: go by a copy.
    const std::map<std::string, int> pending = failedPingURLs;
    for (const auto& [url, count] : pending)
        for (int i = 0; i < count; ++i) StartRoutine(RetryPing(url));
}

// Success takes one off the address's count; failure leaves it for the next RetryFailedPings.
// activePings is not touched, so opening a store page does not wait for resends.
engine::Routine IAS_Manager::RetryPing(std::string url) {
    auto request = engine::net::WebRequest::Get(ToHttps(url), RequestOptions());
    co_await request->Wait();
    if (request->result() == engine::net::WebResult::Success && request->responseCode() == 200) {
        if (advancedLogging) Debug::Log("Successful response retrying URL ping - " + url);
        // Another resend may already have removed the entry. Using find avoids creating a new one
        // with a zero count.
        auto found = failedPingURLs.find(url);
        if (found != failedPingURLs.end() && --found->second <= 0) failedPingURLs.erase(found);
    } else if (advancedLogging) {
        Debug::LogError("Invalid response retrying URL ping - " + url +
                        " response code: " + std::to_string(request->responseCode()));
    }
}

void IAS_Manager::OpenURL(const std::string& url) {
    StartRoutine(DoOpenURL(url));
}

// The reports in flight get up to two seconds to leave before the store takes the screen.
engine::Routine IAS_Manager::DoOpenURL(std::string url) {
    // Reports started later in the same frame are then counted as well.
    co_await engine::NextFrame{};
    float waited = 0;
    while (activePings > 0 && waited < kMaxWaitForReportsSeconds) {
        co_await engine::NextFrame{};
        // Unscaled time keeps the limit working while the game's time is stopped.
        waited += engine::Time::unscaledDeltaTime();
    }
    std::vector<std::string> hosts = StoreHosts();
    hosts.insert(hosts.end(), publisherHosts.begin(), publisherHosts.end());
    // Tested here too, as the address comes from the caller and need not have passed the merge.
    if (!IsOpenableStoreUrl(url, hosts)) {
        Debug::LogWarning("IAS store page " + url +
                          " not opened: it is not on a store's or the publisher's host");
        co_return;
    }
    engine::Application::OpenURL(url);
}

}  // namespace promo
