#include "game/props/ZombieAnimator.h"

#include "engine/anim/Animation.h"

void ZombieAnimator::Update() {
    if (!play || !anim || anim->IsPlaying(nameAnim)) return;
    // An unknown name is logged once by the player and then left alone.
    if (!anim->Play(nameAnim)) play = false;
}
