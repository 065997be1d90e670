/*
 * Builds SDL events by hand, passes them to SdlInputAdapter::Handle and checks what comes out at
 * the other end. Keys are read back through the Input queries and need a Frame() first, while
 * window state and pointer listener calls can be checked as soon as Handle returns.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/Input.h"
#include "engine/input/SdlInputAdapter.h"
#include "tests/engine/input/InputTestWorld.h"

using engine::SdlInputAdapter;

// Number pad digits carry brackets, so "[3]" and the top row's "3" stay different keys, as do
// "enter" and "return".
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
    // Zeroing the event leaves key.repeat at 0, so this press counts as a real one.
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_d;
    EXPECT_TRUE(adapter.Handle(e));
    Frame();
    EXPECT_TRUE(engine::Input::GetKeyDown("d"));
    e.type = SDL_KEYUP;
    // An event marked as a repeat is dropped, even a release, so d stays held until the same event
    // arrives with repeat 0.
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

TEST_F(SdlInputAdapterTest, TheLeftButtonAndFingersReachThePointerListenerOnce) {
    SdlInputAdapter adapter(*input);
    using Phase = SdlInputAdapter::PointerPhase;
    std::vector<Phase> seen;
    adapter.SetPointerListener([&](Phase p, engine::Vec2) { seen.push_back(p); });
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    adapter.Handle(e);
    e.type = SDL_MOUSEBUTTONUP;
    adapter.Handle(e);
    e.button.button = SDL_BUTTON_RIGHT;  // not the pointer
    adapter.Handle(e);
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 7;
    adapter.Handle(e);
    // SDL also sends a mouse press made up from the finger: it must not count again.
    SDL_Event synthetic{};
    synthetic.type = SDL_MOUSEBUTTONDOWN;
    synthetic.button.button = SDL_BUTTON_LEFT;
    synthetic.button.which = SDL_TOUCH_MOUSEID;
    adapter.Handle(synthetic);
    e.type = SDL_FINGERUP;
    adapter.Handle(e);
    // The left button gives the first Down and Up and the finger the second pair; the right button
    // and the made-up press add nothing.
    EXPECT_EQ(seen, (std::vector<Phase>{Phase::Down, Phase::Up, Phase::Down, Phase::Up}));
}
