/*
 * Builds the basic pieces of a screen in code: canvases, panels, buttons and labels, as game
 * objects with their UI components attached. Pieces with a Place get their rectangle from one
 * shared helper, while canvases and plain panels stretch over their parent. A button is composed
 * from an image, a click handler and a label child, and a list of buttons is made one row at a
 * time. Callers get the new object or component back and may go on adjusting it.
 */
#include "content/scenes/UiKit.h"

#include <algorithm>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace uikit {
namespace {
// Anchor and pivot are the same point, so offsets are measured from like to like: anchor {1, 0}
// with position {-40, 40} puts the widget's bottom right corner 40 left of and 40 above its
// parent's.
engine::ui::RectTransform* placeAt(engine::GameObject* go, const Place& p) {
    auto* rt = go->AddComponent<engine::ui::RectTransform>();
    rt->anchorMin = rt->anchorMax = p.anchor;
    // The position is that of the matching corner (or edge, or centre) of the widget.
    rt->pivot = p.anchor;
    rt->anchoredPosition = p.position;
    // With both anchors at one point, sizeDelta is the widget's whole size and not a difference
    // from the parent's.
    rt->sizeDelta = p.size;
    return rt;
}
}  // namespace

// Created without a parent; a caller that wants it under another object attaches it afterwards.
engine::GameObject* Canvas(const std::string& name, int sortingOrder) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->AddComponent<engine::ui::Canvas>()->sortingOrder = sortingOrder;
    go->AddComponent<engine::ui::RectTransform>()->Stretch();
    return go;
}

engine::GameObject* Panel(engine::Transform& parent, const std::string& name, engine::Color color,
                          bool active) {
    engine::GameObject* go = engine::GameObject::Create(name, &parent);
    go->AddComponent<engine::ui::RectTransform>()->Stretch();
    auto* img = go->AddComponent<engine::ui::Image>();
    img->color = color;
    // A fully clear panel lets taps through to what lies behind. This is settled once, so changing
    // the colour later doesn't change it.
    img->raycastTarget = color.a > 0;
    go->SetActive(active);
    return go;
}

// Has a rectangle but no image, so it draws nothing itself and serves to hold children.
engine::GameObject* Placed(engine::Transform& parent, const std::string& name, const Place& place) {
    engine::GameObject* go = engine::GameObject::Create(name, &parent);
    placeAt(go, place);
    return go;
}

engine::GameObject* PlacedPanel(engine::Transform& parent, const std::string& name,
                                engine::Color color, const Place& place, bool active) {
    engine::GameObject* go = engine::GameObject::Create(name, &parent);
    placeAt(go, place);
    auto* img = go->AddComponent<engine::ui::Image>();
    img->color = color;
    img->raycastTarget = color.a > 0;
    go->SetActive(active);
    return go;
}

engine::ui::Button* Button(engine::Transform& parent, const std::string& name,
                           const std::string& label, const Place& place,
                           std::function<void()> onClick, engine::Color color) {
    engine::GameObject* go = engine::GameObject::Create(name, &parent);
    placeAt(go, place);
    go->AddComponent<engine::ui::Image>()->color = color;
    auto* button = go->AddComponent<engine::ui::Button>();
    // An empty function is not added, because calling it on a click would throw.
    if (onClick) button->onClick.AddListener(std::move(onClick));
    // Brightness is the plain sum of the channels, alpha left out: {1, 0.6, 0.15} gives 1.75 and
    // so gets dark text.
    bool light = color.r + color.g + color.b > 1.6f;
    // Big enough to read, small enough that the word fits the button.
    float byHeight = place.size.y * 0.42f;
    // The longer the label, the smaller the type: 12 letters on 150 by 56 give 18.75 by width
    // against 23.52 by height, so 18 is used. The floor of 1 avoids dividing by zero for an empty
    // label. size() counts bytes, so accented letters count more than once.
    float byWidth = place.size.x * 1.5f / std::max<std::size_t>(label.size(), 1);
    Label(go->transform(), name + " label", label, {.size = place.size},
          static_cast<int>(std::min(byHeight, byWidth)), light ? kTextDark : kText);
    return button;
}

engine::ui::Text* Label(engine::Transform& parent, const std::string& name, const std::string& text,
                        const Place& place, int fontSize, engine::Color color,
                        engine::TextAnchor alignment) {
    engine::GameObject* go = engine::GameObject::Create(name, &parent);
    placeAt(go, place);
    auto* t = go->AddComponent<engine::ui::Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    t->alignment = alignment;
    return t;
}

// The result keeps the order of `rows`, so the button at an index belongs to the row at that
// index.
std::vector<engine::ui::Button*> Buttons(engine::Transform& parent,
                                         const std::vector<ButtonSpec>& rows) {
    std::vector<engine::ui::Button*> made;
    made.reserve(rows.size());
    for (const ButtonSpec& row : rows)
        made.push_back(Button(parent, row.name, row.label, row.place, row.onClick, row.color));
    return made;
}

}  // namespace uikit
