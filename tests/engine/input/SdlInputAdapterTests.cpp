#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/SdlInputAdapter.h"
#include "tests/engine/input/InputTestWorld.h"

using engine::SdlInputAdapter;

TEST(SdlKeyNames, AreTheOriginalEnginesNames) {
    const std::pair<SDL_Keycode, const char*> cases[] = {
        {SDLK_SPACE, "space"},
        {SDLK_ESCAPE, "escape"},
        {SDLK_RETURN, "return"},
        {SDLK_LSHIFT, "left shift"},
        {SDLK_RCTRL, "right ctrl"},
        {SDLK_LEFT, "left"},
        {SDLK_UP, "up"},
        {SDLK_a, "a"},
        {SDLK_z, "z"},
        {SDLK_0, "0"},
        {SDLK_9, "9"},
        {SDLK_KP_ENTER, "enter"},
        {SDLK_KP_3, "[3]"},
        {SDLK_F1, "f1"},
    };
    for (auto [code, name] : cases) EXPECT_EQ(SdlInputAdapter::KeyName(code), name);
}

class SdlInputAdapterTest : public InputTestWorld {};

TEST_F(SdlInputAdapterTest, KeysReachTheInputSystemAndRepeatsAreIgnored) {
    SdlInputAdapter adapter(*input);
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_d;
    EXPECT_TRUE(adapter.Handle(e));
    Frame();
    EXPECT_TRUE(engine::Input::GetKeyDown("d"));
    e.type = SDL_KEYUP;
    e.key.repeat = 1;
    adapter.Handle(e);
    Frame();
    EXPECT_TRUE(engine::Input::GetKey("d"));
    e.key.repeat = 0;
    adapter.Handle(e);
    Frame();
    EXPECT_TRUE(engine::Input::GetKeyUp("d"));
}

TEST_F(SdlInputAdapterTest, WindowFocusAndMinimiseReachTheInputSystem) {
    SdlInputAdapter adapter(*input);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    adapter.Handle(e);
    EXPECT_FALSE(input->hasFocus());
    e.window.event = SDL_WINDOWEVENT_MINIMIZED;
    adapter.Handle(e);
    EXPECT_TRUE(input->minimised());
    e.window.event = SDL_WINDOWEVENT_RESTORED;
    adapter.Handle(e);
    EXPECT_FALSE(input->minimised());
}
