/*
 * Holds the catalogue of cross-promotion adverts, decides which advert each shape and position
 * shows, and tells the picture components through class-level events. Once the store facade is
 * ready, SetupStore derives the catalogue address, loads the cached copy and starts a download.
 * Lookups go from shape to slot and from slot character to advert; GetSlotChar makes the choice
 * and IncSlotChar stores it and starts the texture download. The methods share advertData, and
 * saves to it are delayed by a frame countdown unless forced.
 */
#include "game/promo/IAS_Manager.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/store/PlayerPrefs.h"
#include "game/analytics/FirebaseAnalyticsManager.h"
#include "game/consent/CrossPlatformManager.h"
#include "game/native/QuartoCore.h"
#include "game/promo/FrameFileNames.h"
#include "game/promo/IASDataCodec.h"

namespace promo {

using engine::Debug;

engine::Ref<IAS_Manager> IAS_Manager::instance;
std::string IAS_Manager::serverBaseAddress = "https://127.0.0.1:8443";
std::string IAS_Manager::serverCertificateFile;
IASEvent<> IAS_Manager::OnIASDataReady;
IASEvent<IASAdSize> IAS_Manager::OnIASImageDownloaded;
IASEvent<IASAdSize> IAS_Manager::OnForceChangeWanted;
IASEvent<> IAS_Manager::OnIASForceReset;
IASEvent<int> IAS_Manager::OnAnimatedTexturesReady;

// Static members outlive a manager object, so old listeners and the instance would otherwise carry
// over to the next one. The server address and certificate path are kept.
void IAS_Manager::ResetClassState() {
    instance = nullptr;
    OnIASDataReady.Clear();
    OnIASImageDownloaded.Clear();
    OnForceChangeWanted.Clear();
    OnIASForceReset.Clear();
    OnAnimatedTexturesReady.Clear();
}

namespace {

constexpr const char* kAdvertDataKey = "IASAdvertData";
constexpr const char* kGamesLoggedKey = "IASTotalGamesLogged";
// Both values count frames, not time: at 60 frames a second a save waits a little over three
// seconds.
constexpr int kFramesBeforeStoreSetup = 20;
constexpr int kFramesUntilSave = 200;
constexpr IASAdSize kShapes[] = {IASAdSize::Square, IASAdSize::Tall};

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string Trim(const std::string& text) {
    size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

}  // namespace

// --- set-up ---

void IAS_Manager::Awake() {
    // A second manager removes itself and the first stays in charge; OnDestroy clears instance
    // only when it points to the object being destroyed.
    if (instance && instance.get() != this) {
        engine::Destroy(this);
        return;
    }
    instance = this;
    bundleId = engine::Application::identifier();
    appVersion = engine::Application::version();
    SubscribeToStore();
}

void IAS_Manager::SubscribeToStore() {
    // A facade that already finished before this manager existed will not raise it again.
    if (CrossPlatformManager::instance && CrossPlatformManager::instance->hasInitialized) {
        OnStoreInitialised();
        return;
    }
    // The listener takes itself off when called, so set-up starts once. A zero storeListener_
    // tells OnDestroy that there is nothing left to remove.
    storeListener_ = CrossPlatformManager::OnStoreInitializeFinished.Add([this] {
        CrossPlatformManager::OnStoreInitializeFinished.Remove(storeListener_);
        storeListener_ = 0;
        OnStoreInitialised();
    });
}

void IAS_Manager::OnStoreInitialised() {
    StartRoutine(StartStoreSetup());
}

engine::Routine IAS_Manager::StartStoreSetup() {
    for (int i = 0; i < kFramesBeforeStoreSetup; ++i) co_await engine::NextFrame{};
    SetupStore();
}

void IAS_Manager::SetupStore() {
    bool tv = QuartoCore::IsAndroidTV();
    switch (CrossPlatformManager::GetActiveStore()) {
        case 1:
            activeSlotId = tv ? 6 : 1;
            break;
        case 2:
            activeSlotId = tv ? 22 : 2;
            break;
        default:
            // Returning here leaves storeSupportsIAS false, which keeps Update and RefreshBanners
            // idle.
            Debug::Log("IAS not supported on this app store!");
            return;
    }
    activeJsonURL = serverBaseAddress + "/ad/" + std::to_string(activeSlotId) + ".json";
    storeSupportsIAS = true;
    Debug::Log("IAS Init [" + std::to_string(internalScriptVersion) + "] " + bundleId + " (" +
               appVersion + ") (" + activeJsonURL.substr(activeJsonURL.rfind('/') + 1) + ")");
    // The cached catalogue is loaded before the download starts, and the routine is told whether
    // there was one.
    UpdateInstalledPackages();
    bool cachedDataLoaded = LoadIASData();
    StartRoutine(DownloadIASData(cachedDataLoaded));
}

void IAS_Manager::OnDestroy() {
    if (storeListener_) CrossPlatformManager::OnStoreInitializeFinished.Remove(storeListener_);
    if (instance.get() == this) instance = nullptr;
}

void IAS_Manager::UpdateInstalledPackages() {
    if (advancedLogging) Debug::Log("IAS Updating Installed Packages");
    installedApps.clear();
    std::string joined;
    for (const char* prefix : {"com.quarto.", "com.brambleworks."}) {
        std::optional<std::string> answer = QuartoCore::GetPackageList(prefix);
        // Answers are joined as they come, so each needs its trailing comma to keep its last name
        // apart from the next list's first.
        if (answer && answer->size() >= 3) joined += *answer;
    }
    int count = 0;
    if (joined.empty()) {
        if (advancedLogging) Debug::Log("Filtered package list was empty!");
    } else {
        std::string list = Trim(joined);
        // "com.quarto.a,com.quarto.b," loses its last comma and splits into two entries. count
        // takes each non-empty piece, while installedApps holds the trimmed lower-case names that
        // are not blank.
        if (!list.empty()) list.pop_back();  // the trailing comma
        size_t start = 0;
        while (start <= list.size()) {
            size_t comma = list.find(',', start);
            std::string entry =
                list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            if (!entry.empty()) {
                ++count;
                std::string name = Lower(Trim(entry));
                if (!name.empty()) installedApps.push_back(name);
            }
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
        if (installedApps.empty() && advancedLogging)
            Debug::Log("No other installed packages found matching filter!");
    }
    // The stored key makes this report happen once for as long as the preferences last, not once
    // per run.
    if (!engine::PlayerPrefs::HasKey(kGamesLoggedKey)) {
        FirebaseAnalyticsManager::SetUserProperty("quarto_games_installed", std::to_string(count));
        engine::PlayerPrefs::SetInt(kGamesLoggedKey, 1);
    }
}

bool IAS_Manager::IsPackageInstalled(const std::string& packageName) const {
    // Matches when the advert's package contains an installed name, ignoring case. Blank names
    // must stay out of installedApps, because an empty string is found in every package.
    std::string name = Lower(packageName);
    for (const std::string& installed : installedApps)
        if (name.find(installed) != std::string::npos) return true;
    return false;
}

// --- persistence ---

bool IAS_Manager::LoadIASData() {
    // Cleared first, so every path that returns false leaves an empty catalogue rather than the
    // previous one.
    advertData = {};
    if (!engine::PlayerPrefs::HasKey(kAdvertDataKey)) return false;
    IASDataDecode decoded = DecodeIASData(engine::PlayerPrefs::GetString(kAdvertDataKey));
    switch (decoded.status) {
        case IASDataDecode::Status::NotBase64:
            Debug::LogError("IAS data corrupt - it will be rebuilt | " + decoded.message);
            return false;
        case IASDataDecode::Status::LayoutChanged:
            Debug::LogError("IAS data format has changed - it will be rebuilt");
            return false;
        case IASDataDecode::Status::Ok:
            break;
    }
    advertData = std::move(decoded.data);
    for (AdSlotData& slot : advertData.slotInts)
        for (AdData& advert : slot.advert) {
            // These fields describe textures and downloads of the run that saved them. The texture
            // list is not saved, so an old id would point at nothing or at another advert's
            // picture. isTextureFileCached is kept as stored.
            advert.adTextureId = -1;
            advert.isTextureReady = false;
            advert.isDownloading = false;
        }
    return true;
}

void IAS_Manager::SaveIASData(bool forceSave) {
    if (!forceSave) {
        // An unforced save only restarts the countdown, so a burst of changes ends in one write.
        framesUntilIASSave = kFramesUntilSave;
        return;
    }
    framesUntilIASSave = -1;
    engine::PlayerPrefs::SetString(kAdvertDataKey, EncodeIASData(advertData));
}

void IAS_Manager::Update() {
    // Zero or -1 means that no save is pending. From 200, the write happens on the 200th call.
    if (!storeSupportsIAS || framesUntilIASSave <= 0) return;
    if (--framesUntilIASSave == 0) SaveIASData(true);
}

// A phone may kill a paused app without telling it, so a pending save is written now.
void IAS_Manager::OnApplicationPause(bool paused) {
    if (paused) {
        if (framesUntilIASSave > 0) SaveIASData(true);
        // Marks the data as dealt with, so a quit that follows the pause does not write again;
        // resuming clears the mark.
        hasQuitForceSaveBeenCalled = true;
    } else {
        hasQuitForceSaveBeenCalled = false;
    }
}

void IAS_Manager::OnApplicationQuit() {
    if (hasQuitForceSaveBeenCalled) return;
    SaveIASData(true);
    hasQuitForceSaveBeenCalled = true;
}

// --- lookups ---

int IAS_Manager::GetSlotIndex(int slotInt, const AdJsonFileData* customData) const {
    // Null customData means the live catalogue, a convention the lookups below share. The result
    // is a position in slotInts, while slotInt is the number of the shape.
    const AdJsonFileData& data = customData ? *customData : advertData;
    for (size_t i = 0; i < data.slotInts.size(); ++i)
        if (data.slotInts[i].slotInt == slotInt) return static_cast<int>(i);
    return -1;
}

bool IAS_Manager::DoesSlotIntExist(int slotInt, const AdJsonFileData* customData) const {
    return GetSlotIndex(slotInt, customData) >= 0;
}

AdSlotData* IAS_Manager::GetAdSlotData(IASAdSize adSize, const AdJsonFileData* customData) {
    int index = GetSlotIndex(static_cast<int>(adSize), customData);
    if (index < 0) return nullptr;
    // The cast lets one lookup serve both catalogues, so a caller that writes through the result
    // must have passed an object that is not really const. The pointer ends when slotInts is
    // resized or replaced.
    auto& data = customData ? const_cast<AdJsonFileData&>(*customData) : advertData;
    return &data.slotInts[index];
}

int IAS_Manager::GetAdIndex(IASAdSize adSize, char16_t slotChar, const AdJsonFileData* customData) {
    AdSlotData* slot = GetAdSlotData(adSize, customData);
    if (!slot) return -1;
    for (size_t i = 0; i < slot->advert.size(); ++i)
        if (slot->advert[i].slotChar == slotChar) return static_cast<int>(i);
    return -1;
}

bool IAS_Manager::DoesSlotCharExist(IASAdSize adSize, char16_t slotChar,
                                    const AdJsonFileData* customData) {
    return GetAdIndex(adSize, slotChar, customData) >= 0;
}

AdData* IAS_Manager::GetAdDataByChar(IASAdSize adSize, char16_t wantedSlotChar,
                                     const AdJsonFileData* customData) {
    int index = GetAdIndex(adSize, wantedSlotChar, customData);
    return index < 0 ? nullptr : &GetAdSlotData(adSize, customData)->advert[index];
}

AdData* IAS_Manager::GetAdData(IASAdSize adSize, int offset, const AdJsonFileData* customData) {
    char16_t slotChar = GetSlotChar(adSize, offset, customData);
    // Character 0 stands for no advert and is never looked up.
    return slotChar ? GetAdDataByChar(adSize, slotChar, customData) : nullptr;
}

int IAS_Manager::GetMaxAdOffset(IASAdSize adSize) const {
    return adSize == IASAdSize::Square ? squareBackscreenAds : tallBackscreenAds;
}

int IAS_Manager::GetUniqueUsableAdCount(IASAdSize adSize) {
    AdSlotData* slot = GetAdSlotData(adSize);
    if (!slot) return 0;
    std::vector<std::string> packages;
    // Counts distinct packages: three active adverts for two games give 2, and adverts marked
    // isSelf are left out.
    for (const AdData& advert : slot->advert)
        if (advert.isActive && !advert.isSelf &&
            std::find(packages.begin(), packages.end(), advert.packageName) == packages.end())
            packages.push_back(advert.packageName);
    return static_cast<int>(packages.size());
}

char16_t IAS_Manager::GetSlotChar(IASAdSize adSize, int offset, const AdJsonFileData* customData) {
    AdSlotData* slot = GetAdSlotData(adSize, customData);
    if (!slot || slot->advert.empty()) return 0;
    const int extra = GetMaxAdOffset(adSize);
    // Position 0 starts just after the advert shown last, while later positions start at the
    // stored backscreen advert.
    const int start = offset > 0 ? slot->lastBackscreenId : slot->lastSlotId + 1;
    const int n = static_cast<int>(slot->advert.size());
    if (customData) {
        // A custom catalogue takes the index by arithmetic alone, without looking at installed or
        // active flags. With lastSlotId 2, offset 0 and four adverts the index is 3.
        int index = (start + offset) % n;
        if (GetUniqueUsableAdCount(adSize) >= offset || index - offset >= -1)
            return static_cast<char16_t>(std::abs(index) + slotIdDecimalOffset);
        return 0;
    }
    // With 3 extra positions, adverts marked isSelf may fill in when the slot holds 3 adverts or
    // fewer, but not when it holds 4.
    const bool selfAllowed = extra >= n;
    auto collect = [&](bool skipInstalled) {
        std::vector<const AdData*> collected;
        for (int i = 0; i <= n; ++i) {
            // From start 2 with four adverts this visits 2, 3, 0, 1 and 2 again; the duplicate
            // test drops the repeat. abs keeps the index usable when IncSlotChar has stored a
            // negative id after an empty choice.
            int index = std::abs(start + i) % n;
            // The index is turned into a slot character and looked up, so the order of adverts in
            // the vector does not matter and a missing character is passed over.
            const AdData* advert = GetAdDataByChar(
                adSize, static_cast<char16_t>(index + slotIdDecimalOffset), customData);
            if (!advert || !advert->isActive) continue;
            if (skipInstalled && advert->isInstalled) continue;
            if (advert->isSelf && !selfAllowed) continue;
            // One package appears once, so two positions on a screen do not advertise the same
            // game.
            bool taken = std::any_of(collected.begin(), collected.end(), [&](const AdData* c) {
                return c->slotChar == advert->slotChar || c->packageName == advert->packageName;
            });
            if (!taken) collected.push_back(advert);
        }
        return collected;
    };
    std::vector<const AdData*> collected = collect(true);
    const int wanted = offset == 0 ? 1 : extra + 1;
    // Installed games are let in only when the others cannot fill the need. With 3 extra
    // positions, 4 adverts are wanted; if just 3 are not installed, the list is built again with
    // installed ones. Positions above 0 use the same threshold, so they read from the same list.
    if (static_cast<int>(collected.size()) < wanted) collected = collect(false);
    if (offset < 0 || offset >= static_cast<int>(collected.size())) return 0;
    return collected[offset]->slotChar;
}

// --- rotation and refresh ---

void IAS_Manager::RandomizeAdSlots(const AdJsonFileData* customData) {
    auto& data = customData ? const_cast<AdJsonFileData&>(*customData) : advertData;
    for (AdSlotData& slot : data.slotInts) {
        int count = static_cast<int>(slot.advert.size());
        if (count == 0) continue;
        int index = count == 1 ? 0 : engine::Random::Range(0, count - 1);
        slot.lastSlotId = index;
        // The backscreen start is the following advert, wrapping to 0: index 3 of four gives 0.
        slot.lastBackscreenId = index + 1 < count ? index + 1 : 0;
    }
}

void IAS_Manager::RefreshActiveAdSlots(const AdJsonFileData* customData) {
    if (advancedLogging) Debug::Log("Refreshing active ad slots..");
    for (IASAdSize shape : kShapes) {
        AdSlotData* slot = GetAdSlotData(shape, customData);
        // Stops at the first shape without adverts, because RefreshBanners would treat an empty
        // slot as a reason to download the catalogue again.
        if (!slot || slot->advert.empty()) break;
        RefreshBanners(shape, false, customData);
    }
}

void IAS_Manager::RefreshBanners(IASAdSize adSize, bool forceChangeActive,
                                 const AdJsonFileData* customData) {
    IAS_Manager* manager = instance.get();
    if (!manager || !manager->storeSupportsIAS) return;
    AdSlotData* slot = manager->GetAdSlotData(adSize, customData);
    if (slot && !slot->advert.empty()) {
        if (manager->advancedLogging)
            Debug::Log(
                "Refreshing banners for adSize: " + std::to_string(static_cast<int>(adSize)) +
                " has custom data? " + (customData ? "YES" : "NO"));
        manager->IncSlotChar(adSize);
        // Raised after IncSlotChar, so handlers that set up again read the new choice.
        if (forceChangeActive) OnForceChangeWanted.Invoke(adSize);
        return;
    }
    // An empty slot leads to another download only if none has started this session and the
    // network is reachable, which keeps repeated refreshes from restarting it.
    if (!manager->hasStartedIASDataDownloadThisSession &&
        engine::Application::internetReachability() != 0) {
        Debug::Log("Internet reachable, retrying IAS data download..");
        manager->ReDownloadIASData();
    } else if (manager->advancedLogging) {
        Debug::Log("Refresh failed, blacklisted? Slot " + std::to_string(static_cast<int>(adSize)));
    }
}

void IAS_Manager::IncSlotChar(IASAdSize adSize) {
    if (std::find(blacklistedSlots.begin(), blacklistedSlots.end(), adSize) !=
        blacklistedSlots.end())
        return;
    AdSlotData* slot = GetAdSlotData(adSize);
    // Undoes the addition made in GetSlotChar to get an index back. Storing index 3 of four makes
    // the next choice for position 0 start at 4, which wraps to 0.
    int main = static_cast<int>(GetSlotChar(adSize, 0)) - slotIdDecimalOffset;
    int extra = static_cast<int>(GetSlotChar(adSize, 1)) - slotIdDecimalOffset;
    slot->lastSlotId = main;
    slot->lastBackscreenId = extra;
    StartRoutine(DownloadAdTexture(adSize));
}

void IAS_Manager::ReDownloadIASData() {
    // The order matters. The live catalogue is written first because LoadIASData reads it back
    // below, and handlers drop their pictures before the textures go. Routines stop before the
    // list is cleared, so none goes on using an old texture id.
    SaveIASData(true);
    OnIASForceReset.Invoke();
    ForceStopIASActions();
    advertTextures.clear();  // the textures and their frames go with their last holder
    adTextureInsertId = -1;
    bool cachedDataLoaded = LoadIASData();
    StartRoutine(DownloadIASData(cachedDataLoaded));
}

void IAS_Manager::ForceStopIASActions() {
    StopAllRoutines();
    // Stopped routines cannot tidy up after themselves, so the queue, the handle and the ping
    // count are reset here; otherwise they would still describe work in progress.
    animatedTextureLoadQueue.clear();
    activeAnimatedTextureLoadRoutine = {};
    activePings = 0;
}

void IAS_Manager::CleanupOldIASTextures() {
    engine::DataFolder folder(engine::Application::persistentDataPath());
    auto names = folder.List("IAS_*");
    if (!names) return;
    for (const std::string& name : *names) {
        bool keep = false;
        for (const AdSlotData& slot : advertData.slotInts) {
            for (const AdData& advert : slot.advert) {
                std::string own = "IAS_" + advert.fileName;
                // Frame files belong to an animated advert whose name without extension they
                // contain: "IAS_1a_frame_2.png" is kept for "1a.png". Other files need an exact
                // match.
                if (name.find("_frame") != std::string::npos)
                    keep = advert.hasAnimatedImage &&
                           name.find(NameWithoutExtension(own)) != std::string::npos;
                else
                    keep = name == own;
                // Leaving both loops at the first owner matters, because the next advert would
                // overwrite keep. With an empty catalogue every listed file is deleted.
                if (keep) break;
            }
            if (keep) break;
        }
        if (keep) continue;
        if (advancedLogging)
            Debug::Log("Deleting unused IAS file: " + (folder.Root() / name).string());
        folder.Delete(name);
    }
}

engine::net::WebRequestOptions IAS_Manager::RequestOptions() const {
    engine::net::WebRequestOptions options;
    // Read on each call, so a changed certificate path applies to the next request.
    options.caFile = serverCertificateFile;
    return options;
}

}  // namespace promo
