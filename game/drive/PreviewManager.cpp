#include "game/drive/PreviewManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

void PreviewManager::Start() {
    playNext();
}

void PreviewManager::playNext() {
    if (curAnim >= countAnims) {
        playing.clear();
        if (Game) Game->SetActive(true);
        if (preview) preview->SetActive(false);
        return;
    }
    ++curAnim;
    playing = "Preview " + std::to_string(curAnim);
    left_ = clipSeconds;
}

void PreviewManager::Update() {
    if (playing.empty()) return;
    left_ -= engine::Time::deltaTime();
    if (left_ <= 0) playNext();
}
