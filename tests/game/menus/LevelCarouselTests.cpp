// The level carousel of the race window as the menu scene builds it: where it
// opens from the "levelN" keys, how the cards stand, the best scores on them,
// and what starts a level (the play button, a tap on the centred card, never a
// locked card nor the lift of a swipe).
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "game/core/Config.h"
#include "game/menus/Menu.h"
#include "game/menus/MenuItem.h"
#include "game/menus/SwipeHandler.h"
#include "game/menus/TouchHandler.h"
#include "tests/game/menus/MenuFixture.h"

using engine::GameObject;
using engine::PlayerPrefs;

namespace {

class LevelCarouselTest : public MenuSceneTest {
protected:
    // The menu on a fresh save with these cards open, and the race window opened.
    Menu& OpenCarousel(const std::set<int>& open = {}) {
        PlayerPrefs::DeleteAll();
        for (int card : open) PlayerPrefs::SetInt("levelN" + std::to_string(card), 1);
        LoadMenu();
        EXPECT_TRUE(Tap("clickRaceWindow"));
        Frame();
        Menu* carousel = Menu::_instance.get();
        EXPECT_NE(carousel, nullptr);
        return *carousel;
    }
    // Lets the carousel settle, its card colliders come on and physics see them.
    void Settle(Menu& m) {
        for (int i = 0; i < 200 && !m._swipeHandler->settled(); ++i) Frame();
        RunSeconds(0.5f);
    }
    engine::Vec2 ScreenPointOf(Menu& m, int card) {
        engine::Vec3 p =
            engine::Camera::main()->WorldToScreenPoint(m.menuItems[card]->transform().position());
        return {p.x, p.y};
    }
    // A finger down at `from`, moved to `to` over `frames` frames, and lifted.
    void Touch(engine::Vec2 from, engine::Vec2 to, int frames = 2) {
        input->PointerDown(0, from.x, from.y);
        Frame();
        for (int i = 1; i <= frames; ++i) {
            engine::Vec2 p = from + (to - from) * (float(i) / frames);
            input->PointerMove(0, p.x, p.y);
            Frame();
        }
        input->PointerUp(0, to.x, to.y);
        Frame();
        Frame();
    }
    bool Locked(int card) {
        return GameObject::Find(("Card" + std::to_string(card)).c_str())
            ->transform()
            .Find("LOCKLEVEL")
            ->gameObject()
            .activeSelf();
    }
};

TEST_F(LevelCarouselTest, ItOpensOnTheLastOpenCard) {
    struct Case {
        std::set<int> open;  // "levelN" keys besides card 0's
        int current;
        bool prevShown, nextShown;
    } cases[] = {
        {{}, 0, false, true},
        {{1, 2}, 2, true, true},
        {{1, 2, 3, 4, 5, 6}, 6, true, false},
        {{2}, 0, false, true},  // card 1 is locked: card 2 waits behind it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.open));
        Menu& m = OpenCarousel(c.open);
        EXPECT_TRUE(PlayerPrefs::HasKey("levelN0")) << "card 0 is always open";
        EXPECT_EQ(m.current, c.current);
        EXPECT_EQ(m.startingMenuItem, c.current + 1);
        EXPECT_EQ(m.GetClosestMenuItemIndex(), c.current) << "the carousel stands on it";
        EXPECT_TRUE(m.MenuCentred(*m.menuItems[c.current]));
        EXPECT_EQ(m.prevBTN->activeSelf(), c.prevShown);
        EXPECT_EQ(m.nextBTN->activeSelf(), c.nextShown);
        for (int card = 0; card < 7; ++card) {
            bool open = card == 0 || c.open.count(card);
            EXPECT_EQ(m.unlockedLevel[card], open) << card;
            EXPECT_EQ(Locked(card), !open) << card;
        }
    }
}

// Card i stands at a = spacing * (i + 1) - scroll position: straight through the
// middle, bunched up past one spacing out, forward and turned inside the centre zone.
TEST_F(LevelCarouselTest, CardsStandByTheLayoutFormula) {
    Menu& m = OpenCarousel();
    ASSERT_FLOAT_EQ(m.distanceBetweenMenus, 1);
    ASSERT_FLOAT_EQ(m.menuItemAngle, 50);
    ASSERT_FLOAT_EQ(m.zOffsetForCentredItem, 0.5f);
    struct Case {
        float a, x, z, yaw;
    } cases[] = {
        {0, 0, -0.5f, 0},
        {0.5f, 0.5f, -0.25f, 25},
        {-0.5f, -0.5f, -0.25f, -25},
        {1, 1, 0, 50},
        {2.5f, 2, 0, 50},
        {-1, -1, 0, -50},
        {-4.5f, -std::sqrt(8.0f), 0, -50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a);
        // Card 2 at scroll position 3 - a.
        Menu::CardPose p = m.PoseOf(2, 3 - c.a);
        EXPECT_NEAR(p.x, c.x, 1e-5f);
        EXPECT_NEAR(p.z, c.z, 1e-5f);
        EXPECT_NEAR(p.yaw, c.yaw, 1e-4f);
    }
    // The scroll stays between 0 and one spacing past the last card.
    m.Constant(-100);
    EXPECT_FLOAT_EQ(m._currentMenuPosition, 0);
    m.Constant(100);
    EXPECT_FLOAT_EQ(m._currentMenuPosition, 8);
}

TEST_F(LevelCarouselTest, BestScoresShowOnTheirLevelsCards) {
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetInt("drift2", 1234);
    PlayerPrefs::SetInt("drift8", 0);
    PlayerPrefs::SetFloat("time3", 75.4f);
    PlayerPrefs::SetFloat("time4", 59.96f);
    PlayerPrefs::SetFloat("time5", 3599.96f);
    PlayerPrefs::SetString("time6", "fast");
    LoadMenu();
    ASSERT_TRUE(Tap("clickRaceWindow"));
    Menu& m = *Menu::_instance;
    // Each scene's records on the card of the level that plays there (levels 1..6 in
    // scenes 2, 3, 5, 6, 7, 8); the seventh card, whose level shares scene 2, takes
    // the slot of scene 4, which is the menu's and never raced.
    struct Case {
        int scene;
        std::string highscore, bestTime, card;
    } cases[] = {
        {2, "Highscore: 1234", "No best time", "Card0"},
        {3, "No drift record", "Best Time: 01:15.4", "Card1"},
        {4, "No drift record", "Best Time: 01:00.0", "Card6"},  // never 00:60.0
        {5, "No drift record", "Best Time: 60:00.0", "Card2"},
        {6, "No drift record", "No best time", "Card3"},  // not a time: left alone
        {7, "No drift record", "No best time", "Card4"},
        {8, "Highscore: 0", "No best time", "Card5"},
    };
    auto cardOf = [](const engine::Component& label) {
        return label.transform().parent()->gameObject().name();
    };
    auto lit = [&](int frame) { return m.border[frame]->sharedMaterial()->color.r == m.offBkg.r; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        int k = c.scene - 2;
        EXPECT_EQ(m.highscore[k]->text, c.highscore);
        EXPECT_EQ(m.besttimes[k]->text, c.bestTime);
        EXPECT_EQ(lit(k), c.highscore != "No drift record");
        EXPECT_EQ(lit(k + 7), c.bestTime != "No best time");
        EXPECT_EQ(cardOf(*m.highscore[k]), c.card);
        EXPECT_EQ(cardOf(*m.besttimes[k]), c.card);
        EXPECT_EQ(cardOf(*m.border[k]), c.card);
        EXPECT_EQ(cardOf(*m.border[k + 7]), c.card);
    }
}

TEST_F(LevelCarouselTest, BestTimesAreRoundedOnceToATenth) {
    struct Case {
        float seconds;
        const char* shown;
    } cases[] = {{75.4f, "01:15.4"}, {59.96f, "01:00.0"},  {59.94f, "00:59.9"},
                 {0, "00:00.0"},     {600.04f, "10:00.0"}, {-3, "00:00.0"}};
    for (const Case& c : cases) EXPECT_EQ(Menu::FormatBestTime(c.seconds), c.shown) << c.seconds;
}

TEST_F(LevelCarouselTest, OnlyAnOpenCardStartsItsLevel) {
    Menu& m = OpenCarousel({1});
    EXPECT_EQ(m.current, 1);
    ASSERT_TRUE(Tap("clickNext"));
    Settle(m);
    EXPECT_EQ(m.current, 2);
    EXPECT_EQ(m.GetClosestMenuItemIndex(), 2) << "the carousel scrolls to the card picked";
    EXPECT_EQ(m.playBTN->color.r, m.lockedColor.r);
    ASSERT_TRUE(Tap("StartLevel"));
    Frame();
    EXPECT_FALSE(Config::multiplayer) << "a locked level does not start";
    EXPECT_EQ(world().activeScene().buildIndex, 4);

    ASSERT_TRUE(Tap("clickPrev"));
    Settle(m);
    EXPECT_EQ(m.playBTN->color.r, m.unlockedColor.r);
    ASSERT_TRUE(Tap("StartLevel"));
    EXPECT_EQ(Config::mapNumber, 2) << "the level number of card 1";
    EXPECT_TRUE(Config::multiplayer);
    EXPECT_TRUE(Config::freeRide);
    EXPECT_EQ(Config::SelectedMap, 3) << "level 2 plays in the scene next level brings it to";
    Frame();
    Frame();
    EXPECT_EQ(world().activeScene().buildIndex, 3);
}

// A tap picks the centred card only; a swipe scrolls to the next card without
// starting anything, and then a tap on that card starts its level.
TEST_F(LevelCarouselTest, ATapStartsTheCentredCardAndASwipeIsNoTap) {
    Menu& m = OpenCarousel({1});
    ASSERT_TRUE(Tap("clickPrev"));
    Settle(m);
    ASSERT_EQ(m.current, 0);
    engine::Vec2 offCentre = ScreenPointOf(m, 1);
    Touch(offCentre, offCentre);
    EXPECT_FALSE(Config::multiplayer) << "card 1 is not centred";

    // Even where any card a finger lifts over would start, a swipe's lift starts none.
    auto* taps = m.GetComponent<TouchHandler>();
    taps->requireMenuItemToBeCentredForSelectiion = false;
    engine::Vec2 centre = ScreenPointOf(m, 0);
    Touch(centre, centre - engine::Vec2{200, 0}, 20);
    EXPECT_FALSE(Config::multiplayer) << "the end of a swipe is no tap";
    taps->requireMenuItemToBeCentredForSelectiion = true;
    Settle(m);
    EXPECT_EQ(m.GetClosestMenuItemIndex(), 1);
    EXPECT_EQ(m.current, 1) << "the card the carousel settles on is the one picked";

    engine::Vec2 picked = ScreenPointOf(m, 1);
    Touch(picked, picked);
    EXPECT_TRUE(Config::multiplayer);
    EXPECT_EQ(Config::mapNumber, 2);
    EXPECT_EQ(world().activeScene().buildIndex, 3);
}

}  // namespace
