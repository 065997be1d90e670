#pragma once
// A floating score label: it rises and fades, and removes itself once it is
// transparent. The drift scorer's pop-ups carry one.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class CanvasGroup;
class Text;
}  // namespace engine::ui

class addScore : public engine::Component {
public:
    engine::Ref<engine::ui::CanvasGroup> cvs;
    float speedMove = 60;     // canvas units a second
    float speedAlpha = 0.7f;  // alpha lost a second
    engine::Ref<engine::ui::Text> tet;
    float y = 0;  // current height in the canvas
    std::vector<engine::Color> colors;

    void Awake() override;
    void Update() override;

    // "+" and the score in general number format.
    void AddScore(float score);
    static std::string Formatted(float score);
};
