/*
 * Shows one advert picture and keeps it in step with the manager through four class-level events.
 * SetupAdvert fetches the texture, ids and address for this shape and position, and asks for the
 * animation frames if there are any. Once the frames are announced, Update cycles through them by
 * reading the manager's texture list. isTextureAssigned stops a second set-up until a forced
 * change or reset clears it.
 */
#include "game/promo/IAS_Handler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "game/promo/IAS_Manager.h"

namespace promo {

void IAS_Handler::Awake() {
    selfImage = GetComponent<engine::ui::RawImage>();
    if (!selfImage) {
        engine::Debug::LogError("Raw Image component missing on IAS handler object!");
        return;
    }
    auto* button = gameObject().GetComponent<engine::ui::Button>();
    if (!button) button = gameObject().AddComponent<engine::ui::Button>();
    selfButton = button;
    // The listener holds a Ref and tests it, so a tap does nothing once the handler is gone.
    button->onClick.AddListener([self = engine::Ref<IAS_Handler>(this)] {
        if (self) self->OnMouseUp();
    });
    ClearPicture();
}

void IAS_Handler::ClearPicture() {
    if (!selfImage) return;
    selfImage->texture = nullptr;
    // Alpha 0 hides the image, which would otherwise draw as a plain white box.
    selfImage->color = {1, 1, 1, 0};
}

void IAS_Handler::OnEnable() {
    // These listeners capture this, so OnDisable has to remove each one by its stored handle.
    // SetupAdvert runs last to pick up an advert that became ready while nobody was listening.
    listeners_[0] =
        IAS_Manager::OnIASImageDownloaded.Add([this](IASAdSize s) { OnImageDownloaded(s); });
    listeners_[1] = IAS_Manager::OnForceChangeWanted.Add([this](IASAdSize s) { OnForceChange(s); });
    listeners_[2] = IAS_Manager::OnIASForceReset.Add([this] { OnForceReset(); });
    listeners_[3] =
        IAS_Manager::OnAnimatedTexturesReady.Add([this](int id) { OnAnimatedTexturesReady(id); });
    SetupAdvert();
}

void IAS_Handler::OnDisable() {
    IAS_Manager::OnIASImageDownloaded.Remove(listeners_[0]);
    IAS_Manager::OnForceChangeWanted.Remove(listeners_[1]);
    IAS_Manager::OnIASForceReset.Remove(listeners_[2]);
    IAS_Manager::OnAnimatedTexturesReady.Remove(listeners_[3]);
}

void IAS_Handler::SetupAdvert() {
    if (!selfImage || isTextureAssigned || !IAS_Manager::IsAdReady(adSize, adOffset)) return;
    engine::Texture2DPtr texture = IAS_Manager::GetAdTexture(adSize, adOffset);
    if (!texture) return;
    selfImage->texture = texture;
    selfImage->color = engine::Color::white();
    isTextureAssigned = true;
    isActiveTextureAnimated = false;
    activeId = IAS_Manager::GetAdId(adSize, adOffset);
    // Stored before loading is requested, because OnAnimatedTexturesReady compares against this
    // id.
    activeAdTextureId = IAS_Manager::GetAdTextureId(adSize, adOffset);
    activeUrl = IAS_Manager::GetAdURL(adSize, adOffset);
    IAS_Manager* manager = IAS_Manager::instance.get();
    manager->OnImpression(activeId);
    if (IAS_Manager::IsAnimatedAdTexture(adSize, adOffset))
        manager->LoadAnimatedTextures(activeAdTextureId, adSize, adOffset);
}

void IAS_Handler::OnImageDownloaded(IASAdSize shape) {
    if (shape == adSize) SetupAdvert();
}

void IAS_Handler::OnForceChange(IASAdSize shape) {
    if (shape != adSize) return;
    isTextureAssigned = false;
    isActiveTextureAnimated = false;
    // With -1, a late frames-ready event for the previous advert is ignored. The old picture stays
    // up until SetupAdvert replaces it, whereas OnForceReset clears it.
    activeAdTextureId = -1;
    SetupAdvert();
}

void IAS_Handler::OnForceReset() {
    isTextureAssigned = false;
    isActiveTextureAnimated = false;
    activeAdTextureId = -1;
    ClearPicture();
}

// Playing starts only with a frame to play; otherwise the still picture stays.
void IAS_Handler::OnAnimatedTexturesReady(int textureId) {
    if (textureId != activeAdTextureId || textureId < 0) return;
    if (!ShowFrame(0)) return;
    activeFrameIndex = 0;
    timeSinceLastFrame = 0;
    isActiveTextureAnimated = true;
}

// Checks everything on each call, because the manager may have emptied advertTextures since the
// last frame.
bool IAS_Handler::ShowFrame(int index) {
    IAS_Manager* manager = IAS_Manager::instance.get();
    if (!manager || !selfImage || activeAdTextureId < 0 ||
        activeAdTextureId >= static_cast<int>(manager->advertTextures.size()))
        return false;
    const auto& frames = manager->advertTextures[activeAdTextureId].animatedTextureFrames;
    if (index < 0 || index >= static_cast<int>(frames.size())) return false;
    selfImage->texture = frames[index].texture;
    selfImage->color = engine::Color::white();
    return true;
}

void IAS_Handler::Update() {
    if (!isActiveTextureAnimated) return;
    // Unscaled time keeps the advert playing while game time is stopped.
    timeSinceLastFrame += engine::Time::unscaledDeltaTime();
    if (timeSinceLastFrame < timeUntilNextFrame) return;
    IAS_Manager* manager = IAS_Manager::instance.get();
    if (!ShowFrame(activeFrameIndex)) {
        isActiveTextureAnimated = false;
        return;
    }
    const auto& frames = manager->advertTextures[activeAdTextureId].animatedTextureFrames;
    // The wait belongs to the frame just shown, and the index then moves on, wrapping from 2 to 0
    // with three frames. Elapsed time restarts at zero, so one Update never skips frames.
    timeUntilNextFrame = frames[activeFrameIndex].timeUntilFrameChange;
    activeFrameIndex = (activeFrameIndex + 1) % static_cast<int>(frames.size());
    timeSinceLastFrame = 0;
}

void IAS_Handler::OnMouseUp() {
    if (!selfImage || activeUrl.empty()) return;
    IAS_Manager* manager = IAS_Manager::instance.get();
    if (!manager) return;
    manager->OnClick(activeId);
    manager->OpenURL(activeUrl);
}

}  // namespace promo
