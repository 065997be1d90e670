/*
 * Runs a carousel of level cards from a single scroll position, where card i is centred at spacing
 * * (i + 1). PoseOf turns that position into a place and turn for each card, and Update applies it
 * every frame, so moving the carousel means changing _currentMenuPosition only. Awake finds the
 * parts of the cards and reads which levels are unlocked, which also picks the opening card. The
 * buttons change current first and let the swipe handler scroll after it; a finished scroll works
 * the other way and sets current from the nearest card. StartLevel then plays current.
 */
#include "game/menus/Menu.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "game/core/Config.h"
#include "game/core/GameConstants.h"
#include "game/core/Keys.h"
#include "game/core/Show.h"
#include "game/menus/LevelID.h"
#include "game/menus/MainMenu.h"
#include "game/menus/MenuItem.h"
#include "game/menus/SwipeHandler.h"
#include "game/menus/TouchHandler.h"

using engine::PlayerPrefs;

engine::Ref<Menu> Menu::_instance;

namespace {
// Scenes 2..8 keep best scores; the carousel shows them in this order.
constexpr int kFirstScoredScene = SceneIndex::kOpenWorld;
constexpr int kLastScoredScene = SceneIndex::kLastMap;
// Both ends count: scenes 2 to 8 make 7. The same number is the offset of the time borders in
// showBestScores.
constexpr int kScoredScenes = kLastScoredScene - kFirstScoredScene + 1;
constexpr float kLongestTime = 1e7f;  // seconds; anything longer is not a time

// Gives null for an index out of range as well as for an empty entry, so lists shorter than the
// carousel need only a null check.
template <class T>
T* at(const std::vector<engine::Ref<T>>& v, int i) {
    return i >= 0 && i < static_cast<int>(v.size()) ? v[static_cast<std::size_t>(i)].get()
                                                    : nullptr;
}

engine::MeshRenderer* rendererOf(engine::Transform* t) {
    return t ? t->gameObject().GetComponent<engine::MeshRenderer>() : nullptr;
}

// A missing renderer or material is passed over, so cards may lack a picture or background.
void tint(engine::MeshRenderer* r, engine::Color c) {
    if (r && r->sharedMaterial()) r->material()->color = c;
}
}  // namespace

// Works in whole tenths of a second: 83.46 s becomes 835 tenths, then 1 minute, 235 / 10 = 23
// seconds and 5 tenths, "01:23.5". Minutes do not roll over into hours, so 3600 s reads "60:00.0",
// and a negative time reads "00:00.0".
std::string Menu::FormatBestTime(float seconds) {
    // One rounding, of the whole time, so 59.96 s reads 01:00.0 and never 00:60.0.
    long long tenths = std::llround(std::nearbyint(double(seconds) * 10.0));
    if (tenths < 0) tenths = 0;
    char text[48];
    std::snprintf(text, sizeof text, "%02lld:%02lld.%lld", tenths / 600, tenths % 600 / 10,
                  tenths % 10);
    return text;
}

