/*
 * Each frame sets the source to the effects volume times a distance factor, measured to a cached
 * listener.
 */
#include "game/core/gameplayMusic.h"

#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/core/Config.h"

namespace {
constexpr float kSearchEvery = 1.0f;  // s: a search walks every object
}

void gameplayMusic::Awake() {
    if (!music) music = GetComponent<engine::AudioSource>();
}

void gameplayMusic::Update() {
    if (music) music->setVolume(Config::volume * distanceFade());
}

float gameplayMusic::distanceFade() {
    if (hearingDistance <= 0) return 1;
    // Unscaled, so the timer also runs down while the time scale is 0.
    searchIn_ -= engine::Time::unscaledDeltaTime();
    if ((!ears_ || !ears_->isActiveAndEnabled()) && searchIn_ <= 0) {
        ears_ = world().FindObjectOfType<engine::AudioListener>();
        searchIn_ = kSearchEvery;
    }
    // Until a listener turns up, the music plays unfaded.
    if (!ears_) return 1;
    float d = engine::Distance(ears_->transform().position(), transform().position());
    float fade = std::clamp(1.0f - d / hearingDistance, 0.0f, 1.0f);
    // Squaring drops the level faster: at half the hearing distance 0.5 becomes 0.25.
    return fade * fade;
}
