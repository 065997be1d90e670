/*
 * Builds the exit confirmation as a controller on an object of its own and a hidden panel on a
 * separate canvas. The controller is made first because the buttons bind to it, and it receives
 * the panel last. The same three buttons are made twice, as a row and as a stack, and both sets go
 * to the ScreenCheck on the panel.
 */
#include "content/scenes/ExitScreen.h"

#include "content/scenes/PromoSlots.h"
#include "content/scenes/UiKit.h"
#include "game/consent/PreCloseScreen.h"
#include "game/consent/ScreenCheck.h"
#include "game/core/GameSettings.h"

namespace scenes {
namespace {

// The three buttons, in a row on wide screens or stacked on nearly square ones.
engine::GameObject* buttonSet(engine::Transform& parent, const char* name, bool stacked,
                              engine::Ref<PreCloseScreen> screen) {
    engine::GameObject* set = uikit::Panel(parent, name, {0, 0, 0, 0});
    // Stacked, the centres are at y 10, -74 and -158, 14 apart edge to edge; in a row they are at
    // x -330, 0 and 330, with gaps of 30.
    auto place = [stacked](int i) -> uikit::Place {
        if (stacked) return {.position = {0, 10.0f - i * 84}, .size = {300, 70}};
        return {.position = {-330.0f + i * 330, -150}, .size = {300, 70}};
    };
    uikit::Buttons(set->transform(),
                   {{"Resume", "PLAY ON", place(0), uikit::Call(screen, &PreCloseScreen::Resume)},
                    {"rateClick", "RATE US", place(1),
                     uikit::Call(screen, &PreCloseScreen::rateClick), uikit::kButtonDark},
                    {"Quito", "QUIT", place(2), uikit::Call(screen, &PreCloseScreen::Quito),
                     uikit::kButtonDark}});
    return set;
}

}  // namespace

PreCloseScreen* BuildExitScreen() {
    engine::GameObject* owner = engine::GameObject::Create("PreCloseScreen");
    auto* screen = owner->AddComponent<PreCloseScreen>();
    screen->rateUrl = GameSettings::storePage;

    engine::GameObject* canvas = uikit::Canvas("PreCloseCanvas", 6);
    engine::GameObject* panel = uikit::Panel(canvas->transform(), "PreClose", uikit::kPanel, false);
    engine::Transform& p = panel->transform();
    uikit::Label(p, "Title", "LEAVING ALREADY?",
                 {.position = {0, -70}, .size = {900, 80}, .anchor = {0.5f, 1}}, 48);
    uikit::Label(p, "ExitText", "The streets will still be here when you come back.",
                 {.position = {0, 120}, .size = {760, 60}}, 28);
    // The first picture stands 60 in from the left edge, the second 60 in from the right. Their
    // slot numbers are 1 and 2, since the pause panel uses tall slot 0.
    for (int i = 0; i < 2; ++i)
        PromoSlot(p, "PromoTall" + std::to_string(i + 1), promo::IASAdSize::Tall, i + 1,
                  {.position = {i == 0 ? 60.0f : -60.0f, 0},
                   .size = {150, 300},
                   .anchor = {i == 0 ? 0.0f : 1.0f, 0.5f}});
    auto* check = panel->AddComponent<ScreenCheck>();
    // The index decides the layout: 0 is the row, 1 the stack.
    check->windowsLoading[0] = buttonSet(p, "ExitButtonsWide", false, screen);
    check->windowsLoading[1] = buttonSet(p, "ExitButtonsSquare", true, screen);
    screen->PreClose = panel;
    return screen;
}

}  // namespace scenes
