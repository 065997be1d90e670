/*
 * Saves the click before the page opens; Awake looks only for the key, whatever its value, and
 * hides the object.
 */
#include "game/core/RateBTN.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/store/PlayerPrefs.h"
#include "game/core/Config.h"
#include "game/core/Keys.h"

void RateBTN::Awake() {
    if (engine::PlayerPrefs::HasKey(Keys::WriteClick)) gameObject().SetActive(false);
}

void RateBTN::rate() {
    engine::PlayerPrefs::SetInt(Keys::WriteClick, 1);
    engine::Application::OpenURL(Config::rateLink);
}
