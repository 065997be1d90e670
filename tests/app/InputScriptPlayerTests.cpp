/*
 * Plays short input scripts into a real input system and UI event system, then checks the key
 * presses, button clicks, touches and recognised swipes that come out. The fixture sets up a 1280
 * x 720 screen and a canvas with one button that counts its clicks. A test gets a player from Play
 * and then either calls Advance with a time of its choosing or calls Step. Step advances the
 * script before it runs the world's frame, so that frame already sees the input.
 */
#include <gtest/gtest.h>

#include "app/InputScriptPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"
#include "engine/input/SwipeRecognizer.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

class InputScriptPlayerTest : public testing_support::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        Screen::setSize(1280, 720);
        input_ = &world().AddSystem<InputSystem>(world());
        ui_ = &world().AddSystem<ui::EventSystem>();
        canvas_ = GameObject::Create("Canvas");
        canvas_->AddComponent<ui::Canvas>();
        freeRide_ = MakeButton("FreeRide", {600, 300}, freeRideClicks_);
    }
    void TearDown() override {
        // The screen size is shared by the whole process, and some tests change it, so it is put
        // back for the next one.
        Screen::setSize(1280, 720);
        TestWorld::TearDown();
    }

    // A 100 x 50 button centred on a canvas point.
    GameObject* MakeButton(const char* name, Vec2 centre, int& clicks) {
        GameObject* go = GameObject::Create(name, &canvas_->transform());
        auto* rt = go->AddComponent<ui::RectTransform>();
        // With both anchors at the canvas origin, the anchored position is a plain canvas point.
        // FreeRide at (600, 300) therefore covers x 550 to 650 and y 275 to 325.
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->anchoredPosition = centre;
        rt->sizeDelta = {100, 50};
        go->AddComponent<ui::Image>();
        // The counter is held by reference, so it must outlive the last click on the button.
        go->AddComponent<ui::Button>()->onClick.AddListener([&clicks] { ++clicks; });
        return go;
    }

    // A script that does not parse fails the test here, and the player gets an empty event list so
    // the test can still run on.
    InputScriptPlayer Play(std::string_view script) {
        std::string error;
        auto events = InputScript::Parse(script, error);
        EXPECT_TRUE(events) << error;
        return InputScriptPlayer(events.value_or(std::vector<InputEvent>{}), *input_, *ui_);
    }
    // One frame of the program: the script, then the world, at frame * 0.02 s.
    void Step(InputScriptPlayer& player) {
        player.Advance(frame_ * kFrame);
        Frame();
        ++frame_;
    }

    InputSystem* input_ = nullptr;
    ui::EventSystem* ui_ = nullptr;
    GameObject* canvas_ = nullptr;
    GameObject* freeRide_ = nullptr;
    int freeRideClicks_ = 0;
    // It runs on when a test makes a second player, whose first frame may then lie past its
    // script's early events.
    int frame_ = 0;
};

TEST_F(InputScriptPlayerTest, KeysReachTheInputSystemOnTheFrameTheyAreDue) {
    auto player = Play("0.05 key down left shift\n0.09 key up left shift\n");
    int downFrame = -1, upFrame = -1;
    for (int i = 0; i < 8; ++i) {
        Step(player);
        if (input_->GetKeyDown("left shift")) downFrame = i;
        if (input_->GetKeyUp("left shift")) upFrame = i;
    }
    EXPECT_EQ(downFrame, 3);  // 0.06 s is the first frame at or after 0.05 s
    // Frame 4 is at 0.08 s, too early for 0.09, so the key goes up at 0.10 s.
    EXPECT_EQ(upFrame, 5);
    EXPECT_TRUE(player.done());
}

TEST_F(InputScriptPlayerTest, TapByNameClicksTheActiveButtonAndReportsAMissingOne) {
    int hiddenClicks = 0;
    GameObject* hidden = MakeButton("Garage", {200, 200}, hiddenClicks);
    // Lookup by name passes over inactive objects, so this button counts as not there.
    hidden->SetActive(false);
    auto player = Play("0 tap FreeRide\n0 tap Garage\n0.5 tap Nope\n");
    EXPECT_FALSE(player.done());
    // One failed event makes the call return false, yet the FreeRide tap before it has still
    // clicked.
    EXPECT_FALSE(player.Advance(0));
    EXPECT_EQ(freeRideClicks_, 1);
    EXPECT_EQ(hiddenClicks, 0);
    EXPECT_EQ(player.failures(), std::vector<std::string>{"line 2: no active widget named Garage"});
    EXPECT_FALSE(player.Advance(1));
    EXPECT_EQ(player.failures().back(), "line 3: no active widget named Nope");
    // Failed events are used up too, so the script ends and does not try them again.
    EXPECT_TRUE(player.done());
}

