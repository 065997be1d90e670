/*
 * Checks the registry of named virtual axes and buttons and how it gives way to real input. A
 * registered name answers with its virtual value; reading an unregistered one falls through to the
 * real axis or button, and writing one registers it. The registry is reached through static calls,
 * and InputTestWorld clears it before and after each test so that names do not carry over.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/engine/input/InputTestWorld.h"

using engine::CrossPlatformInputManager;

class VirtualInputTest : public InputTestWorld {};

TEST_F(VirtualInputTest, RegisteringANameTwiceLogsAndKeepsTheFirst) {
    engine::LogCapture log;
    ASSERT_TRUE(CrossPlatformInputManager::RegisterVirtualAxis("Analog X"));
    // Set before the second registration, so that reading 0.5 afterwards proves the refused call
    // did not reset the axis.
    CrossPlatformInputManager::SetAxis("Analog X", 0.5f);
    EXPECT_FALSE(CrossPlatformInputManager::RegisterVirtualAxis("Analog X"));
    EXPECT_TRUE(log.contains("There is already a virtual axis named Analog X registered."));
    EXPECT_FLOAT_EQ(CrossPlatformInputManager::GetAxis("Analog X"), 0.5f);

    ASSERT_TRUE(CrossPlatformInputManager::RegisterVirtualButton("Jump"));
    EXPECT_FALSE(CrossPlatformInputManager::RegisterVirtualButton("Jump"));
    EXPECT_TRUE(log.contains("There is already a virtual button named Jump registered."));
}

TEST_F(VirtualInputTest, TheMenuRemovesTheDrivingControlsAndTheSceneRegistersThemAgain) {
    const char* axes[] = {"Analog X", "Analog Y", "Horizontal", "Vertical"};
    const char* buttons[] = {"Jump", "Sprint"};
    for (auto* a : axes) ASSERT_TRUE(CrossPlatformInputManager::RegisterVirtualAxis(a));
    for (auto* b : buttons) ASSERT_TRUE(CrossPlatformInputManager::RegisterVirtualButton(b));
    for (auto* a : axes) CrossPlatformInputManager::UnRegisterVirtualAxis(a);
    for (auto* b : buttons) CrossPlatformInputManager::UnRegisterVirtualButton(b);
    for (auto* a : axes) EXPECT_FALSE(CrossPlatformInputManager::AxisExists(a));
    for (auto* b : buttons) EXPECT_FALSE(CrossPlatformInputManager::ButtonExists(b));
    CrossPlatformInputManager::UnRegisterVirtualAxis("Analog X");  // already gone: no harm

    // The capture starts only now, so an empty log speaks for the second round alone: a name left
    // behind would be refused with a message.
    engine::LogCapture log;
    for (auto* a : axes) EXPECT_TRUE(CrossPlatformInputManager::RegisterVirtualAxis(a));
    for (auto* b : buttons) EXPECT_TRUE(CrossPlatformInputManager::RegisterVirtualButton(b));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(VirtualInputTest, UnregisteredNamesReadTheRealAxisAndButton) {
    input->KeyDown("right");
    input->KeyDown("space");
    Frame();
    // The raw value is read because the smoothed one would be only 0.06 after a single frame.
    EXPECT_FLOAT_EQ(CrossPlatformInputManager::GetAxisRaw("Horizontal"), 1);
    EXPECT_TRUE(CrossPlatformInputManager::GetButton("Jump"));
    EXPECT_TRUE(CrossPlatformInputManager::GetButtonDown("Jump"));

    // The right key is still held, yet the virtual value hides it. Once the name is removed, the
    // real axis shows through again.
    CrossPlatformInputManager::RegisterVirtualAxis("Horizontal");
    CrossPlatformInputManager::SetAxis("Horizontal", -0.25f);
    EXPECT_FLOAT_EQ(CrossPlatformInputManager::GetAxis("Horizontal"), -0.25f);
    CrossPlatformInputManager::UnRegisterVirtualAxis("Horizontal");
    EXPECT_FLOAT_EQ(CrossPlatformInputManager::GetAxisRaw("Horizontal"), 1);
}

TEST_F(VirtualInputTest, VirtualButtonIsDownAndUpForTheFrameAfterTheTouch) {
    CrossPlatformInputManager::RegisterVirtualButton("Sprint");
    Frame();
    CrossPlatformInputManager::SetButtonDown("Sprint");  // between frames
    // The held state changes at once, while the down edge is read in the frame that follows. A
    // press made at any point between frames is thus seen for one whole frame.
    EXPECT_TRUE(CrossPlatformInputManager::GetButton("Sprint"));
    Frame();
    EXPECT_TRUE(CrossPlatformInputManager::GetButtonDown("Sprint"));
    Frame();
    EXPECT_FALSE(CrossPlatformInputManager::GetButtonDown("Sprint"));
    EXPECT_TRUE(CrossPlatformInputManager::GetButton("Sprint"));
    // The release works the same way: its edge shows for the next frame and is gone in the one
    // after.
    CrossPlatformInputManager::SetButtonUp("Sprint");
    Frame();
    EXPECT_TRUE(CrossPlatformInputManager::GetButtonUp("Sprint"));
    EXPECT_FALSE(CrossPlatformInputManager::GetButton("Sprint"));
    Frame();
    EXPECT_FALSE(CrossPlatformInputManager::GetButtonUp("Sprint"));
}

// The setters create a missing name instead of dropping the write, so a control may write before
// anything has registered it.
TEST_F(VirtualInputTest, WritingAnUnregisteredNameRegistersIt) {
    CrossPlatformInputManager::SetAxis("Analog Y", 1);
    CrossPlatformInputManager::SetButtonDown("Jump");
    EXPECT_TRUE(CrossPlatformInputManager::AxisExists("Analog Y"));
    EXPECT_TRUE(CrossPlatformInputManager::ButtonExists("Jump"));
}
