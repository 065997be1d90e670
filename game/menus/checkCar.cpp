/*
 * Sells the garage's cars and swaps the one on the main spot, with Config::car as the shared
 * selection. OnTriggerEnter turns a parked car's name into that index, and unlockCar, makeMain and
 * goPaint then act on it without taking a car as argument. An owned car, when approached or
 * bought, also goes into menu->latestOpened, which OnTriggerExit falls back to when a locked car
 * is left unbought. Update just runs the timer that replays anim.
 */
#include "game/menus/checkCar.h"

#include <charconv>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "game/core/Config.h"
#include "game/core/GameConstants.h"
#include "game/core/Keys.h"
#include "game/core/Show.h"
#include "game/core/sfxPlay.h"
#include "game/menus/BlinkHint.h"
#include "game/menus/ImageSaver.h"
#include "game/menus/MainMenu.h"

using engine::PlayerPrefs;

namespace {
// "Car1".."Car15": the garage's parked cars name their car index plus one.
int carOfParkedName(const std::string& name) {
    // Needs at least one character after the prefix, and the digits must reach the end of the
    // name: "Car12" gives 11, while "Car", "Car0", "Car16" and "Car3b" all give -1.
    if (name.size() < 4 || name.compare(0, 3, "Car") != 0) return -1;
    int n = 0;
    auto [end, ec] = std::from_chars(name.data() + 3, name.data() + name.size(), n);
    if (ec != std::errc() || end != name.data() + name.size() || n < 1 || n > 15) return -1;
    return n - 1;
}
}  // namespace

void checkCar::Awake() {
    // Matches the flags to the price list so the loop can index them; flags set in the scene
    // survive, added ones start as false, and saved keys can turn a flag on but not off.
    unlockedCars.resize(priceCar.size(), false);
    for (std::size_t i = 0; i < priceCar.size(); ++i)
        if (PlayerPrefs::HasKey(Keys::unlockcar(static_cast<int>(i)))) unlockedCars[i] = true;
}

bool checkCar::owned(int car) const {
    return car >= 0 && car < static_cast<int>(unlockedCars.size()) &&
           unlockedCars[static_cast<std::size_t>(car)];
}

int checkCar::price(int car) const {
    return car >= 0 && car < static_cast<int>(priceCar.size())
               ? priceCar[static_cast<std::size_t>(car)]
               : 0;
}

void checkCar::unlockCar() {
    int car = Config::car;
    if (car < 0 || car >= static_cast<int>(priceCar.size())) {
        engine::Debug::LogError("checkCar: the garage sells no car " + std::to_string(car));
        return;
    }
    // A second tap on the buy button of a car just bought must not charge again.
    if (owned(car)) return;
    if (!PlayerPrefs::HasKey(Keys::coins)) return;
    int coins = PlayerPrefs::GetCount(Keys::coins, 0);
    int cost = price(car);
    // A balance equal to the price is enough: 500 coins buy a car costing 500 and leave 0.
    if (coins < cost) {
        if (sfx && blockSFX) sfx->play(blockSFX);
        return;
    }
    Show(priceObj, false);
    Show(unlockObj, false);
    unlockedCars[static_cast<std::size_t>(car)] = true;
    PlayerPrefs::SetInt(Keys::unlockcar(car), 1);
    if (sfx && unlockSFX) sfx->play(unlockSFX);
    PlayerPrefs::SetInt(Keys::coins, coins - cost);
    if (menu) menu->latestOpened = car;
    engine::Debug::Log("BOUGHT CAR " + std::to_string(car) + " FOR " + std::to_string(cost));
}

void checkCar::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag("Car")) return;
    int car = carOfParkedName(other.gameObject().name());
    if (car < 0) return;
    // Selected even while locked, because unlockCar buys whatever Config::car names; latestOpened
    // stays as it was, so the exit can restore it.
    Config::car = car;
    if (owned(car)) {
        // Standing at an owned car makes it the one kept.
        if (menu) menu->latestOpened = car;
        return;
    }
    if (priceText) priceText->text = std::to_string(price(car));
    Show(priceObj, true);
    Show(unlockObj, true);
}

void checkCar::OnTriggerExit(engine::Collider& other) {
    if (!other.CompareTag("Car")) return;
    Show(priceObj, false);
    Show(unlockObj, false);
    // A locked car was the selection only while its price was on show.
    if (!owned(Config::car) && menu) Config::car = menu->latestOpened;
}

void checkCar::makeMain() {
    int car = Config::car;
    auto valid = [&](int i) {
        return i >= 0 && i < static_cast<int>(cars.size()) && cars[static_cast<std::size_t>(i)];
    };
    if (!valid(car) || !valid(mainCar)) return;
    engine::Transform& shown = cars[static_cast<std::size_t>(car)]->transform();
    engine::Transform& main = cars[static_cast<std::size_t>(mainCar)]->transform();
    // Saved before main is moved, since its old place is needed for the second half of the swap.
    // With mainCar 0 and car 3, car 3 ends on the main spot and car 0 where car 3 stood.
    posMain = main.position();
    rotMain = main.rotation();
    main.SetPositionAndRotation(shown.position(), shown.rotation());
    shown.SetPositionAndRotation(posMain, rotMain);
    mainCar = car;
    PlayerPrefs::SetInt(Keys::mainCar, car);
}

void checkCar::preMake() {
    if (!PlayerPrefs::HasKey(Keys::mainCar)) return;
    int last = static_cast<int>(priceCar.size()) - 1;
    Config::car = PlayerPrefs::GetIntInRange(Keys::mainCar, 0, last, Config::car);
}

void checkCar::goPaint() {
    if (Cars::IsUnique(Config::car) || !imageSaver) return;
    imageSaver->GoPaint(Config::car);
}

void checkCar::Update() {
    repiatBlip();
}

void checkCar::repiatBlip() {
    if (repiatTime > repiatNow) {
        // Time counts only while anim is not playing, so repiatTime is the pause between two plays
        // rather than the time from start to start.
        if (!anim || !anim->isPlaying()) repiatNow += engine::Time::deltaTime();
    } else {
        if (anim && anim->isActiveAndEnabled()) anim->Play();
        repiatNow = 0;
    }
}