// The order matters: the part lists and unlockedLevel get one entry per card before loadLevelState
// indexes them, and that call sets startingMenuItem before it is clamped and turned into a scroll
// position.
void Menu::Awake() {
    if (!_instance) _instance = this;
    // OnEnable copies this into its countdown; until that ends the cards' colliders stay off.
    waitEn = 0.25f;
    setCollidersEnabled(false);
    int n = cardCount();
    imgs.assign(static_cast<std::size_t>(n), nullptr);
    bkg.assign(static_cast<std::size_t>(n), nullptr);
    if (!multiplayer) {
        locks.assign(static_cast<std::size_t>(n), nullptr);
        pack.assign(static_cast<std::size_t>(n), nullptr);
    }
    for (int i = 0; i < n; ++i) {
        MenuItem* card = menuItems[static_cast<std::size_t>(i)].get();
        if (!card) continue;
        engine::Transform& t = card->transform();
        imgs[i] = rendererOf(t.childCount() > 0 ? t.GetChild(0) : nullptr);
        bkg[i] = rendererOf(t.Find("Background"));
        tint(imgs[i].get(), i == current ? on : off);
        if (!multiplayer) {
            if (engine::Transform* lock = t.Find("LOCKLEVEL")) locks[i] = &lock->gameObject();
            if (engine::Transform* p = t.Find("PACK")) pack[i] = &p->gameObject();
        }
    }
    unlockedLevel.resize(static_cast<std::size_t>(n), false);
    if (!multiplayer) loadLevelState();

    // The spacing is rounded down to a multiple of 0.5, so 1.3 becomes 1.0. Such multiples are
    // exact in a float, which lets a settled card sit at exactly 0, as MenuCentred and
    // GetClosestMenuItemIndex test.
    float d = std::floor(distanceBetweenMenus / 0.5f) * 0.5f;
    if (d < 0.5f) {
        engine::Debug::LogWarning("Menu: card spacing " + std::to_string(distanceBetweenMenus) +
                                  " is below 0.5; using 0.5");
        d = 0.5f;
    }
    distanceBetweenMenus = d;
    if (startingMenuItem < 1) startingMenuItem = 1;
    if (startingMenuItem > n) startingMenuItem = n > 0 ? n : 1;
    // startingMenuItem counts from 1, as the positions do: with spacing 1, item 3 gives position
    // 3, which centres card index 2.
    _currentMenuPosition = d * float(startingMenuItem);
    // The range runs from one spacing before the first card, at 0, to one spacing past the last.
    _maxMenuPosition = d * float(n + 1);

    // layOut writes local positions, so they fit together only if the cards share this object as
    // parent.
    for (const auto& card : menuItems)
        if (card && card->transform().parent() != &transform())
            card->transform().SetParent(&transform(), false);
    layOut();
    if (!GetComponent<TouchHandler>()) gameObject().AddComponent<TouchHandler>();
    _swipeHandler = GetComponent<SwipeHandler>();
    if (!_swipeHandler) _swipeHandler = gameObject().AddComponent<SwipeHandler>();
    if (!isMultiplayer) showBestScores();
    tintPlayButton();
}

void Menu::OnDestroy() {
    if (_instance.get() == this) _instance = nullptr;
}

// Reads the unlocked levels and picks the opening card: the one before the first locked card, or
// the last card if none is locked. A level is unlocked when its key exists; the stored value is
// not looked at.
void Menu::loadLevelState() {
    // Writing level 0 on each load keeps the first card open, so the first locked index is at
    // least 1 and i - 1 below cannot go negative.
    PlayerPrefs::SetInt(Keys::levelN(0), 1);
    int n = cardCount();
    for (int i = 0; i < n; ++i) {
        if (MenuItem* card = at(menuItems, i))
            if (auto* id = card->GetComponent<LevelID>()) {
                // The numbers follow the card's place in menuItems, replacing whatever the
                // component held.
                id->id = i;
                id->id2 = i + 1;
            }
        if (PlayerPrefs::HasKey(Keys::levelN(i))) {
            unlockedLevel[static_cast<std::size_t>(i)] = true;
            // Reached with firstUnlocked still false only when no locked card came before, so all
            // levels are open.
            if (i == n - 1 && !firstUnlocked) {
                current = i;
                startingMenuItem = i + 1;
                Show(nextBTN, false);
                Show(prevBTN, true);
            }
        } else {
            if (!firstUnlocked) {
                // The first locked card: the carousel opens on the open card before it.
                firstUnlocked = true;
                // Index i as a count from 1 is the card before i: with levels 0 to 2 open and 3
                // locked, startingMenuItem is 3 and current is 2.
                startingMenuItem = i;
                current = i - 1;
                if (i - 1 > 0) {
                    Show(nextBTN, true);
                    Show(prevBTN, true);
                }
            }
            if (i < static_cast<int>(locks.size())) Show(locks[i], true);
            if (i < static_cast<int>(pack.size())) Show(pack[i], false);
        }
    }
    tintCards(false);
}

// Colours all cards around current. Open refers to the current card alone, yet the pictures of the
// others follow it too outside multiplayer. Update calls this each frame, so a tint set elsewhere
// lasts only until then.
void Menu::tintCards(bool everyFrame) {
    bool open = current >= 0 && current < static_cast<int>(unlockedLevel.size()) &&
                unlockedLevel[static_cast<std::size_t>(current)];
    for (int j = 0; j < cardCount(); ++j) {
        engine::MeshRenderer* picture = at(imgs, j);
        engine::MeshRenderer* back = at(bkg, j);
        engine::Color p, b;
        if (multiplayer) {
            p = j == current ? off : on;
            b = j == current ? offBkg : onBkg;
        } else if (j == current) {
            // A locked current card gets a black background in the per-frame pass, but not in the
            // first pass from loadLevelState.
            b = everyFrame && !open ? engine::Color{0, 0, 0, 1} : offBkg;
            p = open ? off : onBkgLocked;
        } else {
            b = onBkg;
            p = open ? on : onBkgLocked;
        }
        tint(picture, p);
        tint(back, b);
    }
}

