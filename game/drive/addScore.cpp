/*
 * Drives one floating label: Awake picks a colour and reads the starting height, then Update lifts
 * and fades it until it destroys its own object.
 */
#include "game/drive/addScore.h"

#include <charconv>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

// A UI label lives in canvas units: its height is the rect's anchored height.
void addScore::Awake() {
    if (tet && !colors.empty())
        tet->color = colors[std::size_t(engine::Random::Range(0, int(colors.size())))];
    if (auto* rect = GetComponent<engine::ui::RectTransform>()) y = rect->anchoredPosition.y;
}

void addScore::Update() {
    float dt = engine::Time::deltaTime();
    y += dt * speedMove;
    if (auto* rect = GetComponent<engine::ui::RectTransform>()) rect->anchoredPosition.y = y;
    // Without a canvas group there is no alpha to run out, so the label just keeps rising.
    if (!cvs) return;
    if (cvs->alpha > 0)
        cvs->alpha -= dt * speedAlpha;
    else
        engine::Destroy(&gameObject());
}

std::string addScore::Formatted(float score) {
    char text[32];
    // The text is written without a terminator, so end marks its length: 12.5 gives +12.5.
    auto [end, ec] = std::to_chars(text, text + sizeof text, score);
    return "+" + std::string(text, ec == std::errc() ? end : text);
}

void addScore::AddScore(float score) {
    if (tet) tet->text = Formatted(score);
}
