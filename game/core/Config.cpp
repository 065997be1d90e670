/*
 * Gives the run state its start values and, in Awake, overwrites part of it from the settings
 * store. Fields that Awake leaves alone, such as the volumes and freeRide, keep their current
 * values when another Config awakes. Stars travel both ways, through saveStars and loadStars.
 */
#include "game/core/Config.h"

#include "engine/core/Application.h"
#include "engine/store/PlayerPrefs.h"
#include "game/core/GameSettings.h"
#include "game/core/Keys.h"

using engine::PlayerPrefs;

engine::MeshDataPtr Config::currentSpoiler;
bool Config::wasPreview = false;
bool Config::isSwipe = true;
float Config::volume = 1;
float Config::musicVolume = 0.5f;
float Config::saveVolume = 1;
float Config::saveMusic = 0.5f;
int Config::car = 0;
int Config::Quality = 0;
float Config::fuelNow = 120;  // every run starts with a full tank, start-up object or not
float Config::fuelMax = 120;
int Config::stars = 0;
int Config::w1count = 0;
int Config::w2count = 0;
int Config::w3count = 0;
int Config::loadingIcon = 0;
int Config::difficult = 0;
bool Config::isMan = false;
bool Config::isGarage = false;
int Config::SelectedMap = 0;
int Config::mapMode = 0;
bool Config::multiplayer = false;
int Config::mapNumber = 0;
bool Config::freeRide = false;
// storePage is a compile-time constant, so this does not depend on the order in which other files
// set up their statics.
std::string Config::rateLink = GameSettings::storePage;
std::array<int, 4> Config::aiCarsIds{};
bool Config::retryAdShowed = false;
int Config::musicN = 0;
engine::Ref<stoptime> Config::stopTime;

void Config::Awake() {
    car = 0;
    if (!PlayerPrefs::HasKey(Keys::coins)) PlayerPrefs::SetInt(Keys::coins, 0);
    engine::Application::setSleepTimeout(-1);  // never dim or sleep while the game runs
    w1count = PlayerPrefs::GetCount(Keys::w1count, 1);
    w2count = PlayerPrefs::GetCount(Keys::w2count, 1);
    w3count = PlayerPrefs::GetCount(Keys::w3count, 1);
    // Clearing comes after the counts were read, so they survive into this run.
    if (deletePrefs) PlayerPrefs::DeleteAll();
    // The current stars serve as the fallback, so after a wipe the count in memory stays.
    loadStars();
    // Must be set before the fuel is read, where it is both the upper bound and the fallback.
    fuelMax = 120;
    Quality = quality;
    fuelNow = PlayerPrefs::GetFloatInRange(Keys::fuel, 0, fuelMax, fuelMax);
}

void Config::saveStars() {
    PlayerPrefs::SetInt(Keys::stars, stars);
}

void Config::loadStars() {
    stars = PlayerPrefs::GetCount(Keys::stars, stars);
}
