/*
 * Steps through colour presets on a timer and eases three levels toward them. The timer changes
 * only the preset numbers, while the easing runs on every update, even with no colour grading to
 * write to.
 */
#include "game/props/ColorAnimations.h"

#include "engine/core/Time.h"
#include "engine/render/ColorGrading.h"
#include "game/camera/Smoothing.h"

namespace {

// The preset a number picks; a number outside the table keeps the level where it is.
float Preset(const std::vector<float>& presets, int n, float current) {
    if (n < 0 || n >= static_cast<int>(presets.size())) return current;
    return presets[static_cast<std::size_t>(n)];
}

}  // namespace

void ColorAnimations::Update() {
    const float dt = engine::Time::deltaTime();
    if (enableChanging) {
        changeRepiat -= dt;
        if (changeRepiat <= 0) {
            if (!presetCollect.empty()) {
                // Advances before reading and wraps at the end, so from 0 a list of three plays 1,
                // 2, 0.
                number = number + 1 < static_cast<int>(presetCollect.size()) ? number + 1 : 0;
                const auto& preset = presetCollect[static_cast<std::size_t>(number)];
                redN = preset[0];
                greenN = preset[1];
                blueN = preset[2];
            }
            changeRepiat = kChangeEvery;
        }
    }
    // redTarget is the eased level itself, and the preset is its goal. refRed carries the speed
    // from one update to the next, so a new goal causes no jump.
    redTarget = smoothing::SmoothDamp(redTarget, Preset(redPresets, redN, redTarget), refRed,
                                      speedChange, dt);
    greenTarget = smoothing::SmoothDamp(greenTarget, Preset(greenPresets, greenN, greenTarget),
                                        refGreen, speedChange, dt);
    blueTarget = smoothing::SmoothDamp(blueTarget, Preset(bluePresets, blueN, blueTarget), refBlue,
                                       speedChange, dt);
    if (!colorCorrection) return;
    colorCorrection->redLevel = redTarget;
    colorCorrection->greenLevel = greenTarget;
    colorCorrection->blueLevel = blueTarget;
}
