/*
 * Runs car painting in the garage: loads the cars' pictures, opens and closes the painting view,
 * keeps undo data and stores the result. Start fills loadText, the picture a car currently wears,
 * from the factory textures in clearimg or from PlayerPrefs. GoPaint puts that picture on the
 * canvas mesh mesho and drawTexture on the car; RepaintCar and RestoreDefeault change the base,
 * and clean undoes the latest action in the painter's list. A session ends through savePaint,
 * which replaces the loadText entry if baking succeeds, or closePaint, which does not; both finish
 * in leavePaint.
 */
#include "game/menus/ImageSaver.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/util/Base64.h"
#include "game/ads/AdMob_Manager.h"
#include "game/core/Config.h"
#include "game/core/GameConstants.h"
#include "game/core/Keys.h"
#include "game/core/Show.h"
#include "game/menus/SelectColor.h"
#include "game/menus/TexturePainter.h"
#include "game/promo/IAS_Manager.h"

using engine::PlayerPrefs;

namespace {

// Fully transparent pixels become opaque white, so a baked (opaque) painting
// shows the same car. Alpha alone decides: a transparent pixel of any colour.
void FillTransparent(engine::Texture2D& texture) {
    std::vector<engine::Color32> pixels = texture.GetPixels32();
    bool changed = false;
    for (engine::Color32& p : pixels)
        if (p.a == 0) {
            p = {255, 255, 255, 255};
            changed = true;
        }
    if (!changed) return;
    texture.SetPixels32(pixels);
    texture.Apply();
}

}  // namespace

// An empty store has nothing to clear, so the marker is set at once and an Awake that runs after
// this skips its DeleteAll.
void ImageSaver::MarkNewStore(bool storeEmpty) {
    if (storeEmpty) PlayerPrefs::SetInt(Keys::update1, 1);
}

void ImageSaver::Awake() {
    // Once after installation: a store from before this marker is cleared whole.
    if (!PlayerPrefs::HasKey(Keys::update1)) {
        PlayerPrefs::DeleteAll();
        // Written after DeleteAll, which would take the marker with it and have the store wiped
        // again at the next start.
        PlayerPrefs::SetInt(Keys::update1, 1);
    }
}

void ImageSaver::Start() {
    setBase(mesho && mesho->sharedMaterial() ? mesho->sharedMaterial()->mainTexture() : nullptr,
            engine::Color::white());
    loadText.resize(clearimg.size());
    // FillTransparent edits the factory texture itself, so clearimg and loadText at first share
    // the filled picture. A null entry stays null and marks a car that cannot be painted.
    for (std::size_t i = 0; i < clearimg.size(); ++i) {
        if (auto factory = std::dynamic_pointer_cast<engine::Texture2D>(clearimg[i]))
            FillTransparent(*factory);
        loadText[i] = clearimg[i];
    }
    // The cars with a factory texture are the paintable ones.
    for (std::size_t i = 0; i < cars.size() && i < loadText.size(); ++i) {
        if (!loadText[i]) continue;
        int car = int(i);
        if (PlayerPrefs::HasKey(Keys::carPaintSaved(car))) {
            if (engine::Texture2DPtr painted = ReadTexture(Keys::carPaint(car)))
                loadText[i] = painted;
            else
                engine::Debug::LogError("ImageSaver: the saved painting of car " +
                                        std::to_string(car) +
                                        " does not load; the car keeps its factory texture");
        }
        showOnCar(car, loadText[i]);
    }
}

void ImageSaver::WriteTexture(std::string_view key, const engine::Texture2D& texture) {
    PlayerPrefs::SetString(key, engine::Base64::Encode(texture.EncodeToPNG()));
}

// Null for an absent, unreadable or undecodable picture; Start then keeps the factory texture.
engine::Texture2DPtr ImageSaver::ReadTexture(std::string_view key) {
    if (PlayerPrefs::GetString(key).empty()) return nullptr;
    auto bytes = PlayerPrefs::GetPicture(key, Keys::kPaintCanvasSize, Keys::kPaintCanvasSize);
    if (!bytes) return nullptr;
    auto texture = engine::Texture2D::Create(2, 2);
    if (!texture->LoadImage(*bytes)) return nullptr;
    return texture;
}

