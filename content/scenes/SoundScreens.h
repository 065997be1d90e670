#pragma once
// The sound pieces of the scenes: the menu music, the pause panel's sound
// settings, the in-world radio and its button, and the small labels (best
// score, loading pictures).
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class musicManager;
class sfxPlay;
class Options;

namespace scenes {

struct DriveScene;
using ObjectRef = engine::Ref<engine::GameObject>;

// "Music": the menu's music player, rotating the three tracks.
ObjectRef BuildMenuMusic();

// "HIGHSCORE : ..." under the title of the main panel (empty until there is a best score).
void AddHighScoreLabel(engine::Transform& mainPanel);

// A loading screen's pictures: each loading screen of a run shows the next one.
void AddLoadingPictures(engine::Transform& loadingPanel);

// The pause panel's SOUND button and its panel: the effects and music sliders
// (they set the volumes play resumes with) and the rate button.
struct SoundPanel {
    ObjectRef panel;  // "SoundUI"
    engine::Ref<Options> options;
};
SoundPanel BuildSoundPanel(engine::Transform& pausePanel, const engine::Ref<sfxPlay>& sfx);

// The radio: a boombox in the world whose button ("onMus") shows while the
// driver stands by it; the music follows the effects volume.
struct Radio {
    ObjectRef box;      // "Radio"
    ObjectRef buttons;  // "RadioButton": the on-foot and the in-car button
    engine::Ref<musicManager> radio;
};
Radio BuildRadio(const DriveScene& scene, engine::Vec3 position, float yaw);

// A street organ that plays its "song" now and then, heard near it.
ObjectRef BuildStreetOrgan(engine::Vec3 position, float yaw);

}  // namespace scenes
