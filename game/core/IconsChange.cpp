#include "game/core/IconsChange.h"

#include "engine/core/GameObject.h"
#include "game/core/Config.h"

void IconsChange::Awake() {
    if (img.empty()) return;
    int last = static_cast<int>(img.size()) - 1;
    // A screen with fewer pictures than the one before starts again at its first.
    if (Config::loadingIcon < 0 || Config::loadingIcon > last) Config::loadingIcon = 0;
    if (auto& picture = img[Config::loadingIcon]) picture->SetActive(true);
    Config::loadingIcon = Config::loadingIcon == last ? 0 : Config::loadingIcon + 1;
}
