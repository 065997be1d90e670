/*
 * Lets the player paint strokes and print decals by placing sprites on a flat canvas, then bakes
 * that canvas into a texture. Update reads the pointer, HitTest turns the touched surface point
 * into a canvas position, and DoAction extends a stroke or printDecal drops a decal on release.
 * Both kinds of mark go through placeMark, which steps lastZpos. saveTexture2D starts bake, which
 * hands the picture to the base material and removes the marks; saving blocks new marks meanwhile.
 */
#include "game/menus/TexturePainter.h"

#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/store/DataFolder.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "game/core/Show.h"
#include "game/menus/ImageSaver.h"
#include "game/menus/SelectColor.h"

using engine::GameObject;
using engine::Vec3;

bool TexturePainter::paintNow = false;
bool TexturePainter::Painting = false;
bool TexturePainter::UIOverlay = false;

namespace {

// The depth step between marks: each new one lies just in front of the last.
constexpr float kMarkStep = 0.000001f;
constexpr const char* kBrushResource = "TexturePainter-Instances/BrushEntity";
// Named decals whose preview is not square.
struct PreviewShape {
    const char* name;
    Vec3 scale;
};
// A scale listed here replaces the sizeIMG entry for a decal of the same name.
constexpr PreviewShape kPreviewShapes[] = {
    {"flamea", {1, 0.6f, 1}}, {"new11", {2, 0.4f, 1}}, {"LOGODECAL", {1.2f, 0.6f, 1}}};

}  // namespace

// The flags are static and outlive any one painter, so they need an explicit reset.
void TexturePainter::ResetClassState() {
    paintNow = false;
    Painting = false;
    UIOverlay = false;
}

void TexturePainter::Awake() {
    rotationDecal = 270;
    curDecal = 33;
    if (brushCursor) {
        brushCursor->transform().setLocalEulerAngles({0, 0, 270});
        brushCursor->SetActive(false);
    }
    showPreview();
}

void TexturePainter::OnEnable() {
    // A bake cut short when painting closed does not keep the next session from drawing.
    saving = false;
}

void TexturePainter::showPreview() {
    // The starting index may lie past a short list; then no preview is set. nextDecal brings it
    // back in range: with 10 decals, (33 + 1) % 10 = 4.
    if (curDecal < 0 || curDecal >= int(decals.size())) return;
    const PaintDecal& decal = decals[std::size_t(curDecal)];
    cursorDecal = decal.sprite;
    // In PAINT mode the cursor keeps its paint sprite; cursorDecal is remembered so that
    // SetBrushMode can put it back.
    if (brushCursor && mode != Painter_BrushMode::PAINT)
        if (auto* sr = brushCursor->GetComponent<engine::SpriteRenderer>())
            sr->sprite = cursorDecal;
    if (!img) return;
    img->sprite = decal.sprite;
    float s = curDecal < int(sizeIMG.size()) ? sizeIMG[std::size_t(curDecal)] : 1.0f;
    Vec3 scale{s, s, 1};
    for (const PreviewShape& shape : kPreviewShapes)
        if (decal.name == shape.name) scale = shape.scale;
    img->transform().setLocalScale(scale);
}

void TexturePainter::nextDecal() {
    if (decals.empty()) return;
    // Letting go of the printed decal stops Update from turning and resizing it with later
    // settings.
    lastDecal = nullptr;
    curDecal = (curDecal + 1) % int(decals.size());
    showPreview();
}

void TexturePainter::prevDecal() {
    if (decals.empty()) return;
    lastDecal = nullptr;
    curDecal = (curDecal - 1 + int(decals.size())) % int(decals.size());
    showPreview();
}

void TexturePainter::SetBrushMode(Painter_BrushMode brushMode) {
    lastDecal = nullptr;
    paintNow = false;
    mode = brushMode;
    if (brushCursor)
        if (auto* sr = brushCursor->GetComponent<engine::SpriteRenderer>())
            sr->sprite = mode == Painter_BrushMode::PAINT ? cursorPaint : cursorDecal;
}

