#pragma once
// The UI as a world system: it draws every canvas over the 3D picture (as a
// render-system overlay) and routes the pointer. The event raycast walks the
// widgets in drawing order and keeps the last one under the point that takes
// rays: the top-most. The widget it belongs to gets the events only when it is
// interactable; anything else on top (a full-screen blocker image) swallows them.
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/render/DynamicBatch.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiPointer.h"

namespace engine::ui {

struct UiHit {
    Graphic* graphic = nullptr;    // the top-most raycast target under the point
    Selectable* target = nullptr;  // its widget, when that is interactable
    explicit operator bool() const { return graphic != nullptr; }
};

class EventSystem : public WorldSystem, public UiPointer {
public:
    EventSystem();
    ~EventSystem() override;

    void OnComponentAdded(Component& component) override;
    void BeginFrame() override;
    // Rasterises and uploads what the new scene's canvases can show, hidden
    // panels included, so opening one later adds nothing to upload.
    void OnSceneLoaded(int buildIndex) override;

    UiHit RaycastTopmost(Vec2 screen);
    // True when the point is over any UI that takes rays (game code ignores such taps).
    bool IsPointerOverUi(Vec2 screen) { return bool(RaycastTopmost(screen)); }

    void PointerDown(Vec2 screen) override;
    void PointerMove(Vec2 screen) override;
    void PointerUp(Vec2 screen) override;
    // Typed text and keys for a focused input field.
    void TextInput(const std::string& utf8);
    void Backspace();
    void Submit();

    // Scripted input: press and release the Button, Toggle or InputField (which then
    // takes typed text) of the active object with this name, as a click would. False
    // when there is none or it is not interactable.
    bool TapByName(std::string_view objectName);

    // Draws every canvas into the batch in screen pixels (the render overlay).
    void Paint(DynamicBatch& batch, int width, int height);

private:
    struct Visit {
        Graphic* graphic;
        UiRect rect;  // canvas units
        float alpha;
        bool blocks;  // takes rays (its groups let them through)
        float scale;
    };
    void collect();
    void collectBranch(Transform& t, const UiRect& parentRect, float alpha, bool blocks,
                       float scale);
    Vec2 toCanvas(Vec2 screen) const;
    void hookRenderer();
    void prepareBranch(Transform& t, float scale);

    std::vector<Ref<Canvas>> canvases_;
    std::vector<Visit> visits_;
    Ref<Selectable> pressed_;
    Ref<Selectable> focused_;
    int overlayId_ = 0;
};

}  // namespace engine::ui
