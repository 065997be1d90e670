#pragma once
// The cross-promotion manager: here the animated-advert side of it, which turns an
// animated advert file into cached still frames and loads them as textures, one advert
// at a time, spread over frames so menus stay smooth.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/store/DataFolder.h"
#include "game/promo/ApngChunkParser.h"
#include "game/promo/ApngFrameBuilder.h"
#include "game/promo/IASAdData.h"
#include "game/promo/IASEvent.h"
#include "game/promo/IASTextureData.h"
#include "game/promo/PngSignature.h"

namespace promo {

class IAS_Manager : public engine::Component {
public:
    static engine::Ref<IAS_Manager> instance;

    bool advancedLogging = false;
    bool compressLoadedTextures = true;

    // Raised with the texture id once an advert's animation frames are loaded.
    static IASEvent<int> OnAnimatedTexturesReady;

    AdJsonFileData advertData;
    std::vector<IASTextureData> advertTextures;
    std::array<uint8_t, 8> pngHeader = kPngSignature;
    std::vector<AnimatedTextureQueueData> animatedTextureLoadQueue;
    engine::RoutineHandle activeAnimatedTextureLoadRoutine;

    void Awake() override;
    void OnDestroy() override;

    // Shows the next adverts of a shape in the menu slots. The slots and the
    // catalogue rotation come with the cross-promotion display; until then a
    // refresh only counts.
    void RefreshBanners(IASAdSize adSize, bool forceChangeActive, const AdJsonFileData* customData);
    int bannerRefreshes = 0;

    void LoadAnimatedTextures(int adTextureId, IASAdSize adSize, int adOffset);
    bool IsAnimatedTextureAlreadyInLoadQueue(int adTextureId) const;
    // Deletes the data-folder files matching a glob pattern such as "IAS_1a_animated_frame_*".
    void DeleteAnimationFrames(const std::string& searchPattern);
    // Stops every routine of the manager and empties the animation queue.
    void ForceStopIASActions();

private:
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
    void AddGeneratedFrame(const std::string& path, std::span<const uint8_t> fileBytes,
                           float frameTime, std::vector<IASAnimatedFrameData>& frames);
    bool AllFrameFilesExist(const engine::DataFolder& folder, const std::string& fileName,
                            int totalFrames) const;
};

}  // namespace promo