void ImageSaver::showOnCar(int car, engine::TexturePtr texture) {
    if (car < 0 || car >= int(cars.size()) || !cars[std::size_t(car)]) return;
    engine::MeshRenderer& body = *cars[std::size_t(car)];
    int slot = car < int(ids.size()) ? ids[std::size_t(car)] : 0;
    if (slot < 0 || slot >= int(body.materials.size()) || !body.materials[std::size_t(slot)]) {
        engine::Debug::LogError("ImageSaver: car " + std::to_string(car) +
                                " has no body material " + std::to_string(slot));
        return;
    }
    // Cars of one look share their materials: each garage car paints its own copy.
    auto& material = body.materials[std::size_t(slot)];
    // The reference writes the copy into this renderer's own slot. While the renderer is its sole
    // owner, later calls reuse it.
    if (material.use_count() > 1) material = std::make_shared<engine::Material>(*material);
    material->setMainTexture(std::move(texture));
}

engine::Texture2DPtr ImageSaver::currentBaseTexture() const {
    if (!mesho || !mesho->sharedMaterial()) return nullptr;
    return std::dynamic_pointer_cast<engine::Texture2D>(mesho->sharedMaterial()->mainTexture());
}

// Sets texture and colour together: a picture goes with white, a null texture with a plain colour.
void ImageSaver::setBase(engine::TexturePtr texture, engine::Color color) {
    if (!mesho) return;
    if (engine::Material* m = mesho->material().get()) {
        m->setMainTexture(std::move(texture));
        m->color = color;
    }
}

// The visibility of allPaint is the session's state: savePaint and closePaint do nothing without
// it.
bool ImageSaver::isPainting() const {
    return allPaint && allPaint->activeInHierarchy();
}

void ImageSaver::GoPaint(int car) {
    if (Cars::IsUnique(Config::car) || car < 0 || car >= int(loadText.size()) ||
        !loadText[std::size_t(car)]) {
        engine::Debug::LogWarning("ImageSaver: car " + std::to_string(car) + " cannot be painted");
        return;
    }
    if (auto* ias = promo::IAS_Manager::instance.get())
        ias->RefreshBanners(promo::IASAdSize::Square, false, nullptr);
    if (auto* ads = AdMob_Manager::instance.get()) ads->HideBannerAd(false);
    carN = car;
    setBase(loadText[std::size_t(car)], engine::Color::white());
    showOnCar(car, drawTexture);
    Show(thirdPerson, false);
    // Records by position which objects were shown, so leavePaint brings those back and leaves
    // already hidden ones hidden.
    garageViewShown_.clear();
    for (const ObjectRef& o : garageView) {
        garageViewShown_.push_back(o && o->activeSelf());
        Show(o, false);
    }
    Show(allPaint, true);
    Show(playerCam, false);
    Show(paintCam, true);
}

void ImageSaver::RepaintCar() {
    if (!mesho || (painter && painter->saving)) return;
    if (painter) painter->ShowMarks(false);
    engine::Material& base = *mesho->material();
    // A set prevTexture means the base was already recoloured. Going from a picture to red to
    // blue, the first call keeps the picture and records repaint, the second pushes red and
    // records repaintColor; undoing twice gives red, then the picture.
    if (prevTexture) {
        prevColor.push_back(base.color);
        if (painter) painter->AddAction("repaintColor");
    } else {
        if (painter) painter->AddAction("repaint");
        prevTexture = base.mainTexture();
    }
    setBase(nullptr, SelectColor::col);
    Show(resetButton, true);
}

void ImageSaver::RestoreDefeault() {
    if (!mesho || (painter && painter->saving) || carN < 0 || carN >= int(clearimg.size())) return;
    engine::Material& base = *mesho->material();
    const engine::TexturePtr& factory = clearimg[std::size_t(carN)];
    // The same texture object means there is nothing to restore, so no undo step is recorded.
    if (base.mainTexture() == factory) return;
    // The base holds either a picture or a plain colour; the action's name tells clean which of
    // the two saved values to put back.
    if (base.mainTexture()) {
        prevTexture2 = base.mainTexture();
        if (painter) painter->AddAction("restoreTexture");
    } else {
        prevColor2 = base.color;
        if (painter) painter->AddAction("restoreColor");
    }
    setBase(factory, engine::Color::white());
    if (painter) painter->ShowMarks(false);
    Show(resetButton, true);
}

