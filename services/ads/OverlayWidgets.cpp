/*
 * Builds the basic widgets the advert pages are made of, each as a new game object under the given
 * parent. Anchored places labels, boxes and buttons by one shared point, while the full-screen
 * panel stretches instead. A button is put together from a background image, a click listener and
 * a nested Label. Callers adjust what comes back, such as a label's colour.
 */
#include "services/ads/OverlayWidgets.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace services::ads::widgets {
namespace {
// Anchors and pivot share one point, so that point of the widget lands on the same point of the
// parent: {0, 1} pins top-left to top-left, {0.5, 0.5} centres it. Since the two anchors coincide,
// sizeDelta is the full size rather than a margin.
engine::ui::RectTransform* Anchored(engine::GameObject* go, engine::Vec2 anchor,
                                    engine::Vec2 size) {
    auto* rt = go->AddComponent<engine::ui::RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = anchor;
    rt->sizeDelta = size;
    return rt;
}
}  // namespace

engine::GameObject* FullScreenPanel(engine::Transform& parent, const std::string& name,
                                    engine::Color color) {
    engine::GameObject* go = engine::GameObject::Create(name, &parent);
    go->AddComponent<engine::ui::RectTransform>()->Stretch();
    go->AddComponent<engine::ui::Image>()->color = color;
    return go;
}

engine::GameObject* Box(engine::Transform& parent, const std::string& name, engine::Vec2 topLeft,
                        engine::Vec2 size, engine::Color color) {
    engine::GameObject* go = engine::GameObject::Create(name, &parent);
    auto* rt = Anchored(go, {0, 1}, size);
    // Callers measure y downwards but the canvas counts it upwards, hence the sign: topLeft {10,
    // 20} becomes {10, -20}.
    rt->anchoredPosition = {topLeft.x, -topLeft.y};
    go->AddComponent<engine::ui::Image>()->color = color;
    return go;
}

engine::ui::Text* Label(engine::Transform& parent, const std::string& name, const std::string& text,
                        engine::Vec2 anchor, engine::Vec2 size, int fontSize) {
    engine::GameObject* go = engine::GameObject::Create(name, &parent);
    Anchored(go, anchor, size);
    auto* t = go->AddComponent<engine::ui::Text>();
    t->text = text;
    t->fontSize = fontSize;
    return t;
}

engine::GameObject* Button(engine::Transform& parent, const std::string& name,
                           const std::string& label, engine::Vec2 anchor, engine::Vec2 size,
                           std::function<void()> onClick) {
    engine::GameObject* go = engine::GameObject::Create(name, &parent);
    // The offset below tests each axis for being above 0.5: {1, 1} moves by {-24, -24}, while
    // exactly 0.5 still shifts by +24.
    auto* rt = Anchored(go, anchor, size);
    // Keep it off the very edge, where the anchor puts it.
    rt->anchoredPosition = {anchor.x > 0.5f ? -24.0f : 24.0f, anchor.y > 0.5f ? -24.0f : 24.0f};
    go->AddComponent<engine::ui::Image>()->color = {0.15f, 0.15f, 0.15f, 0.9f};
    go->AddComponent<engine::ui::Button>()->onClick.AddListener(std::move(onClick));
    // The caption spans the whole button, with its font size cut to a whole number: height 72
    // gives 32.4, so 32.
    auto* text = Label(go->transform(), name + " label", label, {0.5f, 0.5f}, size,
                       static_cast<int>(size.y * 0.45f));
    text->color = engine::Color::white();
    return go;
}

}  // namespace services::ads::widgets
