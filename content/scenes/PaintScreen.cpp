/*
 * Builds the garage's paint screen and connects its parts. BuildPaintController makes the bare
 * ImageSaver, and BuildPaintScreen takes it later, builds the canvas, paint camera and tool
 * panels, and fills it in last. Canvas camera, painter and saver share one render texture: the
 * camera draws the base quad, the marks and the cursor into it, and the other two hold a reference
 * to it. The building order follows need: the painter wants canvas and camera, the tool manager
 * wants sliders and painter, and the buttons want the tool manager. AllPaint is switched off once
 * all of this is joined.
 */
#include "content/scenes/PaintScreen.h"

#include <string>

#include "content/paint/PaintArt.h"
#include "content/scenes/GarageUi.h"
#include "content/scenes/MenuScene.h"
#include "content/scenes/SceneParts.h"
#include "engine/core/MeshFilter.h"
#include "engine/core/Transform.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextureResources.h"
#include "engine/ui/Button.h"
#include "engine/ui/ColorPicker.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/GameConstants.h"
#include "game/core/Keys.h"
#include "game/menus/GUIManager.h"
#include "game/menus/GarageTurntable.h"
#include "game/menus/ImageSaver.h"
#include "game/menus/MainMenu.h"
#include "game/menus/PaintCamOrbit.h"
#include "game/menus/SelectColor.h"
#include "game/menus/TexturePainter.h"
#include "game/menus/checkCar.h"

using engine::GameObject;
using engine::Vec3;
using uikit::Call;
using uikit::Place;

