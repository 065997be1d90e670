// The catalogue download and merge, and the advert pictures' download and cache.
#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "game/analytics/FirebaseAnalyticsManager.h"
#include "game/consent/CrossPlatformManager.h"
#include "game/promo/AdvertUrls.h"
#include "game/promo/FrameFileNames.h"
#include "game/promo/IAS_Manager.h"
#include "game/promo/JsonFileData.h"
#include "game/promo/SlotId.h"

namespace promo {

using engine::Debug;

namespace {

// The word goes into log text only; file names carry the slot number instead.
std::string ShapeName(IASAdSize adSize) {
    return adSize == IASAdSize::Square ? "Square" : "Tall";
}

// A zero char gives an empty string, not a string holding a NUL byte, so the result can be joined
// straight into file names and log lines.
std::string CharText(char16_t slotChar) {
    return slotChar ? std::string(1, static_cast<char>(slotChar)) : std::string();
}

// Clearing the lowest set bit leaves nothing only for a power of two: 8 & 7 is 0, while 12 & 11 is
// 8. The n > 0 test keeps out 0, which would pass the bit test as well.
bool IsPowerOfTwo(int n) {
    return n > 0 && (n & (n - 1)) == 0;
}

}  // namespace

// Sends the analytics line on each call, but the log line only with advancedLogging. It does not
// end the download: the caller must co_return after it.
void IAS_Manager::RejectCatalogue(const std::string& crashLine, const std::string& logText) {
    FirebaseAnalyticsManager::LogError(crashLine);
    if (advancedLogging) Debug::LogError(logText);
}

// Fetches the catalogue, checks it in stages and merges it into advertData. A rejection before the
// merge leaves advertData as it was and raises no OnIASDataReady from here; only the offline path
// and a full merge reach FinishIASData.
engine::Routine IAS_Manager::DownloadIASData(bool cachedDataLoaded) {
    // Without a network the data already in memory is saved and announced like a fresh catalogue,
    // and the session's download flag is not set.
    if (engine::Application::internetReachability() == 0) {
        if (advancedLogging) Debug::Log("IAS Done (Cached mode)");
        FinishIASData();
        co_return;
    }
    // Set before the request goes out, so a download that fails still counts as started.
    hasStartedIASDataDownloadThisSession = true;
    // The snapshot must be taken before MergeIASData, which clears advertData's slots. Without
    // cached data it stays empty, and every merged advert then counts as new.
    AdJsonFileData previous;
    if (cachedDataLoaded) {
        previous = advertData;
        for (AdSlotData& slot : previous.slotInts)
            for (AdData& advert : slot.advert) advert.imgUrl = ToHttps(advert.imgUrl);
    }
    if (advancedLogging) Debug::Log("IAS downloading data..");
    auto request = engine::net::WebRequest::Get(ToHttps(activeJsonURL), RequestOptions());
    co_await request->Wait();

    std::string error;
    // A transport failure is looked at first, then the status: a completed request answered with
    // 404 gives "HTTP 404".
    if (request->result() != engine::net::WebResult::Success)
        error = request->error();
    else if (request->responseCode() != 200)
        error = "HTTP " + std::to_string(request->responseCode());
    if (!error.empty()) {
        RejectCatalogue("IAS JSON download error - " + error, "JSON download error! " + error);
        co_return;
    }
    std::string body = request->text();
    // The server can report its own failure in a body sent with status 200, so the text is
    // searched before it is parsed.
    if (body.find("There was an error") != std::string::npos) {
        RejectCatalogue("IAS JSON download error! Serverside system error!",
                        "JSON download error! Serverside system error!");
        co_return;
    }
    if (body.empty()) {
        RejectCatalogue("IAS JSON download error! Empty JSON!", "JSON download error! Empty JSON!");
        co_return;
    }
    CatalogueParse parsed = ParseCatalogue(body);
    switch (parsed.status) {
        case CatalogueParse::Status::Invalid:
            RejectCatalogue("IAS JSON data invalid - " + parsed.message,
                            "JSON data invalid!" + parsed.message);
            co_return;
        case CatalogueParse::Status::Absent:
            RejectCatalogue("IAS temp advert data null!", "Temp advert data was null!");
            co_return;
        case CatalogueParse::Status::NoSlots:
            RejectCatalogue("IAS temp advert data no slots!", "Temp advert data has no slots!");
            co_return;
        case CatalogueParse::Status::Ok:
            break;
    }

    bool firstLaunch = false;
    // On false the routine ends before the save and before the ready event.
    if (!MergeIASData(parsed.data, previous, firstLaunch)) co_return;
    // One merged advert without an old counterpart is enough to set firstLaunch, so a catalogue
    // that has grown since the last run also leads to RandomizeAdSlots.
    if (firstLaunch) {
        if (advancedLogging) Debug::Log("First time launch, randomising IAS offset");
        RandomizeAdSlots();
    } else if (advancedLogging) {
        Debug::Log("Repeated launch, continuing from last IAS offset");
    }
    CleanupOldIASTextures();
    co_await engine::NextFrame{};
    if (advancedLogging) Debug::Log("IAS Done");
    FinishIASData();
}

// Rebuilds advertData from the catalogue and carries over from previous what is still valid: cache
// state, time stamps and last shown ids. An entry with a missing field or a refused address is
// skipped alone; a slotid that cannot be parsed or placed ends the whole merge with false.
// firstLaunch is only ever raised here, so the caller must start it at false.
bool IAS_Manager::MergeIASData(const JsonFileData& catalogue, const AdJsonFileData& previous,
                               bool& firstLaunch) {
    // Both slots start empty with zeroed last ids; those ids come back from previous further down,
    // once an advert with an old counterpart is merged.
    advertData.slotInts.clear();
    advertData.slotInts.push_back({1, {}, 0, 0});
    advertData.slotInts.push_back({2, {}, 0, 0});
    const bool googlePlay = CrossPlatformManager::GetActiveStore() == 1;
    std::vector<std::string> openableHosts = StoreHosts();
    openableHosts.insert(openableHosts.end(), publisherHosts.begin(), publisherHosts.end());
    for (const JsonSlotData& entry : catalogue.slots) {
        // ParseCatalogue lets null or missing texts through, so they are caught here before being
        // dereferenced. An empty text passes: an empty animated_imgurl simply means that the still
        // picture is used.
        if (!entry.slotid || !entry.adurl || !entry.imgurl || !entry.animated_imgurl) {
            if (advancedLogging)
                Debug::LogError("Missing slot parameter! " +
                                std::string(!entry.slotid   ? "slotid"
                                            : !entry.adurl  ? "adurl"
                                            : !entry.imgurl ? "imgurl"
                                                            : "animated_imgurl") +
                                " is null");
            continue;
        }
        const std::string& slotid = *entry.slotid;
        SlotId id = SplitSlotId(slotid);
        if (id.status == SlotId::Status::BadInt) {
            if (advancedLogging) Debug::LogError("Failed to parse slot int from '" + slotid + "'");
            return false;
        }
        if (id.status == SlotId::Status::BadChar) {
            if (advancedLogging) Debug::LogError("Failed to parse slot char from '" + slotid + "'");
            return false;
        }
        // The index is tested before it is used on slotInts, as a well-formed slotid may still
        // name a slot that does not exist.
        int slotIndex = GetSlotIndex(id.slotInt);
        if (id.slotInt < 1 || slotIndex < 0) {
            if (advancedLogging) Debug::LogError("Failed to get slotDataIndex!");
            return false;
        }
        // What the game will fetch and open is checked before the advert joins the shape.
        bool animated = enableAnimatedAdSupport && !entry.animated_imgurl->empty();
        // The address is upgraded first and tested afterwards, so the string that passes is the
        // very one stored and later requested.
        std::string imgUrl = ToHttps(animated ? *entry.animated_imgurl : *entry.imgurl);
        if (!IsFetchableUrl(imgUrl)) {
            Debug::LogWarning("IAS advert " + slotid + " dropped: its picture " + imgUrl +
                              " is not an https address");
            continue;
        }
        // DoOpenURL repeats this test on the address it is given just before opening it.
        if (!IsOpenableStoreUrl(*entry.adurl, openableHosts)) {
            Debug::LogWarning("IAS advert " + slotid + " dropped: its store page " + *entry.adurl +
                              " is not on a store's or the publisher's host");
            continue;
        }
        AdSlotData& slot = advertData.slotInts[slotIndex];
        // A second entry with the same slot number and letter finds the advert already there and
        // overwrites its fields; it adds no duplicate.
        if (!DoesSlotCharExist(static_cast<IASAdSize>(id.slotInt), id.slotChar)) {
            AdData fresh;
            fresh.slotChar = id.slotChar;
            slot.advert.push_back(fresh);
        }
        int adIndex = GetAdIndex(static_cast<IASAdSize>(id.slotInt), id.slotChar);
        if (adIndex < 0) {
            if (advancedLogging)
                Debug::LogError("Failed to get slotAdIndex! Could not find " +
                                std::to_string(id.slotInt) + ", " + CharText(id.slotChar));
            return false;
        }
        // The reference is taken after the push_back above, which may move the vector's elements.
        AdData& advert = slot.advert[adIndex];
        advert.packageName = googlePlay ? GooglePlayPackageName(*entry.adurl) : *entry.adurl;
        advert.hasAnimatedImage = animated;
        advert.imgUrl = imgUrl;
        // The name comes from the parsed slot alone: no text of the server reaches the disk.
        advert.fileName = std::to_string(id.slotInt) + CharText(id.slotChar) +
                          (animated ? "_animated" : "") + ImageExtension(imgUrl);
        advert.adUniqueId = entry.adid;
        // A substring search, not an equality test, because outside Google Play packageName holds
        // the whole store address.
        advert.isSelf = advert.packageName.find(bundleId) != std::string::npos;
        advert.isActive = entry.active;
        advert.isInstalled = IsPackageInstalled(advert.packageName);
        advert.adUrl = *entry.adurl;

        const AdData* cached = nullptr;
        // The old advert sits at the same two indexes. The size tests cover an empty snapshot and
        // a list that has grown.
        if (slotIndex < static_cast<int>(previous.slotInts.size()) &&
            adIndex < static_cast<int>(previous.slotInts[slotIndex].advert.size()))
            cached = &previous.slotInts[slotIndex].advert[adIndex];
        if (cached) {
            if (advancedLogging)
                Debug::Log("Cache info for " + advert.fileName +
                           ": Timestamp of cached ad: " + std::to_string(cached->lastUpdated) +
                           " / Timestamp of latest on server: " + std::to_string(entry.updatetime));
            // A cached time of 100 against 100 on the server keeps the cached file; 120 on the
            // server forces a new download. Zero means no picture was ever stamped, and needs its
            // own test because 0 >= 0 would pass when the server sends 0.
            if (cached->lastUpdated != 0 && cached->lastUpdated >= entry.updatetime) {
                advert.isTextureFileCached = cached->isTextureFileCached;
            } else {
                advert.isTextureFileCached = false;
                if (advancedLogging)
                    Debug::Log("Slot " + slotid +
                               "has changed! We will download new IAS ad data..");
            }
            // The old time stays in lastUpdated and the server's goes to newUpdateTime.
            // DownloadAdTexture compares the two and makes them equal when it starts on the
            // picture.
            advert.lastUpdated = cached->lastUpdated;
            slot.lastSlotId = previous.slotInts[slotIndex].lastSlotId;
            slot.lastBackscreenId = previous.slotInts[slotIndex].lastBackscreenId;
        } else {
            if (advancedLogging)
                Debug::Log("Slot " + slotid + " does not yet have cached data stored..");
            firstLaunch = true;
        }
        advert.newUpdateTime = entry.updatetime;
    }
    return true;
}

// Common end of the offline and the downloaded path. The data is saved before the listeners run,
// and the active slots are refreshed after them.
void IAS_Manager::FinishIASData() {
    SaveIASData(false);
    OnIASDataReady.Invoke();
    RefreshActiveAdSlots();
}

// Returns the position of the new entry, which adverts keep as adTextureId. Taking out or
// reordering entries of advertTextures would make the stored ids point at other pictures.
int IAS_Manager::AddAdvertTexture(engine::Texture2DPtr texture) {
    advertTextures.push_back({std::move(texture), {}, 0});
    adTextureInsertId = static_cast<int>(advertTextures.size()) - 1;
    return adTextureInsertId;
}

// Both sides must qualify: 512 by 256 is compressed, 512 by 300 is left as it is.
void IAS_Manager::CompressIfPowerOfTwo(engine::Texture2D& texture) const {
    if (compressLoadedTextures && IsPowerOfTwo(texture.width()) && IsPowerOfTwo(texture.height()))
        texture.Compress();
}

// Brings the shape's first adverts into memory one at a time, from the cached file if there is
// one, otherwise from the network. Each co_await lets other code run, which may rebuild the advert
// list, so after a wait the advert is looked up again by its letter before it is touched.
engine::Routine IAS_Manager::DownloadAdTexture(IASAdSize adSize) {
    co_await engine::NextFrame{};
    const int extra = GetMaxAdOffset(adSize);
    AdSlotData* slot = GetAdSlotData(adSize);
    const int count = slot ? static_cast<int>(slot->advert.size()) : 0;
    // The game's own advert is loaded only when at least as many extras are wanted as there are
    // adverts, for example 3 extras with 3 adverts.
    const bool selfAllowed = extra >= count;
    const std::string shape = ShapeName(adSize);
    if (advancedLogging)
        Debug::Log(shape + " slot will load " + std::to_string(extra) + " extra ads - found " +
                   std::to_string(count) + " total ads");
    engine::DataFolder folder(engine::Application::persistentDataPath());
    // The extras come on top of the first advert: with 2 extras and 5 adverts, indexes 0 to 2 are
    // loaded; with only 2 adverts the loop ends after index 1.
    for (int i = 0; i <= extra && i < count; ++i) {
        char16_t slotChar = GetSlotChar(adSize, i);
        AdData* advert = GetAdDataByChar(adSize, slotChar);
        const std::string label = shape + CharText(slotChar);
        if (advancedLogging) Debug::Log("Request to load " + label + " index " + std::to_string(i));
        if (!advert) {
            Debug::LogError("Failed to get ad data for char " + CharText(slotChar));
            co_await engine::NextFrame{};
            continue;
        }
        bool loaded = false;
        if (advert->isTextureReady && advert->lastUpdated >= advert->newUpdateTime) {
            Debug::Log(
                "Ad texture already ready and cache is up to date, no need to download "
                "anything new");
        } else if (!advert->isActive || (advert->isSelf && !selfAllowed)) {
            // Inactive adverts end up here too. Nothing is loaded, yet the listeners below are
            // still told.
            Debug::Log("This advert is for the self app, no need to download it");
        } else {
            const std::string fileName = "IAS_" + advert->fileName;
            // Tested before the name is joined to the folder's path or used for any read or write.
            if (!engine::DataFolder::IsPlainName(fileName)) {
                Debug::LogError("IAS advert file name '" + fileName +
                                "' would leave the data folder; the advert is skipped");
                co_await engine::NextFrame{};
                continue;
            }
            const std::string path = (folder.Root() / fileName).string();
            advert->isDownloading = true;
            // Stamped before the picture is in hand. A failed download is still recognisable,
            // because isTextureFileCached stays false.
            advert->lastUpdated = advert->newUpdateTime;
            if (advert->isTextureFileCached) {
                if (advancedLogging)
                    Debug::Log("Starting ad download of " + advert->packageName + " " + label +
                               " (CACHED)");
                if (!folder.Exists(fileName)) {
                    Debug::Log("Cached file " + path +
                               " does not exist! (Re-requesting image download)");
                    // Stepping back repeats the same index, and the cleared flag sends the second
                    // pass to the network branch. Without clearing it the loop would keep coming
                    // back here.
                    advert->isTextureFileCached = false;
                    --i;
                    continue;
                }
                Debug::Log("Found cached ad image for " + label);
                co_await engine::NextFrame{};
                advert = GetAdDataByChar(adSize, slotChar);
                if (!advert) continue;
                if (!LoadCachedAdTexture(*advert, fileName, label)) {
                    // A file that cannot be read or decoded takes the same way back as a missing
                    // one.
                    advert->isTextureFileCached = false;
                    --i;
                    continue;
                }
                loaded = true;
            } else {
                if (advancedLogging)
                    Debug::Log("Starting ad download of " + advert->packageName + " " + label +
                               " (NOT CACHED)");
                auto request = engine::net::WebRequest::Get(advert->imgUrl, RequestOptions());
                co_await request->Wait();
                advert = GetAdDataByChar(adSize, slotChar);
                if (!advert) continue;
                // Only a whole picture counts: a 200 answer that decodes.
                auto texture = std::make_shared<engine::Texture2D>(2, 2);
                std::string failure;
                if (request->result() != engine::net::WebResult::Success)
                    failure = request->error();
                else if (request->responseCode() != 200)
                    failure = "HTTP " + std::to_string(request->responseCode());
                else if (!texture->LoadImage(request->data()))
                    failure = "the picture from " + advert->imgUrl + " does not decode";
                // The failed advert is left without a picture or an event, and the loop goes on to
                // the next one.
                if (!failure.empty()) {
                    Debug::LogError("IAS image download error - " + failure);
                    continue;
                }
                int textureId = AddAdvertTexture(texture);
                co_await engine::NextFrame{};
                advert = GetAdDataByChar(adSize, slotChar);
                if (!advert) continue;
                // The bytes are stored as they were received, so LoadCachedAdTexture can decode
                // them the same way later. If the write fails, the picture is still used in this
                // session, but the advert is not marked as cached.
                if (folder.WriteBytes(fileName, request->data())) {
                    CompressIfPowerOfTwo(*texture);
                    // Frame files under this name belong to the picture just replaced, so they go
                    // only once the new file is written.
                    if (advert->hasAnimatedImage) DeleteAnimationFrames(FrameFilePattern(fileName));
                    advert->isTextureFileCached = true;
                } else {
                    Debug::LogError("IAS failed to create cache file - cannot write " + path);
                }
                advert->adTextureId = textureId;
                loaded = true;
            }
        }
        if (loaded) {
            advert->isDownloading = false;
            advert->isTextureReady = true;
        }
        if (advancedLogging) Debug::Log("Finished loading ad for " + advert->packageName);
        // Raised for adverts that needed no loading as well, so a listener must not take it as
        // proof of a new picture.
        OnIASImageDownloaded.Invoke(adSize);
        co_await engine::NextFrame{};
    }
    // One save after the loop stores the time stamps and cache flags changed on the way.
    SaveIASData(false);
}

// On failure the advert is left untouched and the caller clears its cache flag. On success only
// adTextureId is set here; the caller marks the advert as ready.
bool IAS_Manager::LoadCachedAdTexture(AdData& advert, const std::string& fileName,
                                      const std::string& label) {
    engine::DataFolder folder(engine::Application::persistentDataPath());
    auto bytes = folder.ReadBytes(fileName);
    if (!bytes) {
        Debug::LogError("IAS Failed to load cached ad " + label +
                        " - the file cannot be read - Ad will be re-downloaded");
        return false;
    }
    auto texture = std::make_shared<engine::Texture2D>(2, 2);
    if (!texture->LoadImage(*bytes)) {
        Debug::LogError("IAS Failed to load cached ad " + label +
                        " from cache (Corrupted?) - Ad will be re-downloaded");
        return false;
    }
    // The size test needs the decoded picture, so this has to follow LoadImage.
    CompressIfPowerOfTwo(*texture);
    advert.adTextureId = AddAdvertTexture(texture);
    if (advancedLogging) Debug::Log("Ad texture added for " + label);
    return true;
}

}  // namespace promo
