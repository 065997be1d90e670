#pragma once
// The level carousel: a row of level cards in the world that bunch up away
// from the centre, turn towards it and come forward as they reach it. Levels
// open one after another ("levelN" keys; card 0 always); the carousel starts
// on the last open card and shows each level's best drift score and best time.
// Its swipe handler moves the scroll position; the next and previous buttons
// and a tap on the centred card pick and start levels.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"

namespace engine {
class GameObject;
class MeshRenderer;
class TextMesh;
namespace ui {
class Image;
}
}  // namespace engine
class MainMenu;
class MenuItem;
class SwipeHandler;

class Menu : public engine::Component {
public:
    using ObjectRef = engine::Ref<engine::GameObject>;

    int startingMenuItem = 1;  // 1-based
    float menuItemAngle = 50;  // degrees
    float distanceBetweenMenus = 1;
    float zOffsetForCentredItem = 0.5f;
    std::vector<engine::Ref<MenuItem>> menuItems;
    float _centreOffset = 1;
    float _currentMenuPosition = 0;
    float _maxMenuPosition = 0;
    engine::Ref<SwipeHandler> _swipeHandler;
    bool isMultiplayer = false;
    static engine::Ref<Menu> _instance;
    int current = 0;
    ObjectRef nextBTN, prevBTN;
    engine::SpritePtr lockImg, unlockImg;
    engine::Ref<engine::ui::Image> playImg;
    std::vector<ObjectRef> locks, pack;
    engine::Ref<MainMenu> menu;
    // The lobby's map choice (lobby mode only).
    std::function<void(int)> multiplayerMenu;
    int levelPlus = 0;
    std::vector<bool> unlockedLevel;
    bool multiplayer = false;
    engine::Color unlockedColor{1, 1, 1, 1}, lockedColor{0.5f, 0.5f, 0.5f, 1};
    engine::Ref<engine::ui::Image> playBTN;
    bool firstUnlocked = false;
    // Per card: its picture (first child) and its child "Background", as tinted quads.
    std::vector<engine::Ref<engine::MeshRenderer>> imgs, bkg;
    // 0..6: frames of the best drift scores of scenes 2..8; 7..13: of the best times.
    std::vector<engine::Ref<engine::MeshRenderer>> border;
    std::vector<engine::Ref<engine::TextMesh>> highscore, besttimes;
    engine::Color off{0.55f, 0.55f, 0.6f, 1}, on{1, 1, 1, 1};
    engine::Color onBkg{0.2f, 0.24f, 0.34f, 1}, offBkg{0.98f, 0.62f, 0.1f, 1};
    engine::Color onBkgLocked{0.3f, 0.3f, 0.32f, 1};
    float waitEn = 0.25f;
    bool waitingEn = false;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

    // Buttons.
    void clickNext();
    void clickPrev();
    void StartLevel();

    // For the swipe handler.
    void Constant(float amount);
    void UpdateCurrentMenuPosition(float position);
    void AnimationComplete();
    // The card `amount` places from the closest one (clamped to the ends), tinted
    // as the one to go to; its index.
    int MoveLeftRightByAmount(int amount);
    engine::Ref<MenuItem> GetClosestMenuItem() const;
    int GetClosestMenuItemIndex() const;
    bool MenuCentred(const MenuItem& item) const;
    // The scroll position that centres card i.
    float PositionOf(int card) const { return distanceBetweenMenus * float(card + 1); }

    // Where card i stands for scroll position `position` (x, z and yaw in degrees).
    struct CardPose {
        float x, z, yaw;
    };
    CardPose PoseOf(int card, float position) const;
    // A best time as the carousel shows it: minutes and seconds to a tenth.
    static std::string FormatBestTime(float seconds);

private:
    void loadLevelState();
    void showBestScores();
    void tintCards(bool everyFrame);
    void layOut();
    void setCollidersEnabled(bool on);
    void tintPlayButton();
    void followCurrent(int card);
    int cardCount() const { return static_cast<int>(menuItems.size()); }
    float waitLeft_ = 0;
};
