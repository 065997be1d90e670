#pragma once
// The cross-promotion manager ("IAS"): fetches the catalogue of the publisher's other games,
// keeps it with its advert pictures in the data folder, rotates each shape through its
// adverts, turns animated adverts into frames, and reports what was shown and tapped.
#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/net/WebRequest.h"
#include "engine/store/DataFolder.h"
#include "game/promo/ApngChunkParser.h"
#include "game/promo/ApngFrameBuilder.h"
#include "game/promo/IASAdData.h"
#include "game/promo/IASEvent.h"
#include "game/promo/IASTextureData.h"
#include "game/promo/JsonFileData.h"
#include "game/promo/PngSignature.h"

namespace promo {

class IAS_Manager : public engine::Component {
public:
    static engine::Ref<IAS_Manager> instance;

    // Where the cross-promotion server is, and the certificate file to trust for it instead
    // of the system's authorities (empty: the system's). The program sets them from its
    // command line; a release build keeps the publisher's address.
    static std::string serverBaseAddress;
    static std::string serverCertificateFile;

    std::string bundleId;
    std::string appVersion;
    int internalScriptVersion = 36;
    std::string activeJsonURL;
    int activeSlotId = 0;
    int slotIdDecimalOffset = 97;
    std::vector<std::string> installedApps;
    bool advancedLogging = false;
    bool enableAnimatedAdSupport = true;
    bool compressLoadedTextures = true;
    int squareBackscreenAds = 3;
    int tallBackscreenAds = 0;
    std::vector<IASAdSize> blacklistedSlots;
    // Hosts besides the stores' whose pages an advert may open.
    std::vector<std::string> publisherHosts = {"quartogames.com"};

    static IASEvent<> OnIASDataReady;
    static IASEvent<IASAdSize> OnIASImageDownloaded;
    static IASEvent<IASAdSize> OnForceChangeWanted;
    static IASEvent<> OnIASForceReset;
    // Raised with the texture id once an advert's animation frames are loaded.
    static IASEvent<int> OnAnimatedTexturesReady;
    // A new app run: no instance, no listeners (the server settings are the program's).
    static void ResetClassState();

    int framesUntilIASSave = -1;
    bool hasQuitForceSaveBeenCalled = false;
    bool storeSupportsIAS = false;
    std::vector<int> loggedImpressions;
    std::vector<int> loggedClicks;
    int adTextureInsertId = -1;
    AdJsonFileData advertData;
    std::vector<IASTextureData> advertTextures;
    std::array<uint8_t, 8> pngHeader = kPngSignature;
    std::vector<AnimatedTextureQueueData> animatedTextureLoadQueue;
    engine::RoutineHandle activeAnimatedTextureLoadRoutine;
    bool hasStartedIASDataDownloadThisSession = false;
    std::map<std::string, int> failedPingURLs;
    int activePings = 0;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    // --- the catalogue (data, download and cache) ---
    // Rotates the shape to its next adverts and loads their pictures.
    static void RefreshBanners(IASAdSize adSize, bool forceChangeActive,
                               const AdJsonFileData* customData);
    void RefreshActiveAdSlots(const AdJsonFileData* customData = nullptr);
    // Rebuilds advertData from the server's catalogue, keeping what the previous one knew
    // about cached pictures and rotation. False when an entry stopped it (logged); the
    // entries before it stay.
    bool MergeIASData(const JsonFileData& catalogue, const AdJsonFileData& previous,
                      bool& firstLaunch);
    void RandomizeAdSlots(const AdJsonFileData* customData = nullptr);
    AdSlotData* GetAdSlotData(IASAdSize adSize, const AdJsonFileData* customData = nullptr);
    AdData* GetAdDataByChar(IASAdSize adSize, char16_t wantedSlotChar,
                            const AdJsonFileData* customData = nullptr);
    // The letter of the advert at a position: 0 the main one, 1.. the extra ones; 0 for none.
    char16_t GetSlotChar(IASAdSize adSize, int offset, const AdJsonFileData* customData = nullptr);
    AdData* GetAdData(IASAdSize adSize, int offset, const AdJsonFileData* customData = nullptr);
    bool DoesSlotIntExist(int slotInt, const AdJsonFileData* customData = nullptr) const;
    bool DoesSlotCharExist(IASAdSize adSize, char16_t slotChar,
                           const AdJsonFileData* customData = nullptr);
    int GetSlotIndex(int slotInt, const AdJsonFileData* customData = nullptr) const;
    int GetAdIndex(IASAdSize adSize, char16_t slotChar, const AdJsonFileData* customData = nullptr);
    int GetMaxAdOffset(IASAdSize adSize) const;
    int GetUniqueUsableAdCount(IASAdSize adSize);
    bool IsPackageInstalled(const std::string& packageName) const;
    void UpdateInstalledPackages();
    void SaveIASData(bool forceSave);
    bool LoadIASData();
    void ReDownloadIASData();
    // Stops every routine of the manager and empties the animation queue.
    void ForceStopIASActions();
    void CleanupOldIASTextures();

