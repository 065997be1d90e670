#pragma once
// The garage's paint controller: opens painting for a car (the car shows the
// live canvas, the paint camera and panel come up), the flat repaint, the
// factory texture, undo, and the save that bakes the canvas into the car's
// body texture and keeps it in the settings store as a Base64 PNG under
// "car" + car with its "save" flag. At creation it also runs the one-time
// store reset ("update1") and puts each car's saved painting on it.
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture.h"
#include "engine/render/Texture2D.h"

namespace engine {
class MeshRenderer;
}
class TexturePainter;

class ImageSaver : public engine::Component {
public:
    using ObjectRef = engine::Ref<engine::GameObject>;

    engine::Ref<engine::MeshRenderer> mesho;   // the canvas base quad
    std::vector<engine::TexturePtr> loadText;  // current body texture per car
    std::vector<engine::TexturePtr> clearimg;  // factory texture per car
    int carN = 0;
    engine::Ref<TexturePainter> painter;
    std::vector<engine::Ref<engine::MeshRenderer>> cars;  // the garage cars' bodies
    std::vector<int> ids;                                 // their body material slot
    engine::TexturePtr drawTexture;                       // the live canvas
    ObjectRef allPaint, thirdPerson, playerCam, paintCam;
    // The rest of the garage view that steps away while painting (the strolling driver
    // and its shadow); each comes back as it was.
    std::vector<ObjectRef> garageView;
    engine::TexturePtr prevTexture, prevTexture2;
    engine::Color prevColor2 = engine::Color::white();
    ObjectRef resetButton;  // the undo button
    std::vector<engine::Color> prevColor;

    void Awake() override;
    void Start() override;

    // Called as the run opens the store, before anything writes to it: a store that is
    // empty then belongs to this version, so the one-time reset (for saves from before
    // paintings) must never clear what this run and the next write to it.
    static void MarkNewStore(bool storeEmpty);

    // Opens painting for `car` (ordinary cars only).
    void GoPaint(int car);
    bool isPainting() const;
    // Buttons.
    void savePaint();
    void clean();
    void RepaintCar();
    void RestoreDefeault();
    // Leaves painting without saving: the marks since the last save are dropped.
    void closePaint();

    // The store operations: a texture kept under `key` as Base64 of a PNG, and back.
    // Reading gives nothing for a missing or empty value, or one that is not a loadable
    // PNG of at most the paint canvas's size (logged).
    static void WriteTexture(std::string_view key, const engine::Texture2D& texture);
    static engine::Texture2DPtr ReadTexture(std::string_view key);

private:
    engine::Texture2DPtr currentBaseTexture() const;
    void setBase(engine::TexturePtr texture, engine::Color color);
    void showOnCar(int car, engine::TexturePtr texture);
    void leavePaint();
    std::vector<bool> garageViewShown_;
};
