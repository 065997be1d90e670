/*
 * Stores the finished mark, shows the game screen, then destroys the tutorial's own object.
 */
#include "game/drive/StuntTutorial.h"

#include "engine/core/GameObject.h"
#include "engine/store/PlayerPrefs.h"
#include "game/core/Keys.h"

void StuntTutorial::Done() {
    engine::PlayerPrefs::SetInt(Keys::Tutorial, 1);
    if (game) game->SetActive(true);
    engine::Destroy(&gameObject());
}