    // --- animated adverts ---
    void LoadAnimatedTextures(int adTextureId, IASAdSize adSize, int adOffset);
    bool IsAnimatedTextureAlreadyInLoadQueue(int adTextureId) const;
    // Deletes the data-folder files matching a glob pattern such as "IAS_1a_animated_frame_*".
    void DeleteAnimationFrames(const std::string& searchPattern);

    // --- display, impressions and clicks (each neutral without a manager or when off) ---
    static bool IsAdReady(IASAdSize adSize, int offset, const AdData* adData = nullptr);
    static engine::Texture2DPtr GetAdTexture(IASAdSize adSize, int offset,
                                             const AdData* adData = nullptr);
    static const std::vector<IASAnimatedFrameData>* GetAdTextureFrames(
        IASAdSize adSize, int offset, const AdData* adData = nullptr);
    static int GetAdId(IASAdSize adSize, int offset, const AdData* adData = nullptr);
    static int GetAdTextureId(IASAdSize adSize, int offset, const AdData* adData = nullptr);
    static std::string GetAdURL(IASAdSize adSize, int offset, const AdData* adData = nullptr);
    static std::string GetAdPackageName(IASAdSize adSize, int offset,
                                        const AdData* adData = nullptr);
    static std::string GetAdFilename(IASAdSize adSize, int offset, const AdData* adData = nullptr);
    static bool IsAnimatedAdTexture(IASAdSize adSize, int offset, const AdData* adData = nullptr);

    void OnImpression(int adId);
    void OnClick(int adId);
    void PingURL(const std::string& url);
    void RetryFailedPings();
    void OpenURL(const std::string& url);
    std::string ReportUrl(const std::string& kind, int adId) const;
    engine::net::WebRequestOptions RequestOptions() const;

private:
    static const AdData* ResolveAdvert(IASAdSize adSize, int offset, const AdData* adData);
    void SubscribeToStore();
    void OnStoreInitialised();
    engine::Routine StartStoreSetup();
    void SetupStore();
    void IncSlotChar(IASAdSize adSize);
    engine::Routine DownloadIASData(bool cachedDataLoaded);
    void FinishIASData();
    engine::Routine DownloadAdTexture(IASAdSize adSize);
    bool LoadCachedAdTexture(AdData& advert, const std::string& fileName, const std::string& label);
    int AddAdvertTexture(engine::Texture2DPtr texture);
    void CompressIfPowerOfTwo(engine::Texture2D& texture) const;
    void RejectCatalogue(const std::string& crashLine, const std::string& logText);
    engine::Routine DoPingURL(std::string url);
    engine::Routine RetryPing(std::string url);
    engine::Routine DoOpenURL(std::string url);

    const AdData* FindAnimatedAdvert(IASAdSize adSize, int adTextureId) const;
    engine::Routine RunAnimatedTextureQueue(std::string filePath);
    engine::Routine AsyncLoadAnimatedTextures(int adTextureId, std::string filePath,
                                              std::string fileName);
    engine::Routine LoadCachedFrames(const engine::DataFolder& folder, std::string fileName,
                                     std::vector<float> frameTimes,
                                     std::vector<IASAnimatedFrameData>& frames);
    engine::Routine BuildFrames(const engine::DataFolder& folder, std::string fileName,
                                std::span<const uint8_t> fileBytes,
                                std::vector<IASAnimatedFrameData>& frames, bool& built);
    engine::Routine ProcessPNGChunks(ApngChunkParser& parser, bool& parsed);
    engine::Routine ApplyFilteringAndBlending(ApngFrameBuilder& builder, bool& composed);
    void AddGeneratedFrame(const std::string& path, engine::Texture2DPtr texture, float frameTime,
                           std::vector<IASAnimatedFrameData>& frames);
    bool AllFrameFilesExist(const engine::DataFolder& folder, const std::string& fileName,
                            int totalFrames) const;

    int storeListener_ = 0;
};

}  // namespace promo
