/*
 * Prepares the material in Start and moves its offset on the frames FrameSkip lets through. Only
 * Speed.x is used; y keeps its value in curPos.
 */
#include "game/props/TextureAnimator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"
#include "game/props/FrameSkip.h"

void TextureAnimator::Start() {
    auto* renderer = gameObject().GetComponent<engine::MeshRenderer>();
    if (!renderer) return;
    // Reset before the renderer's own copy is taken, so the copy starts without an offset too.
    if (auto shared = renderer->sharedMaterial()) shared->mainTextureOffset = {0, 0};
    material = renderer->material();
}

void TextureAnimator::Update() {
    if (!FrameSkip::Acts(frameSkip, frameCounter)) return;
    curPos.x += Speed.x * engine::Time::deltaTime();
    if (curPos.x > 1) curPos.x = 0;
    if (material) material->mainTextureOffset = curPos;
}