void ImageSaver::clean() {
    TexturePainter* p = painter.get();
    if (!p || p->actions.empty() || p->saving || !mesho) return;
    if (p->actions.size() == 1) Show(resetButton, false);
    const std::string last = p->actions.back();
    engine::Debug::Log("UNDO " + last);
    engine::Material& base = *mesho->material();
    if (last == "paint") {
        if (!p->paintGroups.empty()) {
            if (engine::GameObject* group = p->paintGroups.back().get()) engine::Destroy(group);
            // storePaint may refer to the group being removed. It is compared before pop_back,
            // while back() still gives that group.
            if (p->storePaint == p->paintGroups.back()) p->storePaint = nullptr;
            p->paintGroups.pop_back();
        }
    } else if (last == "decal") {
        if (!p->decalGroups.empty()) {
            if (engine::GameObject* decal = p->decalGroups.back().get()) engine::Destroy(decal);
            if (p->lastDecal == p->decalGroups.back()) p->lastDecal = nullptr;
            p->decalGroups.pop_back();
        }
    } else if (last == "repaintColor") {
        if (!prevColor.empty()) {
            base.color = prevColor.back();
            prevColor.pop_back();
        }
    } else if (last == "repaint") {
        p->ShowMarks(true);
        setBase(prevTexture, engine::Color::white());
        // Null again, so the next RepaintCar counts as a first repaint and keeps the texture.
        prevTexture = nullptr;
    } else if (last == "restoreTexture") {
        p->ShowMarks(true);
        setBase(prevTexture2, engine::Color::white());
    } else if (last == "restoreColor") {
        p->ShowMarks(true);
        setBase(nullptr, prevColor2);
    } else {
        return;  // not an action of ours: it stays
    }
    p->RemAction();
}

void ImageSaver::savePaint() {
    TexturePainter* p = painter.get();
    if (!p || p->saving || !isPainting()) return;
    prevTexture = nullptr;
    prevColor.clear();
    // Clears the lists without destroying the marks, unlike closePaint, and leaves no undo step
    // from before the save.
    p->decalGroups.clear();
    p->paintGroups.clear();
    p->actions.clear();
    // Copies for the callback: carN may change before it runs, and the Ref tells it whether this
    // saver still exists.
    int car = carN;
    engine::Ref<ImageSaver> self = this;
    p->saveTexture2D([self, car](engine::Texture2DPtr baked) {
        ImageSaver* saver = self.get();
        if (!saver) return;
        // If baking gave nothing, loadText and the stored picture stay as they were, and the view
        // is still closed.
        if (baked && car >= 0 && car < int(saver->loadText.size())) {
            saver->loadText[std::size_t(car)] = baked;
            // With saveToPC set, the new picture is kept in loadText but not written to
            // PlayerPrefs.
            bool toFile = saver->painter && saver->painter->saveToPC;
            if (!toFile) {
                WriteTexture(Keys::carPaint(car), *baked);
                // The flag goes with the painting in one flush: a painting is never on disk
                // without it.
                PlayerPrefs::SetInt(Keys::carPaintSaved(car), 1);
                PlayerPrefs::Save();
            }
        }
        saver->leavePaint();
    });
}

void ImageSaver::closePaint() {
    TexturePainter* p = painter.get();
    if (!isPainting() || (p && p->saving)) return;
    if (p) {
        p->EndStroke();
        // Walks a copy of the child list, since destroying a child may change the list itself.
        if (p->brushContainer)
            for (engine::Transform* child :
                 std::vector<engine::Transform*>(p->brushContainer->transform().children()))
                engine::Destroy(&child->gameObject());
        p->paintGroups.clear();
        p->decalGroups.clear();
        p->actions.clear();
        p->lastDecal = nullptr;
        p->storePaint = nullptr;
        p->lastZpos = {};
    }
    // A leftover prevTexture would make the next session's first repaint count as a repeated one.
    prevTexture = nullptr;
    prevColor.clear();
    leavePaint();
}

// Puts back what GoPaint switched, after a save or a close alike. A newly saved picture must be in
// loadText by now.
void ImageSaver::leavePaint() {
    if (carN >= 0 && carN < int(loadText.size())) showOnCar(carN, loadText[std::size_t(carN)]);
    Show(allPaint, false);
    Show(thirdPerson, true);
    for (std::size_t i = 0; i < garageView.size() && i < garageViewShown_.size(); ++i)
        Show(garageView[i], garageViewShown_[i]);
    Show(playerCam, true);
    Show(paintCam, false);
    // Drops a repaint colour from the base and leaves its texture alone.
    if (mesho)
        if (engine::Material* m = mesho->material().get()) m->color = engine::Color::white();
    Show(resetButton, false);
}
