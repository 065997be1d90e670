/*
 * Flattens the active canvases into a list of graphics in drawing order, then reads it forwards to
 * paint and backwards to find the widget under the pointer, so picture and input agree on what is
 * on top. pressed_ carries the widget from PointerDown to PointerUp, and a finished click on an
 * input field puts it in focused_, where typed text goes. The list holds raw pointers and is
 * rebuilt before each raycast and each paint.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine::ui {

EventSystem::EventSystem() {
    // Canvases built before the system was added; later ones arrive through OnComponentAdded.
    if (!World::exists()) return;
    for (GameObject* go : World::current().AllObjects())
        if (auto* c = go->GetComponent<Canvas>()) canvases_.push_back(c);
}

// The overlay callback captures this object, so it must be removed before the object goes.
EventSystem::~EventSystem() {
    if (overlayId_ && World::exists())
        if (auto* rs = World::current().GetSystem<RenderSystem>()) rs->RemoveOverlay(overlayId_);
}

void EventSystem::OnComponentAdded(Component& c) {
    if (auto* canvas = dynamic_cast<Canvas*>(&c)) canvases_.push_back(canvas);
}

void EventSystem::hookRenderer() {
    // An id of 0 means not hooked yet; BeginFrame repeats the attempt until a render system
    // exists.
    if (overlayId_ || !World::exists()) return;
    if (auto* rs = World::current().GetSystem<RenderSystem>())
        overlayId_ =
            rs->AddOverlay([this](DynamicBatch& batch, int w, int h) { Paint(batch, w, h); });
}

void EventSystem::BeginFrame() {
    hookRenderer();
}

void EventSystem::collectBranch(Transform& t, const UiRect& parentRect, float alpha, bool blocks,
                                float scale) {
    GameObject& go = t.gameObject();
    // An inactive object hides its whole branch, so its children are not visited.
    if (!go.activeInHierarchy()) return;
    for (CanvasGroup* g : go.GetComponents<CanvasGroup>()) {
        if (!g->enabled()) continue;
        alpha *= g->alpha;
        // Once a group lets rays through, no group further down can block them again. Alpha
        // accumulates likewise: 0.5 inside 0.5 gives 0.25.
        blocks = blocks && g->blocksRaycasts;
    }
    auto* rt = go.GetComponent<RectTransform>();
    // An object without a RectTransform hands its parent's rectangle down unchanged.
    UiRect rect = rt ? rt->Resolve(parentRect) : parentRect;
    // Graphics that take no rays are listed too, because painting needs them.
    for (auto& c : go.components())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->enabled())
            visits_.push_back({g, rect, alpha, blocks && g->raycastTarget, scale});
    // Alpha and blocks are passed by value, so a group affects its own branch and not its
    // siblings.
    for (Transform* child : t.children()) collectBranch(*child, rect, alpha, blocks, scale);
}

void EventSystem::OnSceneLoaded(int) {
    std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
    for (auto& ref : canvases_)
        if (Canvas* c = ref.get(); c->isRoot()) prepareBranch(c->transform(), c->scaleFactor());
    FontAtlas& atlas = FontAtlas::Shared();
    // Applied once after all labels are prepared, not once for each.
    atlas.ApplyIfChanged();
    atlas.texture()->glTexture();
}

// Every label at the pixel size Text::Paint will ask for, with the digits a
// changing label may show, and every picture, whether shown now or not.
void EventSystem::prepareBranch(Transform& t, float scale) {
    FontAtlas& atlas = FontAtlas::Shared();
    for (auto& c : t.gameObject().components()) {
        if (auto* text = dynamic_cast<Text*>(c.get())) {
            // Must round as painting does, or the glyphs would be prepared at an unused size: 15
            // units at scale 1.5 is 22.5, so 23 pixels.
            int size = std::max(1, int(std::lround(text->fontSize * scale)));
            atlas.Prepare(text->fontStyle, size, DecodeUtf8(text->text));
            atlas.Prepare(text->fontStyle, size, FontAtlas::kNumberGlyphs);
        } else if (auto* image = dynamic_cast<Image*>(c.get())) {
            if (image->sprite && image->sprite->texture) image->sprite->texture->glTexture();
        } else if (auto* raw = dynamic_cast<RawImage*>(c.get())) {
            if (raw->texture) raw->texture->glTexture();
        }
    }
    for (Transform* child : t.children()) prepareBranch(*child, scale);
}

// Every visible graphic, in drawing order: canvases by sorting order, each
// depth first with later siblings on top.
void EventSystem::collect() {
    std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
    std::vector<Canvas*> roots;
    for (auto& ref : canvases_)
        if (Canvas* c = ref.get(); c->isActiveAndEnabled() && c->isRoot()) roots.push_back(c);
    // A stable sort keeps canvases of equal order in the order they were registered.
    std::stable_sort(roots.begin(), roots.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    visits_.clear();
    for (Canvas* c : roots)
        collectBranch(c->transform(), c->rootRect(), 1.0f, true, c->scaleFactor());
}

Vec2 EventSystem::toCanvas(Vec2 screen) const {
    float s = Canvas::ScaleFor(Screen::width(), Screen::height());
    return screen / s;
}

UiHit EventSystem::RaycastTopmost(Vec2 screen) {
    collect();
    for (auto it = visits_.rbegin(); it != visits_.rend(); ++it) {
        // Each graphic is tested in its own canvas's units: at scale 2, pixel (200, 100) is (100,
        // 50).
        Vec2 p = screen / it->scale;
        if (!it->blocks || !it->rect.Contains(p)) continue;
        UiHit hit{it->graphic, nullptr};
        if (auto* s = it->graphic->GetComponentInParent<Selectable>(); s && s->IsInteractable())
            hit.target = s;
        // The search ends here even without a target, so a disabled button or plain image hides
        // what lies beneath.
        return hit;
    }
    return {};
}

void EventSystem::PointerDown(Vec2 screen) {
    UiHit hit = RaycastTopmost(screen);
    // Pressing the focused field again leaves its edit open.
    if (focused_ && focused_.get() != hit.target)
        if (auto* field = dynamic_cast<InputField*>(focused_.get())) field->EndEdit();
    // Null when nothing interactable was hit; the following moves and release then do nothing.
    pressed_ = hit.target;
    if (hit.target) hit.target->OnPointerDown(toCanvas(screen));
}

void EventSystem::PointerMove(Vec2 screen) {
    if (Selectable* s = pressed_.get(); s && s->isPressed()) s->OnDrag(toCanvas(screen));
}

void EventSystem::PointerUp(Vec2 screen) {
    Selectable* s = pressed_.get();
    // Cleared before the callbacks run, so the press is already over for any code they call.
    pressed_ = nullptr;
    if (!s) return;
    s->OnPointerUp(toCanvas(screen));
    // The raycast follows OnPointerUp and so sees the UI as that handler left it. A widget dragged
    // off gets its release but no click.
    UiHit hit = RaycastTopmost(screen);
    if (hit.target == s && s->IsInteractable()) {
        s->OnPointerClick(toCanvas(screen));
        if (dynamic_cast<InputField*>(s)) focused_ = s;
    }
}

void EventSystem::TextInput(const std::string& utf8) {
    if (auto* f = dynamic_cast<InputField*>(focused_.get())) f->TypeText(utf8);
}
void EventSystem::Backspace() {
    if (auto* f = dynamic_cast<InputField*>(focused_.get())) f->Backspace();
}
void EventSystem::Submit() {
    if (auto* f = dynamic_cast<InputField*>(focused_.get())) f->EndEdit();
    focused_ = nullptr;
}

bool EventSystem::TapByName(std::string_view name) {
    if (!World::exists()) return false;
    for (GameObject* go : World::current().AllObjects()) {
        // Names may repeat, so an inactive or dying match does not end the search.
        if (go->name() != name || !go->activeInHierarchy() || go->destroyRequested()) continue;
        Selectable* s = go->GetComponent<Button>();
        if (!s) s = go->GetComponent<Toggle>();
        if (!s) s = go->GetComponent<InputField>();
        if (!s || !s->IsInteractable()) continue;
        // No raycast is made, so a graphic covering the widget does not stop the tap. The handlers
        // get the zero point, not a position on the widget.
        s->OnPointerDown({});
        s->OnPointerUp({});
        s->OnPointerClick({});
        if (dynamic_cast<InputField*>(s)) focused_ = s;
        return true;
    }
    return false;
}

void EventSystem::Paint(DynamicBatch& batch, int, int) {
    collect();
    FontAtlas& atlas = FontAtlas::Shared();
    for (const Visit& v : visits_) {
        UiRect px{v.rect.x * v.scale, v.rect.y * v.scale, v.rect.width * v.scale,
                  v.rect.height * v.scale};
        float alpha = v.alpha;
        // The disabled fade applies only to the graphic on the widget's own object; a label on a
        // child keeps its alpha. Group alpha 0.5 with a disabled alpha of 0.5 paints at 0.25.
        if (auto* s = v.graphic->GetComponentInParent<Selectable>();
            s && !s->IsInteractable() && s->gameObject().GetComponent<Graphic>() == v.graphic)
            alpha *= s->disabledColor.a;
        v.graphic->Paint(batch, px, v.scale, alpha);
    }
    // Painting text may add glyphs, so the atlas is brought up to date after the last graphic.
    atlas.ApplyIfChanged();
}

}  // namespace engine::ui
