#pragma once
// Paints on the 3D car through a 2D canvas: a square base quad with the car's
// body texture, filmed by an orthographic canvas camera into a render texture
// that the car shows while painting. Brush marks and decals are sprites laid
// in front of the base quad where the pointer's ray meets the car's texture
// coordinates; later marks lie in front of earlier ones. Baking reads the
// canvas back into a new body texture.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "game/menus/Painter_BrushMode.h"

namespace engine {
class Camera;
class MeshRenderer;
namespace ui {
class Image;
}
}  // namespace engine
class ImageSaver;

// A decal template: a sticker sprite and its name.
struct PaintDecal {
    std::string name;
    engine::SpritePtr sprite;
};

class TexturePainter : public engine::Component {
public:
    using ObjectRef = engine::Ref<engine::GameObject>;

    ObjectRef brushCursor;     // with a SpriteRenderer: the cursor on the canvas
    ObjectRef brushContainer;  // parent of every mark on the canvas
    engine::Ref<engine::Camera> sceneCamera;
    engine::Ref<engine::Camera> canvasCam;
    engine::SpritePtr cursorPaint, cursorDecal;
    engine::RenderTexturePtr canvasTexture;
    engine::Ref<engine::MeshRenderer> baseMaterial;  // the canvas base quad
    Painter_BrushMode mode = Painter_BrushMode::PAINT;
    float brushSize = 1;
    engine::Color brushColor = engine::Color::white();
    bool saving = false;
    std::vector<PaintDecal> decals;
    int curDecal = 33;
    engine::Ref<engine::ui::Image> img;  // the decal preview on the tool panel
    // The decal placed last: it follows the size and rotation sliders until the tool,
    // the decal or the mode changes.
    ObjectRef lastDecal;
    float rotationDecal = 270;
    float sizeDecal = 1;
    engine::Vec3 lastZpos;
    engine::Ref<ImageSaver> imageSaver;
    static bool paintNow;  // a brush stroke is in progress
    ObjectRef storePaint;  // the group of the stroke in progress
    static bool Painting;  // the last pointer ray met a paintable surface
    static bool UIOverlay;
    std::vector<ObjectRef> paintGroups, decalGroups;  // since the last save, in order
    std::vector<float> sizeIMG;
    std::vector<std::string> actions;  // the undo stack
    // Development: also write the baked texture to a file, and keep it out of the store.
    bool saveToPC = false;
    // The layers the paintable surfaces lie on (the pointer's ray sees only these).
    int paintLayers = 1 << 2;
    // How far the pointer's ray reaches.
    float rayLength = 200;
    // Marks of one stroke lie at most this far apart (canvas units at brush size 1): a
    // quick drag draws a line, not a row of dots. Farther jumps (to another part of the
    // texture) are not joined.
    float markSpacing = 0.012f;
    float joinDistance = 0.12f;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    void nextDecal();
    void prevDecal();
    void SetBrushMode(Painter_BrushMode brushMode);
    void SetBrushSize(float newBrushSize);
    void setBrushRotation(float rotation);
    void AddAction(const std::string& name);
    void RemAction();
    // Bakes the canvas into a new texture on the base quad; `done` gets it once the canvas
    // has been drawn without the cursor and read back (a frame later).
    void saveTexture2D(std::function<void(engine::Texture2DPtr)> done = nullptr);
    // Development: the texture as a PNG file "savecar" in the data folder.
    void saveToDesktop(const engine::Texture2D& texture);

    // The pointer's ray against the paintable surfaces: the canvas position of its
    // texture coordinate, relative to brushContainer; sets Painting.
    bool HitTest(engine::Vec3& canvasPosition);
    // A stroke in progress ends: its group becomes one undo step.
    void EndStroke();
    // Shows or hides every stroke and decal placed since the last save.
    void ShowMarks(bool shown);
    static void ResetClassState();

private:
    struct Pointer {
        bool held = false, down = false, up = false;
        engine::Vec2 position;
    };
    static Pointer ReadPointer();
    void DoAction(bool hit, engine::Vec3 at);
    void printDecal(bool hit, engine::Vec3 at);
    void placeCursor(bool hit, engine::Vec3 at);
    void showPreview();
    // Puts a new mark on the canvas at `at`, in front of every earlier one.
    engine::GameObject* placeMark(engine::GameObject& mark, engine::Vec3 at);
    engine::Routine bake(std::function<void(engine::Texture2DPtr)> done);
    void writeExport(const engine::Texture2D& texture);
    bool pointerOverUi(engine::Vec2 p) const;
    void brushMark(engine::Vec3 at);

    bool strokeHasMark_ = false;
    engine::Vec3 lastMarkAt_;
};
