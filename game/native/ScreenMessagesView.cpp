/*
 * Create builds two hidden boxes, each with a text, on a canvas that outlives scenes. From then on
 * Update copies the shared message state onto them every frame, so nothing has to tell the view
 * about a change.
 */
#include "game/native/ScreenMessagesView.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/native/ScreenMessages.h"

namespace {
engine::GameObject* box(engine::Transform& parent, const char* name, engine::Vec2 anchor,
                        engine::Vec2 size, engine::Color background) {
    engine::GameObject* go = engine::GameObject::Create(name, &parent);
    auto* rt = go->AddComponent<engine::ui::RectTransform>();
    // Anchor and pivot share one point, so a box at height 0.9 has the point 0.9 up its own height
    // there and stays inside the screen edge.
    rt->anchorMin = rt->anchorMax = rt->pivot = anchor;
    rt->sizeDelta = size;
    auto* img = go->AddComponent<engine::ui::Image>();
    img->color = background;
    img->raycastTarget = false;  // messages never take a tap
    // Hidden until Update finds a message to show.
    go->SetActive(false);
    return go;
}
engine::ui::Text* label(engine::GameObject* parent, int size) {
    engine::GameObject* go = engine::GameObject::Create("Text", &parent->transform());
    // Stretched over the parent box, so the text follows the box's size.
    go->AddComponent<engine::ui::RectTransform>()->Stretch();
    auto* t = go->AddComponent<engine::ui::Text>();
    t->fontSize = size;
    return t;
}
}  // namespace

ScreenMessagesView* ScreenMessagesView::Create() {
    engine::GameObject* root = engine::GameObject::Create("ScreenMessages");
    // A high order draws this canvas above those with a lower one.
    root->AddComponent<engine::ui::Canvas>()->sortingOrder = 100;
    root->AddComponent<engine::ui::RectTransform>()->Stretch();
    engine::DontDestroyOnLoad(root);
    auto* view = root->AddComponent<ScreenMessagesView>();
    view->toast =
        box(root->transform(), "Toast", {0.5f, 0.12f}, {760, 64}, {0.1f, 0.1f, 0.1f, 0.85f});
    view->toastText = label(view->toast.get(), 26);
    view->overlay =
        box(root->transform(), "TextOverlay", {0.5f, 0.9f}, {1000, 80}, {0, 0, 0, 0.5f});
    view->overlayText = label(view->overlay.get(), 28);
    return view;
}

void ScreenMessagesView::Update() {
    services::ScreenMessagesState s = services::ScreenMessages::State();
    // An empty text is what hides the toast; the overlay has its own visible flag.
    if (toast) toast->SetActive(!s.toastText.empty());
    if (toastText) toastText->text = s.toastText;
    if (overlay) {
        overlay->SetActive(s.overlayVisible);
        // The state counts height from the opposite edge: overlayY 0.1 becomes anchor 0.9, where
        // Create put the box.
        if (auto* rt = overlay->GetComponent<engine::ui::RectTransform>())
            rt->anchorMin = rt->anchorMax = rt->pivot = {s.overlayX, 1.0f - s.overlayY};
        // Alpha arrives as 0 to 255 and the colour wants 0 to 1, so 128 becomes about 0.5.
        if (auto* img = overlay->GetComponent<engine::ui::Image>())
            img->color.a = s.overlayAlpha / 255.0f;
    }
    if (overlayText) {
        overlayText->text = s.overlayText;
        // A size of 0 or less keeps the last one, at first the 28 from Create.
        if (s.overlayFontSize > 0) overlayText->fontSize = s.overlayFontSize;
    }
}
