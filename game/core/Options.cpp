#include "game/core/Options.h"

#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Slider.h"
#include "game/core/Config.h"
#include "game/core/Keys.h"

using engine::PlayerPrefs;

void Options::Awake() {
    // The sliders show the pair they edit: while paused the live pair is muted to 0.
    if (music) music->setValue(Config::saveMusic);
    if (volume) volume->setValue(Config::saveVolume);
    if (!PlayerPrefs::HasKey(Keys::statsPlayer)) PlayerPrefs::SetInt(Keys::statsPlayer, 1);
    if (!PlayerPrefs::HasKey(Keys::statsPlayer1)) PlayerPrefs::SetInt(Keys::statsPlayer1, 1);
}

void Options::changeVolume() {
    if (volume) Config::saveVolume = volume->value();
}

void Options::changeMusicVolume() {
    if (music) Config::saveMusic = music->value();
}