TEST_F(InputScriptPlayerTest, TapAtACanvasPointHitsTheButtonThereAtAnyWindowSize) {
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{1920, 1080}, std::pair{1000, 1000}}) {
        Screen::setSize(w, h);
        freeRideClicks_ = 0;
        // The first tap is at canvas height 720 - 410 = 310, inside FreeRide. The second lands at
        // (100, 100), where there is no button, so the count must be exactly 1.
        auto player = Play("0 tap 640 410\n0 tap 100 620\n");
        player.Advance(0);
        EXPECT_EQ(freeRideClicks_, 1) << w << "x" << h;
    }
}

TEST_F(InputScriptPlayerTest, TapAtAPointIsAlsoATouchForGameCode) {
    Screen::setSize(1920, 1080);            // scale 1.5
    auto player = Play("0 tap 100 200\n");  // 200 from the top: 520 canvas units up
    Step(player);
    ASSERT_EQ(input_->touches().size(), 1u);
    const Touch& t = input_->touches()[0];
    EXPECT_EQ(t.fingerId, InputScriptPlayer::kTouchId);
    EXPECT_EQ(t.phase, TouchPhase::Began);
    // 1920 / 1280 is 1.5, so 100 becomes 150 pixels across and 520 becomes 780 up.
    EXPECT_NEAR(t.position.x, 150, 1e-3);
    EXPECT_NEAR(t.position.y, 780, 1e-3);
    // The finger lifts one frame after it went down, so game code sees both phases.
    Step(player);
    ASSERT_EQ(input_->touches().size(), 1u);
    EXPECT_EQ(input_->touches()[0].phase, TouchPhase::Ended);
}

// Each script is one swipe and must be recognised exactly once. Ten units of travel are too short
// for a direction and count as a touch, while a duration of 0 still gives a full swipe.
TEST_F(InputScriptPlayerTest, SwipesReachTheRecogniserWithTheirDirection) {
    struct Case {
        const char* script;
        SwipeDirection expected;
    } cases[] = {
        {"0.1 swipe 400 300 900 300 0.3", SwipeDirection::Right},
        {"0.1 swipe 400 300 400 100 0.1", SwipeDirection::Up},  // y counts from the top
        {"0.1 swipe 400 300 200 500 0.2", SwipeDirection::DownLeft},
        {"0.1 swipe 400 300 410 300 0.1", SwipeDirection::Touch},
        {"0.1 swipe 400 300 900 300 0", SwipeDirection::Right},
    };
    for (const Case& c : cases) {
        auto player = Play(c.script);
        SwipeRecognizer recogniser;
        std::vector<SwipeDirection> seen;
        recogniser.SetCallback([&](SwipeDirection d) { seen.push_back(d); });
        int moves = 0;
        // 40 frames cover 0.8 s, enough for the longest case, which ends at 0.4 s.
        for (int i = 0; i < 40; ++i) {
            Step(player);
            for (const Touch& t : input_->touches()) moves += t.phase == TouchPhase::Moved;
            recogniser.Feed(input_->touches());
        }
        EXPECT_TRUE(player.done()) << c.script;
        EXPECT_EQ(seen, std::vector<SwipeDirection>{c.expected}) << c.script;
        // Only the first case lasts 0.3 s, about 15 frames, so asking for 10 moves leaves some
        // room.
        if (std::string_view(c.script).ends_with("0.3")) {
            EXPECT_GE(moves, 10) << "the finger moves between down and up";
        }
    }
}

// The swipe would last 10 s, but the tap at 0.1 s cuts it short, and the script is done within 20
// frames. Only the first recognised gesture is checked, as the tap is a touch of its own.
TEST_F(InputScriptPlayerTest, ATapDuringASwipeLiftsItFirst) {
    auto player = Play("0 swipe 400 300 900 300 10\n0.1 tap 640 410\n");
    SwipeRecognizer recogniser;
    std::vector<SwipeDirection> seen;
    recogniser.SetCallback([&](SwipeDirection d) { seen.push_back(d); });
    for (int i = 0; i < 20; ++i) {
        Step(player);
        recogniser.Feed(input_->touches());
    }
    EXPECT_TRUE(player.done());
    EXPECT_EQ(freeRideClicks_, 1);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen[0], SwipeDirection::Right);
}

}  // namespace
