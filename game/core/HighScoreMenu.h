#pragma once
// The best-score label: "HIGHSCORE : " and the saved "highscore", when there is one.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class Text;
}

class HighScoreMenu : public engine::Component {
public:
    engine::Ref<engine::ui::Text> text;

    void Awake() override;
    // The shortest text that reads back as the same float ("1234.5", "0.1", "1e+07").
    static std::string FormatScore(float value);
};