void TexturePainter::SetBrushSize(float newBrushSize) {
    // brushSize applies to marks still to come, while sizeDecal is what Update applies to the
    // decal printed last.
    brushSize = sizeDecal = newBrushSize;
    if (brushCursor)
        brushCursor->transform().setLocalScale({newBrushSize, newBrushSize, newBrushSize});
}

void TexturePainter::setBrushRotation(float rotation) {
    rotationDecal = rotation;
    if (brushCursor) brushCursor->transform().setLocalEulerAngles({0, 0, rotation});
}

void TexturePainter::AddAction(const std::string& name) {
    actions.push_back(name);
}

void TexturePainter::RemAction() {
    // pop_back on an empty vector is undefined behaviour, hence the check.
    if (!actions.empty()) actions.pop_back();
}

TexturePainter::Pointer TexturePainter::ReadPointer() {
    Pointer p;
    if (engine::Input::touchCount() > 0) {
        engine::Touch t = engine::Input::GetTouch(0);
        p.position = t.position;
        p.down = t.phase == engine::TouchPhase::Began;
        p.up = t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled;
        // The release frame does not count as held, so in Update it ends a stroke or prints a
        // decal without adding a brush mark.
        p.held = !p.up;
    } else {
        // Without a touch only the position is filled in; the flags keep Pointer's defaults.
        engine::Vec3 m = engine::Input::mousePosition();
        p.position = {m.x, m.y};
    }
    return p;
}

bool TexturePainter::pointerOverUi(engine::Vec2 p) const {
    auto* ui = world().GetSystem<engine::ui::EventSystem>();
    return ui && ui->IsPointerOverUi(p);
}

bool TexturePainter::HitTest(Vec3& canvasPosition) {
    Painting = false;
    engine::Camera* camera = sceneCamera.get();
    if (!camera) return false;
    Pointer pointer = ReadPointer();
    engine::Ray ray = camera->ScreenPointToRay(pointer.position);
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(ray.origin, ray.direction, hit, rayLength, paintLayers))
        return false;
    auto* mesh = dynamic_cast<engine::MeshCollider*>(hit.collider.get());
    // The canvas position is built from the hit's texture coordinate, so anything but a triangle
    // of a mesh collider is turned down.
    if (!mesh || hit.triangleIndex < 0) return false;
    const GameObject& surface = mesh->gameObject();
    // These surfaces still stop the ray, so a paintable one behind them is not reached.
    if (surface.CompareTag("garage") || surface.CompareTag("Car")) return false;
    Painting = true;
    // The base quad spans the canvas camera's square view (half-size s) centred on the
    // container: texture coordinate (u, v) lies at (2su - s, 2sv - s).
    float s = canvasCam ? canvasCam->orthographicSize : 0.5f;
    // With s at 0.5, texture coordinate (0.75, 0.5) lands at (0.25, 0).
    canvasPosition = {2 * s * hit.textureCoord.x - s, 2 * s * hit.textureCoord.y - s, 0};
    return true;
}

GameObject* TexturePainter::placeMark(GameObject& mark, Vec3 at) {
    if (brushContainer) {
        mark.transform().SetParent(&brushContainer->transform(), false);
        mark.setLayer(brushContainer->layer());
    }
    // lastZpos carries the depth built up so far: the 100th mark since the last bake lies 99
    // steps, or 0.000099, in front of the first.
    mark.transform().setLocalPosition(at + lastZpos);
    mark.transform().setLocalScale({brushSize, brushSize, brushSize});
    mark.transform().setLocalRotation(brushCursor ? brushCursor->transform().localRotation()
                                                  : engine::Quat::Euler(0, 0, rotationDecal));
    lastZpos.z -= kMarkStep;
    if (imageSaver) Show(imageSaver->resetButton, true);
    return &mark;
}

