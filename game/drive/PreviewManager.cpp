#include "game/drive/PreviewManager.h"

#include <string>

#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"

void PreviewManager::Start() {
    playNext();
}

void PreviewManager::playNext() {
    // A missing clip is skipped (its error logged) rather than leaving the preview hanging.
    while (curAnim < countAnims) {
        ++curAnim;
        if (anim && anim->Play("Preview " + std::to_string(curAnim))) return;
    }
    finished_ = true;
    if (Game) Game->SetActive(true);
    if (preview) preview->SetActive(false);
}

void PreviewManager::Update() {
    if (!finished_ && !(anim && anim->isPlaying())) playNext();
}