// Fills the labels of scenes that have a stored result and leaves the rest untouched. The -1
// default marks a value that could not be used, which is then skipped like a missing one.
void Menu::showBestScores() {
    for (int s = kFirstScoredScene; s <= kLastScoredScene; ++s) {
        int k = s - kFirstScoredScene;
        if (PlayerPrefs::HasKey(Keys::drift(s))) {
            int score = PlayerPrefs::GetCount(Keys::drift(s), -1);
            if (score >= 0) {
                if (auto* label = at(highscore, k))
                    label->text = "Highscore: " + std::to_string(score);
                tint(at(border, k), offBkg);
            }
        }
        if (PlayerPrefs::HasKey(Keys::time(s))) {
            float t = PlayerPrefs::GetFloatInRange(Keys::time(s), 0, kLongestTime, -1);
            if (t >= 0) {
                if (auto* label = at(besttimes, k)) label->text = "Best Time: " + FormatBestTime(t);
                // The border list holds the score borders first and the time borders after them,
                // so with 7 scenes the first time border is at index 7.
                tint(at(border, k + kScoredScenes), offBkg);
            }
        }
    }
}

// Here a is the card's signed distance from the centre. Up to 1 it is used directly as x; beyond
// that the square root bunches the cards, so a = 5 lands at x = 3 and a = -5 at -3. Both formulas
// give 1 at a = 1, so a card passes the seam without a jump.
Menu::CardPose Menu::PoseOf(int card, float position) const {
    float a = distanceBetweenMenus * float(card + 1) - position;
    CardPose pose{};
    if (a > -1 && a < 1)
        pose.x = a;
    else if (a >= 1)
        pose.x = std::sqrt(2 * a - 1);
    else
        pose.x = -std::sqrt(-1 - 2 * a);
    float c = _centreOffset;
    // Reach goes from 0 at the centre to 1 at _centreOffset, so the z offset is full for the
    // centred card and fades to none. With an offset of 2 and a = 1, half of it is left. A zero
    // offset skips the division.
    float reach = c > 0 ? std::fabs(a) / c : 1;
    pose.z = reach >= 1 ? 0 : -zOffsetForCentredItem * (1 - reach);
    // The turn grows evenly with a inside the centre zone and holds at menuItemAngle outside it,
    // negative on the left.
    if (a < -c)
        pose.yaw = -menuItemAngle;
    else if (a > c)
        pose.yaw = menuItemAngle;
    else
        pose.yaw = c > 0 ? menuItemAngle * a / c : 0;
    return pose;
}

void Menu::layOut() {
    for (int i = 0; i < cardCount(); ++i) {
        MenuItem* card = at(menuItems, i);
        if (!card) continue;
        CardPose p = PoseOf(i, _currentMenuPosition);
        card->transform().setLocalPosition({p.x, 0, p.z});
        card->transform().setLocalRotation(engine::Quat::Euler(0, p.yaw, 0));
    }
}

void Menu::setCollidersEnabled(bool enabled) {
    for (const auto& card : menuItems)
        if (card)
            for (engine::Collider* c : card->gameObject().GetComponents<engine::Collider>())
                c->setEnabled(enabled);
}

// Restarts the wait on each enabling. OnDisable has switched the colliders off, so the cards
// cannot be hit again until Update has counted it down.
void Menu::OnEnable() {
    waitingEn = true;
    waitLeft_ = waitEn;
}

void Menu::OnDisable() {
    waitingEn = false;
    setCollidersEnabled(false);
}

void Menu::Update() {
    if (waitingEn) {
        waitLeft_ -= engine::Time::deltaTime();
        if (waitLeft_ <= 0) {
            waitingEn = false;
            setCollidersEnabled(true);
        }
    }
    layOut();
    tintCards(true);
}

// Multiplayer has no locked levels, so its button keeps its look.
void Menu::tintPlayButton() {
    if (multiplayer) return;
    bool open = current >= 0 && current < static_cast<int>(unlockedLevel.size()) &&
                unlockedLevel[static_cast<std::size_t>(current)];
    if (playBTN) playBTN->color = open ? unlockedColor : lockedColor;
    if (playImg) playImg->sprite = open ? unlockImg : lockImg;
}