void TexturePainter::DoAction(bool hit, Vec3 at) {
    if (saving) return;
    if (hit && mode == Painter_BrushMode::PAINT) {
        lastDecal = nullptr;
        float gap = engine::Distance(at, lastMarkAt_);
        // The lower bound keeps the division below from failing when the brush size is 0.
        float step = std::max(markSpacing * brushSize, 1e-4f);
        // Fills the gap a fast finger leaves between two frames. A gap of joinDistance brush sizes
        // or more stays open, since points close together on the surface can lie far apart on the
        // canvas.
        if (strokeHasMark_ && gap > step && gap < joinDistance * brushSize) {
            // A gap of 1.0 with a step of 0.3 gets 3 marks in between; the cap of 64 bounds the
            // objects made in one frame.
            int between = std::min(int(gap / step), 64);
            for (int i = 1; i <= between; ++i)
                brushMark(lastMarkAt_ + (at - lastMarkAt_) * (float(i) / float(between + 1)));
        }
        brushMark(at);
    } else if (!hit && paintNow) {
        // Sliding off the surface ends the stroke. Coming back does not resume it, because Update
        // sets paintNow only on a new press.
        EndStroke();
    }
}

void TexturePainter::brushMark(Vec3 at) {
    GameObject* mark = engine::Resources::Instantiate(kBrushResource);
    if (!mark) return;  // the resource's absence is logged
    if (auto* sr = mark->GetComponent<engine::SpriteRenderer>()) sr->color = brushColor;
    placeMark(*mark, at);
    // placeMark has put the mark under the container; moving it into the stroke's group lets
    // ShowMarks switch the whole stroke as one object.
    if (storePaint) mark->transform().SetParent(&storePaint->transform(), true);
    strokeHasMark_ = true;
    lastMarkAt_ = at;
}

void TexturePainter::printDecal(bool hit, Vec3 at) {
    if (saving || !hit || mode == Painter_BrushMode::PAINT) return;
    if (curDecal < 0 || curDecal >= int(decals.size())) return;
    const PaintDecal& decal = decals[std::size_t(curDecal)];
    GameObject* mark = GameObject::Create(decal.name);
    mark->AddComponent<engine::SpriteRenderer>()->sprite = decal.sprite;
    placeMark(*mark, at);
    // Until this reference is dropped, Update keeps applying the current rotation and size, so a
    // decal can still be adjusted after printing.
    lastDecal = mark;
    AddAction("decal");
    decalGroups.emplace_back(mark);
}

void TexturePainter::EndStroke() {
    // Several paths may end the same stroke; the check makes sure it adds one group and one
    // action.
    if (!paintNow) return;
    paintGroups.push_back(storePaint);
    AddAction("paint");
    paintNow = false;
    strokeHasMark_ = false;
}

void TexturePainter::ShowMarks(bool shown) {
    for (const ObjectRef& group : paintGroups) Show(group, shown);
    for (const ObjectRef& decal : decalGroups) Show(decal, shown);
}

void TexturePainter::placeCursor(bool hit, Vec3 at) {
    if (!brushCursor) return;
    bool shown = mode != Painter_BrushMode::REPAINT && hit && !saving;
    brushCursor->SetActive(shown);
    if (shown) {
        // The hit position is relative to the container while the cursor is placed in world space,
        // so the container's position is added.
        Vec3 base = brushContainer ? brushContainer->transform().position() : Vec3{};
        brushCursor->transform().setPosition(at + base);
    }
}

void TexturePainter::Update() {
    if (mode == Painter_BrushMode::REPAINT) paintNow = false;
    if (GameObject* decal = lastDecal.get()) {
        decal->transform().setLocalEulerAngles({0, 0, rotationDecal});
        decal->transform().setLocalScale({sizeDecal, sizeDecal, sizeDecal});
    }
    Pointer pointer = ReadPointer();
    if (pointerOverUi(pointer.position)) {
        // Dragging onto the UI closes the stroke, so it is recorded even if the finger lifts
        // there.
        EndStroke();
        Show(brushCursor, false);
        UIOverlay = true;
        return;
    }
    UIOverlay = false;
    brushColor = SelectColor::col;
    Vec3 at;
    bool hit = HitTest(at);
    if (mode != Painter_BrushMode::REPAINT) {
        // Runs before the press is handled, so the press frame only opens a group and the first
        // mark comes with the next held frame.
        if (pointer.held && (mode != Painter_BrushMode::PAINT || paintNow)) DoAction(hit, at);
        if (pointer.down && hit && mode == Painter_BrushMode::PAINT) {
            GameObject* group = GameObject::Create(
                "GroupPaint", brushContainer ? &brushContainer->transform() : nullptr);
            if (brushContainer) group->setLayer(brushContainer->layer());
            storePaint = group;
            paintNow = true;
            strokeHasMark_ = false;
        }
        if (pointer.up) {
            // Decals are printed on release, so the cursor can be moved into place first.
            printDecal(hit, at);
            EndStroke();
        }
    }
    placeCursor(hit, at);
}

