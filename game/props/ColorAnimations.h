#pragma once
// Moving colour moods: every `changeRepiat` seconds (10 after the first) the
// next entry of `presetCollect` picks a level for red, green and blue from
// the preset tables, and the colour grading's curves ease toward them
// (critically damped, `speedChange` seconds).
#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class ColorGrading;
}

class ColorAnimations : public engine::Component {
public:
    static constexpr float kChangeEvery = 10;

    engine::Ref<engine::ColorGrading> colorCorrection;
    float redTarget = 1, greenTarget = 1, blueTarget = 1;
    float refRed = 0, refGreen = 0, refBlue = 0;  // the easing's speeds
    float speedChange = 1;
    std::vector<float> redPresets{1}, greenPresets{1}, bluePresets{1};
    int redN = 0, greenN = 0, blueN = 0;
    bool enableChanging = true;
    std::vector<std::array<int, 3>> presetCollect;  // red, green and blue preset numbers
    float changeRepiat = kChangeEvery;
    int number = 0;

    void Update() override;
};