namespace scenes {
namespace {

// The canvas lies far below and beside the garage, beyond every garage camera's far
// plane, on a layer only the canvas camera draws.
constexpr int kCanvasLayer = 29;
const Vec3 kCanvasOrigin{4000, -400, 0};
// The paint surfaces: only rays that ask for this layer see them.
constexpr int kPaintSurfaceLayer = engine::Layers::kIgnoreRaycast;
// Half the side of the square canvas. The quad is scaled to twice this and the camera's
// orthographic half-height is the same number, so a unit quad fills the view exactly: 2 * 0.5 = 1
// unit wide in a view 1 unit high. Changing one use without the other would crop the canvas or
// leave a border.
constexpr float kCanvasHalfSize = 0.5f;
// Alpha 0: the picker's root panel takes up space and carries the component without showing a
// background.
constexpr engine::Color kClear{0, 0, 0, 0};

// The anchor is a fraction of the parent, {0, 0} at the bottom left and {1, 1} at the top right,
// so an element anchored right or top needs a negative offset to move inwards.
Place at(float x, float y, float w, float h, engine::Vec2 anchor) {
    return {.position = {x, y}, .size = {w, h}, .anchor = anchor};
}

// An exact copy of each display car's body for the pointer's ray.
void addPaintSurfaces(const Garage& garage,
                      std::vector<engine::Ref<engine::MeshRenderer>>& bodies) {
    for (const ObjectRef& car : garage.playerCar) {
        // An empty car reference or a car without this path gives null, and the null is carried
        // through the next two lookups instead of ending the loop.
        engine::Transform* body = car ? car->transform().Find("Chassis/body") : nullptr;
        auto* renderer = body ? body->gameObject().GetComponent<engine::MeshRenderer>() : nullptr;
        auto* filter = body ? body->gameObject().GetComponent<engine::MeshFilter>() : nullptr;
        // Added before the mesh check, so each car has an entry even when it is null. The index
        // here must stay the car's index, because wireImageSaver uses it to pick the factory
        // texture.
        bodies.emplace_back(renderer);
        if (!filter || !filter->mesh) continue;
        // A child of the body, so the collider turns and moves with the car on the turntable and
        // keeps matching what is drawn.
        GameObject* surface = GameObject::Create("PaintSurface", body);
        surface->setLayer(kPaintSurfaceLayer);
        engine::MeshDataPtr mesh = filter->mesh;
        surface->AddComponent<engine::MeshCollider>([mesh](engine::MeshCollider& c) {
            c.sharedMesh = mesh;
            c.raycastOnly = true;
        });
    }
}

// The raw pointers are borrowed from objects that live in the scene under AllPaint; this struct
// lasts only while the screen is built. The texture is a shared handle that the camera, painter
// and saver are each given.
struct CanvasParts {
    GameObject* container;
    GameObject* cursor;
    engine::MeshRenderer* base;
    engine::Camera* camera;
    engine::RenderTexturePtr texture;
};

CanvasParts buildCanvas(engine::Transform& parent) {
    CanvasParts out;
    GameObject* root = GameObject::Create("PaintCanvas", &parent);
    // Each canvas object is put on this layer separately. The canvas camera culls by it, so a
    // canvas object on another layer would be missing from the painted texture.
    root->setLayer(kCanvasLayer);
    root->transform().setPosition(kCanvasOrigin);
    out.container = GameObject::Create("BrushContainer", &root->transform());
    out.container->setLayer(kCanvasLayer);
    auto baseMaterial = engine::Material::Create();
    // Unlit, so the texture gets the colours as they are, not shaded by the scene's lights.
    baseMaterial->lit = false;
    GameObject* base = engine::CreatePrimitive(engine::PrimitiveType::Quad, "CanvasBase",
                                               baseMaterial, &root->transform());
    base->setLayer(kCanvasLayer);
    base->transform().setLocalScale({2 * kCanvasHalfSize, 2 * kCanvasHalfSize, 1});
    out.base = base->GetComponent<engine::MeshRenderer>();
    out.cursor = GameObject::Create("BrushCursor", &root->transform());
    out.cursor->setLayer(kCanvasLayer);
    auto* cursorSprite = out.cursor->AddComponent<engine::SpriteRenderer>();
    cursorSprite->sprite = content::BrushCursorSprite();
    cursorSprite->sortingOrder = 1;  // over every mark
    GameObject* cam = GameObject::Create("CanvasCamera", &root->transform());
    cam->setLayer(kCanvasLayer);
    // One unit in front of the quad, inside the camera's clip range of 0.1 to 5.
    cam->transform().setLocalPosition({0, 0, -1});
    // Square like the camera's view, so the canvas fills the texture without being stretched.
    out.texture = engine::RenderTexture::Create(Keys::kPaintCanvasSize, Keys::kPaintCanvasSize);
    out.camera = cam->AddComponent<engine::Camera>([&](engine::Camera& c) {
        c.orthographic = true;
        c.orthographicSize = kCanvasHalfSize;
        c.nearClipPlane = 0.1f;
        c.farClipPlane = 5;
        c.clearFlags = engine::CameraClearFlags::SolidColor;
        c.backgroundColor = engine::Color::white();
        // A mask with the one bit of the canvas layer set, which keeps the garage out of the
        // texture.
        c.cullingMask = 1 << kCanvasLayer;
        c.targetTexture = out.texture;
        // Cameras with a lower depth draw first, so the canvas texture is up to date before the
        // cameras that show the car are drawn.
        c.depth = -10;
    });
    return out;
}

// Builds a caption, a track, a fill and a knob, and returns the Slider that sits on the track. The
// place given is the track's; the caption goes 34 units higher, so a track at y 96 and 26 high
// ends at 122 and its caption starts at 130.
engine::ui::Slider* slider(engine::Transform& parent, const std::string& name,
                           const std::string& caption, const Place& place, float min, float max,
                           float value) {
    uikit::Label(parent, name + "Caption", caption,
                 {.position = {place.position.x, place.position.y + 34},
                  .size = {place.size.x, 30},
                  .anchor = place.anchor},
                 22, uikit::kText, engine::TextAnchor::MiddleLeft);
    GameObject* track = uikit::PlacedPanel(parent, name, {0.25f, 0.28f, 0.36f, 1}, place);
    auto* s = track->AddComponent<engine::ui::Slider>();
    s->minValue = min;
    s->maxValue = max;
    GameObject* fill = uikit::PlacedPanel(track->transform(), name + "Fill", uikit::kButton,
                                          {.size = {0, 0}, .anchor = {0, 0.5f}});
    auto* fillRect = fill->GetComponent<engine::ui::RectTransform>();
    // Both anchors have x 0, so the fill starts with no width at the track's left end. Vertically
    // it spans 0.2 to 0.8 of the track, which is 15.6 units of a 26 unit track. The zero sizeDelta
    // below makes the anchors alone decide the size.
    fillRect->anchorMin = {0, 0.2f};
    fillRect->anchorMax = {0, 0.8f};
    fillRect->sizeDelta = {0, 0};
    // Presses pass through the fill, and through the knob below, to the track, which holds the
    // Slider.
    fill->GetComponent<engine::ui::Image>()->raycastTarget = false;
    GameObject* knob = uikit::PlacedPanel(track->transform(), name + "Knob", {1, 1, 1, 1},
                                          {.size = {18, place.size.y + 12}, .anchor = {0, 0.5f}});
    auto* knobRect = knob->GetComponent<engine::ui::RectTransform>();
    // Centred on its own position, so the knob's middle marks the value. It is 12 units taller
    // than the track: 38 for a track of 26.
    knobRect->pivot = {0.5f, 0.5f};
    knob->GetComponent<engine::ui::Image>()->raycastTarget = false;
    s->handleRect = knobRect;
    s->fillRect = fillRect;
    // Set last, when the range, knob and fill are in place, so the opening value has something to
    // act on. No listener is attached yet, so it reaches nobody outside the slider.
    s->setValue(value);
    return s;
}

// The colour picker of the brush and the flat repaint; it opens on red.
GameObject* buildPicker(engine::Transform& parent) {
    GameObject* panel = uikit::PlacedPanel(parent, "PaintColourUI", uikit::kPanel,
                                           at(-30, 40, 330, 300, {1, 0.5f}));
    uikit::Label(panel->transform(), "PaintColourTitle", "COLOUR", at(0, -8, 300, 36, {0.5f, 1}),
                 24);
    GameObject* root = uikit::PlacedPanel(panel->transform(), "PaintColorPicker", kClear,
                                          at(0, -52, 290, 170, {0.5f, 1}));
    auto* picker = root->AddComponent<engine::ui::ColorPicker>();
    // Both picture parts hang under the picker's root, so the places below are measured inside its
    // 290 by 170 area.
    auto raw = [&](const char* name, const Place& place) {
        return uikit::Placed(root->transform(), name, place)->AddComponent<engine::ui::RawImage>();
    };
    // The field is held to the left edge and the bar to the right: 230 + 44 of the 290 units,
    // which leaves a gap of 16 between them.
    picker->field = raw("PaintHueSaturation", at(0, 0, 230, 170, {0, 0.5f}));
    picker->valueBar = raw("PaintValue", at(0, 0, 44, 170, {1, 0.5f}));
    // Each marker is a child of the picture it marks, so its position is relative to that picture.
    // The value marker is 52 wide on a bar of 44 and sticks out 4 units on each side.
    picker->fieldMarker = garage::Box(picker->field->transform(), "PaintFieldMarker",
                                      {.size = {12, 12}}, {1, 1, 1, 1});
    picker->valueMarker = garage::Box(picker->valueBar->transform(), "PaintValueMarker",
                                      {.size = {52, 6}}, {1, 1, 1, 1});
    auto* preview = garage::Box(panel->transform(), "PaintColorPreview",
                                at(0, 20, 290, 44, {0.5f, 0}), {1, 0, 0, 1});
    picker->preview = preview;
    // Comes after the field, bar, markers and preview are attached, so the opening colour can show
    // on them all.
    picker->setColor({0.9f, 0.05f, 0.05f, 1});
    // SelectColor is given the same preview image as the picker, so both work with one swatch.
    panel->AddComponent<SelectColor>()->cubion = preview;
    return panel;
}

// The camera that circles the car while it is painted; the turntable holds
// still while it shows.
GameObject* buildPaintCamera(const Garage& garage) {
    GameObject* paintCam = BuildCamera("PaintCamera", {0, 1.6f, 5.2f}, {0, 0.7f, 0}, false, 50);
    paintCam->AddComponent<PaintCamOrbit>([](PaintCamOrbit& o) {
        o.yaw = 125;
        o.distance = 5.4f;
        o.height = 1.1f;
    });
    // The camera is added to the turntable's list, which leaves other entries in place. With no
    // player object or no turntable this step is skipped and the camera is still returned.
    if (garage.playerObject)
        if (auto* turntable = garage.playerObject->GetComponent<GarageTurntable>())
            turntable->holdWhileShown.emplace_back(paintCam);
    return paintCam;
}

// What the decal panel hands on: the pack and both sliders go to the GUIManager, and the painter
// goes to the GUIManager and the ImageSaver.
struct DecalTools {
    GameObject* pack;
    TexturePainter* painter;
    engine::ui::Slider* size;
    engine::ui::Slider* turn;
};

// The decal tool: the preview with its arrows, size and turn; the painter
// that draws on the canvas shows its decal in the preview.
DecalTools buildDecalTools(engine::Transform& u, GameObject& allPaint, const CanvasParts& canvas,
                           GameObject& paintCam, ImageSaver& saver) {
    DecalTools out{};
    out.pack = uikit::PlacedPanel(u, "DecalTools", uikit::kPanel, at(30, 30, 330, 330, {0, 0}));
    engine::Transform& d = out.pack->transform();
    uikit::Label(d, "DecalTitle", "DECAL", at(0, -8, 300, 34, {0.5f, 1}), 24);
    auto* preview = garage::Box(d, "DecalPreview", at(0, -50, 110, 110, {0.5f, 1}), {1, 1, 1, 1});
    // The painter is put on AllPaint and not on the decal panel, so hiding that panel for another
    // tool does not switch it off.
    out.painter = allPaint.AddComponent<TexturePainter>([&](TexturePainter& p) {
        p.brushCursor = canvas.cursor;
        p.brushContainer = canvas.container;
        p.sceneCamera = paintCam.GetComponent<engine::Camera>();
        p.canvasCam = canvas.camera;
        p.cursorPaint = content::BrushCursorSprite();
        p.canvasTexture = canvas.texture;
        p.baseMaterial = canvas.base;
        p.decals = content::PaintDecals();
        p.sizeIMG = content::DecalPreviewSizes();
        p.imageSaver = &saver;
        // A bit mask, not a layer number. It must name the same layer that addPaintSurfaces gives
        // the colliders, or the painter's rays would find no car.
        p.paintLayers = 1 << kPaintSurfaceLayer;
        p.img = preview;
    });
    // The button callbacks outlive this function, so they hold a Ref and not the local raw
    // pointer.
    engine::Ref<TexturePainter> pr = out.painter;
    uikit::Buttons(d, {{"prevDecal", "<", at(20, -70, 70, 70, {0, 1}),
                        Call(pr, &TexturePainter::prevDecal), uikit::kButtonDark},
                       {"nextDecal", ">", at(-20, -70, 70, 70, {1, 1}),
                        Call(pr, &TexturePainter::nextDecal), uikit::kButtonDark}});
    // The two sliders stack from the panel's bottom. The upper caption ends at 96 + 34 + 30 = 160,
    // and the preview's lower edge is at 330 - 50 - 110 = 170, so 10 units stay free.
    out.size = slider(d, "DecalSize", "SIZE", at(24, 96, 282, 26, {0, 0}), 0.3f, 3, 1);
    out.turn = slider(d, "DecalTurn", "TURN", at(24, 24, 282, 26, {0, 0}), 0, 360, 270);
    return out;
}

// The repaint tools: the whole body in the picked colour, or the factory texture.
GameObject* buildRepaintTools(engine::Transform& u, const engine::Ref<ImageSaver>& sv) {
    // Stands in the same bottom left corner as the decal and brush panels; they would overlap if
    // two were shown together.
    GameObject* repaintPack =
        uikit::PlacedPanel(u, "RepaintTools", uikit::kPanel, at(30, 30, 330, 190, {0, 0}));
    uikit::Label(repaintPack->transform(), "RepaintTitle", "WHOLE BODY",
                 at(0, -8, 300, 34, {0.5f, 1}), 24);
    // These two call the ImageSaver directly and do not pass through the GUIManager, which handles
    // the choice of tool.
    uikit::Buttons(
        repaintPack->transform(),
        {{"RepaintCar", "FILL", at(0, 84, 280, 56, {0.5f, 0}), Call(sv, &ImageSaver::RepaintCar)},
         {"RestoreDefeault", "FACTORY", at(0, 18, 280, 56, {0.5f, 0}),
          Call(sv, &ImageSaver::RestoreDefeault), uikit::kButtonDark}});
    return repaintPack;
}

// The tool choice and the view; then undo (hidden until there is a stroke),
// save and back. Undo's button is returned.
GameObject* buildPaintButtons(engine::Transform& u, const engine::Ref<GUIManager>& tl,
                              GameObject& paintCam, const engine::Ref<ImageSaver>& sv) {
    // The two arrows flank the mode label: it is 420 wide and so reaches 210 either side of the
    // middle, and the arrows start at 250 - 30 = 220.
    uikit::Buttons(u, {{"prevMode", "<", at(-250, -30, 60, 50, {0.5f, 1}),
                        Call(tl, &GUIManager::prevMode), uikit::kButtonDark},
                       {"nextMode", ">", at(250, -30, 60, 50, {0.5f, 1}),
                        Call(tl, &GUIManager::nextMode), uikit::kButtonDark},
                       {"decalMode", "DECALS", at(30, -110, 200, 54, {0, 1}),
                        Call(tl, &GUIManager::decalMode), uikit::kButtonDark},
                       {"paintMode", "BRUSH", at(30, -172, 200, 54, {0, 1}),
                        Call(tl, &GUIManager::paintMode), uikit::kButtonDark},
                       {"repainterMode", "REPAINT", at(30, -234, 200, 54, {0, 1}),
                        Call(tl, &GUIManager::repainterMode), uikit::kButtonDark}});
    engine::Ref<PaintCamOrbit> orbit = paintCam.GetComponent<PaintCamOrbit>();
    uikit::Buttons(u, {{"turnLeft", "<", at(-210, 30, 80, 60, {0.5f, 0}),
                        Call(orbit, &PaintCamOrbit::turnLeft), uikit::kButtonDark},
                       {"raise", "TOP", at(-100, 30, 110, 60, {0.5f, 0}),
                        Call(orbit, &PaintCamOrbit::raise), uikit::kButtonDark},
                       {"turnRight", ">", at(10, 30, 80, 60, {0.5f, 0}),
                        Call(orbit, &PaintCamOrbit::turnRight), uikit::kButtonDark}});
    auto bottom = uikit::Buttons(
        u, {{"clean", "UNDO", at(-390, 30, 150, 60, {1, 0}), Call(sv, &ImageSaver::clean),
             uikit::kButtonDark},
            {"savePaint", "SAVE", at(-210, 30, 150, 60, {1, 0}), Call(sv, &ImageSaver::savePaint)},
            {"closePaint", "BACK", at(-30, 30, 150, 60, {1, 0}), Call(sv, &ImageSaver::closePaint),
             uikit::kButtonDark}});
    // The buttons come back in the order they were listed, so index 0 is UNDO. A button put before
    // it in the list would be hidden and returned in its place.
    GameObject* undo = &bottom[0]->gameObject();
    undo->SetActive(false);
    return undo;
}

// The paint controller's parts: the garage's car bodies with their factory
// textures (the unique car has none), the canvas and the screen's objects.
void wireImageSaver(ImageSaver& saver, const Garage& garage, const CarEditors& editors,
                    const CanvasParts& canvas, TexturePainter* painter, GameObject* allPaint,
                    GameObject* paintCam, GameObject* undo) {
    std::vector<engine::Ref<engine::MeshRenderer>> bodies;
    addPaintSurfaces(garage, bodies);
    // The same base renderer that the painter holds as baseMaterial, so both act on one quad.
    saver.mesho = canvas.base;
    saver.painter = painter;
    saver.cars = bodies;
    // One zero for each body, so ids and cars can be indexed alike.
    saver.ids.assign(bodies.size(), 0);
    saver.clearimg.clear();
    // The body index doubles as the car number: body 3 loads "scar3". A unique car still gets a
    // null entry, since leaving it out would shift the textures of the cars after it.
    for (int i = 0; i < int(bodies.size()); ++i)
        saver.clearimg.push_back(Cars::IsUnique(i)
                                     ? nullptr
                                     : engine::TextureResources::Load("scar" + std::to_string(i)));
    saver.drawTexture = canvas.texture;
    saver.allPaint = allPaint;
    saver.thirdPerson = editors.customization;
    saver.playerCam = garage.customizationCam;
    saver.paintCam = paintCam;
    saver.resetButton = undo;
}

}  // namespace

// Gives the component with none of its references set. The same object must be passed to
// BuildPaintScreen, which fills them.
engine::Ref<ImageSaver> BuildPaintController() {
    return GameObject::Create("PaintController")->AddComponent<ImageSaver>();
}

PaintScreen BuildPaintScreen(ImageSaver& saver, const MenuController& c, const Garage& garage,
                             const CarSelection& cars, const CarEditors& editors) {
    PaintScreen out;
    // Comes before the canvas, the decals and the factory textures are asked for below.
    content::RegisterPaintResources(engine::World::current());
    out.saver = &saver;
    GameObject* allPaint = GameObject::Create("AllPaint");
    out.allPaint = allPaint;
    CanvasParts canvas = buildCanvas(allPaint->transform());
    GameObject* paintCam = buildPaintCamera(garage);
    out.paintCam = paintCam;

    // The tool panel on its own canvas, over the menu's.
    GameObject* ui = uikit::Canvas("PaintUI", 3);
    // Under AllPaint the panel appears and disappears with the rest of the screen; false keeps its
    // own local placement instead of recomputing it from the world position.
    ui->transform().SetParent(&allPaint->transform(), false);
    engine::Transform& u = ui->transform();
    uikit::Label(u, "PaintTitle", "PAINT", at(40, -24, 300, 60, {0, 1}), 46, uikit::kText,
                 engine::TextAnchor::MiddleLeft);
    // Starts empty; the GUIManager gets it as guiTextMode. Rich text lets the mode's name carry
    // markup.
    auto* modeLabel = uikit::Label(u, "PaintMode", "", at(0, -30, 420, 50, {0.5f, 1}), 30);
    modeLabel->richText = true;

    DecalTools decal = buildDecalTools(u, *allPaint, canvas, *paintCam, saver);
    out.painter = decal.painter;
    engine::Ref<ImageSaver> sv = &saver;

    // The brush tool: its size.
    GameObject* brushPack =
        uikit::PlacedPanel(u, "BrushTools", uikit::kPanel, at(30, 30, 330, 130, {0, 0}));
    uikit::Label(brushPack->transform(), "BrushTitle", "BRUSH", at(0, -8, 300, 34, {0.5f, 1}), 24);
    auto* brushSize = slider(brushPack->transform(), "BrushSize", "SIZE",
                             at(24, 24, 282, 26, {0, 0}), 0.3f, 4, 1);
    GameObject* repaintPack = buildRepaintTools(u, sv);
    GameObject* picker = buildPicker(u);

    // The picker belongs to two packs, so the brush and the whole-body fill share one colour. Code
    // that switches packs must not hide it for the old pack after showing it for the new one.
    auto* tools = allPaint->AddComponent<GUIManager>([&](GUIManager& g) {
        g.guiTextMode = modeLabel;
        g.sizeDecal = decal.size;
        g.sizePoint = brushSize;
        g.rotation = decal.turn;
        g.painter = decal.painter;
        g.packPaint = {brushPack, picker};
        g.packDecal = {decal.pack};
        g.packRepainter = {repaintPack, picker};
    });
    out.tools = tools;
    engine::Ref<GUIManager> tl = tools;
    // Attached after slider() has set the opening values, so building the screen does not trigger
    // these. The float is ignored, because the GUIManager holds the sliders themselves, and both
    // size sliders lead to one method. The Ref is tested in case the manager is gone.
    decal.size->onValueChanged.AddListener([tl](float) {
        if (tl) tl->UpdateSizeSlider();
    });
    brushSize->onValueChanged.AddListener([tl](float) {
        if (tl) tl->UpdateSizeSlider();
    });
    decal.turn->onValueChanged.AddListener([tl](float) {
        if (tl) tl->UpdateRotationSlider();
    });
    GameObject* undo = buildPaintButtons(u, tl, *paintCam, sv);
    wireImageSaver(saver, garage, editors, canvas, decal.painter, allPaint, paintCam, undo);
    // Comes after the wiring. The paint camera is not made under AllPaint, so this does not reach
    // it; the saver gets both objects to switch.
    allPaint->SetActive(false);

    // PAINT on the customisation panel opens it; Escape leaves it as BACK does.
    if (cars.check) cars.check->imageSaver = &saver;
    // Without a customisation panel there is no PAINT button, but the screen is still built and
    // returned.
    if (editors.customization) {
        engine::Ref<checkCar> check = cars.check;
        uikit::Button(editors.customization->transform(), "goPaint", "PAINT",
                      at(0, 126, 240, 70, {0.5f, 0}), Call(check, &checkCar::goPaint));
    }
    if (c.menu) c.menu->painting = &saver;
    return out;
}

}  // namespace scenes