void TexturePainter::saveTexture2D(std::function<void(engine::Texture2DPtr)> done) {
    Show(brushCursor, false);
    // Set before the routine starts, so no mark is added during the frames bake waits.
    saving = true;
    StartRoutine(bake(std::move(done)));
}

engine::Routine TexturePainter::bake(std::function<void(engine::Texture2DPtr)> done) {
    // The canvas is drawn once more without the cursor before it is read: a whole frame
    // (update and render) goes by, wherever in a frame the save was asked for.
    co_await engine::NextFrame{};
    co_await engine::NextFrame{};
    engine::Texture2DPtr baked;
    if (canvasTexture && !canvasTexture->everDrawn()) {
        // Without a renderer the marks were never drawn: a bake would store a black car.
        engine::Debug::LogError(
            "TexturePainter: the canvas has never been drawn; the painting is not saved");
    } else if (canvasTexture) {
        engine::RenderTexture* previous = engine::RenderTexture::active;
        // ReadPixels reads from the active render target, so the canvas is made active for the
        // copy and the previous target is put back afterwards.
        engine::RenderTexture::active = canvasTexture.get();
        baked = std::make_shared<engine::Texture2D>(canvasTexture->width(), canvasTexture->height(),
                                                    engine::TextureFormat::RGB24, false);
        baked->ReadPixels({0, 0, canvasTexture->width(), canvasTexture->height()}, 0, 0);
        baked->Apply();
        engine::RenderTexture::active = previous;
    } else {
        engine::Debug::LogError("TexturePainter: no canvas to bake");
    }
    if (baked && baseMaterial)
        if (engine::Material* m = baseMaterial->material().get()) {
            m->setMainTexture(baked);
            // A white tint leaves the baked colours as they are.
            m->color = engine::Color::white();
        }
    // Every mark is in the baked picture now.
    if (brushContainer)
        for (engine::Transform* child :
             std::vector<engine::Transform*>(brushContainer->transform().children()))
            engine::Destroy(&child->gameObject());
    lastDecal = nullptr;
    storePaint = nullptr;
    paintNow = false;
    paintGroups.clear();
    decalGroups.clear();
    if (saveToPC && baked) writeExport(*baked);
    // The marks are gone, so the depth can start again from zero.
    lastZpos = {};
    // The callback also runs after a failed bake and then gets a null texture, so it has to check.
    // Drawing is still blocked at this point and for another 0.1 s.
    if (done) done(baked);
    co_await engine::WaitSeconds{0.1f};
    saving = false;
}

void TexturePainter::writeExport(const engine::Texture2D& texture) {
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::current_path(ec) / "UserCanvas";
    // Skipped after a failed current_path, because this call would overwrite the error held in ec.
    if (!ec) std::filesystem::create_directories(folder, ec);
    engine::DataFolder out(folder);
    if (ec || !out.WriteBytes("SAVEDPAINT.png", texture.EncodeToPNG())) {
        engine::Debug::LogError("TexturePainter: cannot write " +
                                (folder / "SAVEDPAINT.png").string());
        return;
    }
    engine::Debug::Log("<color=orange>Saved Successfully!</color>" +
                       (folder / "SAVEDPAINT.png").string());
}

void TexturePainter::saveToDesktop(const engine::Texture2D& texture) {
    // The file holds PNG data although its name has no extension.
    if (!engine::DataFolder::Current().WriteBytes("savecar", texture.EncodeToPNG()))
        engine::Debug::LogError("TexturePainter: cannot write savecar");
}
