/*
 * Advances two independent phases on the frames FrameSkip lets through and turns them into a
 * texture offset.
 */
#include "game/props/TextureAnimatorLac.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"
#include "game/props/FrameSkip.h"

namespace {
// One full turn in radians, the period of the cosine, so a phase set back to 0 there hardly shows.
constexpr float kTurn = 6.2831855f;
}

void TextureAnimatorLac::Start() {
    auto* renderer = gameObject().GetComponent<engine::MeshRenderer>();
    if (!renderer) return;
    if (auto shared = renderer->sharedMaterial()) shared->mainTextureOffset = {0, 0};
    material = renderer->material();
}

void TextureAnimatorLac::Update() {
    if (!FrameSkip::Acts(frameSkip, frameCounter)) return;
    float dt = engine::Time::deltaTime();
    curCount.x += Speed.x * dt;
    curCount.y += Speed.y * dt;
    if (curCount.x > kTurn) curCount.x = 0;
    if (curCount.y > kTurn) curCount.y = 0;
    // A phase near 0 gives a cosine near 1, so the swing starts at +Amplitude and reaches
    // -Amplitude half a turn later.
    curPos = {std::cos(curCount.x) * Amplitude.x, std::cos(curCount.y) * Amplitude.y};
    if (material) material->mainTextureOffset = curPos;
}
