/*
 * Builds a short-lived label as a sibling of a template label, copying its scale, rect and text
 * style, but taking text and colour from the caller. If the template carries an addScore, the copy
 * gets one too, bound to its own canvas group and label.
 */
#include "game/drive/ScorePopup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/drive/addScore.h"

namespace scorepopup {

engine::GameObject* Spawn(const engine::ui::Text& templateLabel, const std::string& text,
                          engine::Color color, float lifetime) {
    const engine::GameObject& source = templateLabel.gameObject();
    engine::Transform* parent = source.transform().parent();
    engine::GameObject* popup = engine::GameObject::Create(source.name() + " popup", parent);
    popup->transform().setLocalScale(source.transform().localScale());
    auto* rect = popup->AddComponent<engine::ui::RectTransform>();
    // A template without a RectTransform leaves the new rect at its defaults.
    if (const auto* from = source.GetComponent<engine::ui::RectTransform>()) {
        rect->anchorMin = from->anchorMin;
        rect->anchorMax = from->anchorMax;
        rect->pivot = from->pivot;
        rect->anchoredPosition = from->anchoredPosition;
        rect->sizeDelta = from->sizeDelta;
    }
    auto* label = popup->AddComponent<engine::ui::Text>();
    label->fontSize = templateLabel.fontSize;
    label->fontStyle = templateLabel.fontStyle;
    label->alignment = templateLabel.alignment;
    label->wrap = templateLabel.wrap;
    label->text = text;
    auto* group = popup->AddComponent<engine::ui::CanvasGroup>();
    // Raycasts pass through the pop-up, so it does not take presses from controls beneath it.
    group->blocksRaycasts = false;
    if (const auto* floating = source.GetComponent<addScore>()) {
        // Added last, so its start sees the label and the rect in place.
        popup->AddComponent<addScore>([&](addScore& f) {
            f.speedMove = floating->speedMove;
            f.speedAlpha = floating->speedAlpha;
            f.cvs = group;
            f.tet = label;
        });
    }
    label->color = color;
    // The removal is booked here for every pop-up, with or without an addScore, so a caller must
    // not keep the returned pointer beyond lifetime.
    engine::Destroy(popup, lifetime);
    return popup;
}

}  // namespace scorepopup
