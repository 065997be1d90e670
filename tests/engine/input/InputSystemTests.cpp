/*
 * Sends raw key, mouse and pointer events to the input system and checks what the static Input
 * queries report. Key, mouse and touch events sent between frames are read after the next Frame(),
 * so the tests keep one order: send events, run a frame, then read. Focus and minimise changes
 * differ, as components hear of them inside the call itself. The fixture supplies the system
 * through its input pointer, while the last test runs without the fixture and reads the defaults.
 */
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "tests/engine/input/InputTestWorld.h"

using engine::Input;
using engine::TouchPhase;

class InputSystemTest : public InputTestWorld {};

TEST_F(InputSystemTest, KeyIsDownForOneFrameHeldUntilReleasedAndUpForOneFrame) {
    input->KeyDown("space");
    Frame();
    EXPECT_TRUE(Input::GetKeyDown("space"));
    EXPECT_TRUE(Input::GetKey("space"));
    EXPECT_FALSE(Input::GetKeyUp("space"));
    // The Jump button is bound to the space key, so one key press answers both the key and the
    // button query.
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
    Frame();
    EXPECT_FALSE(Input::GetKeyDown("space"));
    EXPECT_TRUE(Input::GetKey("space"));
    input->KeyDown("space");  // auto-repeat from the OS must not press it again
    Frame();
    EXPECT_FALSE(Input::GetKeyDown("space"));
    input->KeyUp("space");
    Frame();
    EXPECT_TRUE(Input::GetKeyUp("space"));
    EXPECT_FALSE(Input::GetKey("space"));
    Frame();
    EXPECT_FALSE(Input::GetKeyUp("space"));
}

// Both edges are kept for the same frame while the held state is already false, so a press shorter
// than a frame is not lost.
TEST_F(InputSystemTest, KeyPressedAndReleasedBetweenFramesIsStillSeen) {
    input->KeyDown("escape");
    input->KeyUp("escape");
    Frame();
    EXPECT_TRUE(Input::GetKeyDown("escape"));
    EXPECT_TRUE(Input::GetKeyUp("escape"));
    EXPECT_FALSE(Input::GetKey("escape"));
}

TEST_F(InputSystemTest, HorizontalAxisGlidesTowardTheKeyAndBack) {
    input->KeyDown("right");
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 1);
    // A frame lasts 0.02 s, so the first step is 3 * 0.02 = 0.06, while the raw value jumps to 1
    // at once.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.06f, 1e-4);  // sensitivity 3 per second
    // Reaching 1 takes about 17 steps of 0.06; 20 more frames also show that the value stops at 1.
    RunFrames(20);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1);
    input->KeyUp("right");
    Frame();
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.94f, 1e-4);  // gravity 3 per second
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 0);
    // Snap: the opposite direction starts from rest.
    input->KeyDown("a");
    // The axis still stood at 0.94. Without snap, one step back would give 0.88 instead of -0.06.
    Frame();
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.06f, 1e-4);
    // The x part of the acceleration follows the smoothed Horizontal axis, so keys can stand in
    // for tilting.
    EXPECT_NEAR(Input::acceleration().x, -0.06f, 1e-4);
}

// The keys come from different pairs, w and the down arrow, yet both feed Vertical: 1 and -1 add
// up to 0.
TEST_F(InputSystemTest, OppositeKeysCancelAndUnknownAxisReadsZero) {
    input->KeyDown("w");
    input->KeyDown("down");
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), 0);
    EXPECT_FLOAT_EQ(Input::GetAxis("No Such Axis"), 0);
}

TEST_F(InputSystemTest, MouseAxisFollowsTheFramesMovement) {
    // This first move only sets a known starting point, so that the next one has a difference to
    // measure.
    input->MouseMove(100, 100);
    Frame();
    input->MouseMove(130, 90);
    Frame();
    // The move is (30, -10) pixels and the axis scales it by 0.1, which gives 3 and -1.
    EXPECT_NEAR(Input::GetAxis("Mouse X"), 3.f, 1e-4);
    EXPECT_NEAR(Input::GetAxis("Mouse Y"), -1.f, 1e-4);
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0);
}

TEST_F(InputSystemTest, TouchGoesThroughItsPhases) {
    input->PointerDown(3, 10, 20);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    input->PointerMove(3, 15, 20);
    // Moves within a frame add up: from (10, 20) to (18, 24) is (8, 4), not just the last step of
    // (3, 4).
    input->PointerMove(3, 18, 24);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, engine::Vec2(8, 4));
    input->PointerUp(3, 18, 24);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

// A touch shows one phase per frame, unlike a key, whose two edges may share one. The end is
// therefore held back until the second frame, and it carries the position of the release.
TEST_F(InputSystemTest, TapBetweenFramesShowsBeganThenEnded) {
    input->PointerDown(1, 5, 5);
    input->PointerUp(1, 6, 5);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, engine::Vec2(6, 5));
}

TEST_F(InputSystemTest, LeftMouseButtonIsTouchZero) {
    // The press carries no position of its own; the touch starts where the mouse was last moved
    // to.
    input->MouseMove(40, 50);
    input->MouseButtonDown(0);
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).position, engine::Vec2(40, 50));
    input->MouseMove(60, 50);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::mousePosition(), engine::Vec3(60, 50, 0));
    input->MouseButtonUp(0);
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

// An index outside the current touches, even a negative one, gives a default touch rather than an
// error.
TEST_F(InputSystemTest, OutOfRangeTouchIsEmpty) {
    Frame();
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(-1).position, engine::Vec2());
}

namespace {
struct AppEventRecorder : engine::Component {
    std::vector<std::string> events;
    void OnApplicationFocus(bool focus) override { events.push_back(focus ? "focus" : "blur"); }
    void OnApplicationPause(bool paused) override { events.push_back(paused ? "pause" : "resume"); }
};
}  // namespace

TEST_F(InputSystemTest, FocusAndMinimiseReachComponentsOncePerChange) {
    auto* rec = engine::GameObject::Create("rec")->AddComponent<AppEventRecorder>();
    Frame();
    input->SetFocus(false);
    // Repeating the current state must not send a second blur.
    input->SetFocus(false);
    input->SetMinimised(true);
    input->SetMinimised(false);
    input->SetFocus(true);
    EXPECT_EQ(rec->events, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));
}

// Focus loss acts as a release: the key gets its up edge in the next frame. The touch made by the
// mouse comes first in the list and ends normally, while the real finger is cancelled, so that
// code waiting for a finished gesture can tell them apart.
TEST_F(InputSystemTest, LosingFocusReleasesHeldKeysButtonsAndTouches) {
    input->KeyDown("left");
    input->MouseButtonDown(0);
    input->PointerDown(2, 1, 1);
    Frame();
    input->SetFocus(false);
    Frame();
    EXPECT_FALSE(Input::GetKey("left"));
    EXPECT_TRUE(Input::GetKeyUp("left"));
    EXPECT_FALSE(Input::GetMouseButton(0));
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Canceled);
}

TEST(InputWithoutSystem, ReadsNothingPressed) {
    EXPECT_FALSE(Input::GetKey("space"));
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::acceleration(), engine::Vec3(0, 0, -1));
}