// Changes current at once, so the play button already refers to the new card while the carousel is
// still scrolling. At the last card current stays put and the next button goes.
void Menu::clickNext() {
    Show(prevBTN, true);
    if (current < cardCount() - 1) ++current;
    if (current >= cardCount() - 1) Show(nextBTN, false);
    tintPlayButton();
    // The carousel scrolls to the card picked.
    if (_swipeHandler) _swipeHandler->GoTo(current);
}

void Menu::clickPrev() {
    Show(nextBTN, true);
    if (current > 0) --current;
    if (current <= 0) Show(prevBTN, false);
    tintPlayButton();
    if (_swipeHandler) _swipeHandler->GoTo(current);
}

// Takes over a card reached by scrolling rather than by the buttons, and sets both arrows from its
// place. It does not scroll, so AnimationComplete can call it without starting another move.
void Menu::followCurrent(int card) {
    if (card < 0 || card >= cardCount()) return;
    current = card;
    Show(prevBTN, card > 0);
    Show(nextBTN, card < cardCount() - 1);
    tintPlayButton();
}

// Starts the current card's level if it is unlocked. In multiplayer the choice goes to the
// multiplayerMenu callback instead, without a lock check.
void Menu::StartLevel() {
    if (multiplayer) {
        if (multiplayerMenu) multiplayerMenu(current + levelPlus);
        return;
    }
    if (current < 0 || current >= static_cast<int>(unlockedLevel.size()) ||
        !unlockedLevel[static_cast<std::size_t>(current)]) {
        engine::Debug::Log("LEVEL " + std::to_string(current + 1) + " IS LOCKED");
        return;
    }
    MenuItem* card = at(menuItems, current);
    auto* id = card ? card->GetComponent<LevelID>() : nullptr;
    if (!id || !menu) return;
    Config::mapNumber = id->id2;
    // PlayN uses the sum as its index into LevelN and takes 30 as free ride. It also writes
    // Config::SelectedMap, so the scene of the level has to be set after it; the load waits for
    // MainMenu::Update.
    menu->PlayN(levelPlus + id->id);
    // The level plays in its own scene, where next level would bring it too.
    Config::SelectedMap = SceneIndex::OfLevel(Config::mapNumber);
}

// Scrolls by a relative amount and stops at the ends of the range. UpdateCurrentMenuPosition sets
// a position as given, without this clamp.
void Menu::Constant(float amount) {
    _currentMenuPosition += amount;
    if (_currentMenuPosition < 0) _currentMenuPosition = 0;
    if (_currentMenuPosition > _maxMenuPosition) _currentMenuPosition = _maxMenuPosition;
}

void Menu::UpdateCurrentMenuPosition(float position) {
    _currentMenuPosition = position;
}

// Snaps to the nearest card, removing any remainder the scroll left, so that the card counts as
// exactly centred.
void Menu::AnimationComplete() {
    int closest = GetClosestMenuItemIndex();
    if (closest < 0) return;
    _currentMenuPosition = PositionOf(closest);
    // The card the carousel settles on is the one the play button starts.
    followCurrent(closest);
}

// Returns the card that lies amount places from the nearest one, kept within the list: with 5
// cards, 4 places on from card 3 gives card 4. It moves neither the scroll position nor current;
// an empty carousel gives -1.
int Menu::MoveLeftRightByAmount(int amount) {
    int closest = GetClosestMenuItemIndex();
    if (closest < 0) return -1;
    int target = closest + amount;
    if (target < 0) target = 0;
    if (target > cardCount() - 1) target = cardCount() - 1;
    for (int i = 0; i < cardCount(); ++i) tint(at(imgs, i), i == target ? on : off);
    return target;
}

int Menu::GetClosestMenuItemIndex() const {
    int best = -1;
    float bestX = 0;
    for (int i = 0; i < cardCount(); ++i) {
        float x = std::fabs(PoseOf(i, _currentMenuPosition).x);
        if (x == 0) return i;
        if (best < 0 || x < bestX) {
            best = i;
            bestX = x;
        }
    }
    return best;
}

engine::Ref<MenuItem> Menu::GetClosestMenuItem() const {
    int i = GetClosestMenuItemIndex();
    return i >= 0 ? menuItems[static_cast<std::size_t>(i)] : nullptr;
}

// True only at exactly 0, so a card still scrolling towards the middle is not centred yet. An item
// that is not in this carousel gives false.
bool Menu::MenuCentred(const MenuItem& item) const {
    for (int i = 0; i < cardCount(); ++i)
        if (at(menuItems, i) == &item) return PoseOf(i, _currentMenuPosition).x == 0;
    return false;
}
