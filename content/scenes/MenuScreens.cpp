// The panels of the menu scene, one builder each. Button rows are tables of
// {name, label, place, handler}: the object is named after its handler.
#include <string>

#include "content/scenes/DriveDistricts.h"
#include "content/scenes/MenuScene.h"
#include "content/scenes/PromoSlots.h"
#include "content/scenes/UiKit.h"
#include "engine/audio/AudioClips.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/PlayerCoins.h"
#include "game/core/sfxPlay.h"
#include "game/menus/MainMenu.h"
#include "game/menus/SelectMap.h"
#include "game/menus/checkTextEmpty.h"
#include "game/menus/story.h"

using engine::GameObject;
using uikit::Call;
using uikit::Place;

using promo::IASAdSize;

namespace scenes {
namespace {

// Hands back the panel it was given, so that titledPanel can create and title a panel in one
// expression. The title is anchored to the top centre, 60 units down.
GameObject* panelTitle(GameObject* panel, const std::string& text) {
    uikit::Label(panel->transform(), "Title", text,
                 {.position = {0, -60}, .size = {900, 70}, .anchor = {0.5f, 1}}, 44);
    return panel;
}

// A full-screen panel with its title, hidden until opened.
GameObject* titledPanel(engine::Transform& canvas, const std::string& name,
                        const std::string& title, engine::Color color = uikit::kPanel) {
    // The title is a child of the panel, so it appears and disappears with it. Panels that must be
    // visible as soon as their parent is, such as the credits panel, call uikit::Panel and
    // panelTitle separately instead.
    return panelTitle(uikit::Panel(canvas, name, color, false), title);
}

// The place of a panel's bottom button (BACK, DONE, CLOSE).
Place bottom(float x = 0, float width = 260, float height = 64, float y = 80) {
    // Anchored to the bottom centre, so x moves a button sideways from the middle. Two buttons 280
    // wide at x -160 and 160 cover -300 to -20 and 20 to 300, which leaves 40 between them.
    return {.position = {x, y}, .size = {width, height}, .anchor = {0.5f, 0}};
}

// Builds the prologue: the text pages with their NEXT button, and the difficulty buttons below
// them. The loading panel is passed in because the story component keeps a handle to it, so it has
// to exist before this call.
ObjectRef buildStoryPages(engine::Transform& canvas, const MenuController& c, GameObject* loading) {
    GameObject* panel = uikit::Panel(canvas, "Story", uikit::kPanel, false);
    auto* pages = panel->AddComponent<story>();
    // The second entry is two adjacent literals that the language joins into one string, so the
    // array holds three texts. The loop below counts to three by hand; adding a page means
    // changing both.
    const char* texts[] = {
        "A new city, a borrowed car and one week to make a name on its streets.",
        "Drift through the districts, win the races and buy your way into the garage of "
        "your dreams.",
        "Pick how hard the streets fight back, then take the wheel."};
    for (int i = 0; i < 3; ++i) {
        auto* page = uikit::Label(panel->transform(), "Page" + std::to_string(i + 1), texts[i],
                                  {.position = {0, 80}, .size = {900, 220}}, 34);
        // The pages lie on the same spot, so just the first starts active; otherwise their texts
        // would overlap.
        page->gameObject().SetActive(i == 0);
        // The order of this list is the reading order of the pages, and it matches texts.
        pages->text.emplace_back(&page->gameObject());
    }
    pages->Story = panel;
    pages->loading = loading;
    pages->sfx = c.sfx;
    pages->click = engine::AudioClips::Load("click");
    uikit::Button(panel->transform(), "NextPage", "NEXT", {.position = {0, -90}, .size = {260, 70}},
                  Call(engine::Ref<story>(pages), &story::NextPage));
    // Four places centred at x -390, -130, 130 and 390. At 230 wide they leave gaps of 30 and sit
    // symmetrically about the middle.
    auto level = [](int i) -> Place {
        return {.position = {-390.0f + i * 260.0f, -220}, .size = {230, 60}};
    };
    const auto& m = c.menu;
    // These buttons hang on the panel and not on a page, so turning the page leaves them in place
    // and a difficulty can be picked without reading to the end.
    uikit::Buttons(
        panel->transform(),
        {{"playEasy", "EASY", level(0), Call(m, &MainMenu::playEasy), uikit::kButtonDark},
         {"playNormal", "NORMAL", level(1), Call(m, &MainMenu::playNormal), uikit::kButtonDark},
         {"playHard", "HARD", level(2), Call(m, &MainMenu::playHard), uikit::kButtonDark},
         {"playImpossible", "IMPOSSIBLE", level(3), Call(m, &MainMenu::playImpossible),
          uikit::kButtonDark},
         {"backStory",
          "BACK",
          {.position = {40, 40}, .size = {180, 56}, .anchor = {0, 0}},
          Call(m, &MainMenu::backStory),
          uikit::kButtonDark}});
    return panel;
}

}  // namespace

// Nests three levels: the root canvas, the menu canvas and the main panel. The other screens of
// the scene are attached to the root, which is why the caller gets all three handles. The
// controller's components must exist already, since the buttons bind to them here.
MainPanel BuildMainPanel(const MenuController& c) {
    MainPanel out;
    GameObject* canvasObject = uikit::Canvas("Canvas");
    out.canvas = canvasObject;
    // Fully transparent, as is the main panel inside it: both only group their children, so that a
    // whole set can be hidden with one call while the garage shows through.
    GameObject* menuCanvas = uikit::Panel(canvasObject->transform(), "MenuCanvas", {0, 0, 0, 0});
    out.menuCanvas = menuCanvas;
    GameObject* mainPanel = uikit::Panel(menuCanvas->transform(), "MenuUI", {0, 0, 0, 0});
    out.mainPanel = mainPanel;
    engine::Transform& mp = mainPanel->transform();
    auto* title = uikit::Label(mp, "GameTitle", "CITY DRIVE",
                               {.position = {48, -36}, .size = {700, 90}, .anchor = {0, 1}}, 64,
                               uikit::kText, engine::TextAnchor::MiddleLeft);
    title->fontStyle = engine::FontStyle::Bold;
    uikit::Label(mp, "Subtitle", "open world street driving",
                 {.position = {52, -124}, .size = {600, 40}, .anchor = {0, 1}}, 24,
                 {0.9f, 0.75f, 0.4f, 1}, engine::TextAnchor::MiddleLeft);

    const auto& m = c.menu;
    // A column down from the top left, one slot every 84 units: slot 0 is at y -196 and slot 4 at
    // y -532. With buttons 70 high, 14 stay free between them.
    auto left = [](int i) -> Place {
        return {.position = {48, -196.0f - i * 84}, .size = {300, 70}, .anchor = {0, 1}};
    };
    // A row along the bottom right, counted from the left: slot 0 is at x -700 and slot 3 at x
    // -40. The step of 220 leaves 20 between buttons 200 wide.
    auto low = [](int i) -> Place {
        return {.position = {-40.0f - (3 - i) * 220, 36}, .size = {200, 56}, .anchor = {1, 0}};
    };
    const auto dark = uikit::kButtonDark;
    // FREE RIDE is bound to the district selection, unlike the rest, which call the menu. Slot 3
    // of the left column is skipped here because the two customise buttons below share it. RACES
    // passes 0, matching RaceWindow0, the one entry that BuildRacePanels puts in raceWindow.
    uikit::Buttons(mp,
                   {{"openSelect", "FREE RIDE", left(0), Call(c.districts, &SelectMap::openSelect)},
                    {"openType", "MAPS", left(1), Call(m, &MainMenu::openType), dark},
                    {"openSelectCar", "GARAGE", left(2), Call(m, &MainMenu::openSelectCar), dark},
                    {"selectPers", "STORY", left(4), Call(m, &MainMenu::selectPers), dark},
                    {"Credits", "CREDITS", low(0), Call(m, &MainMenu::Credits), dark},
                    {"moregames", "MORE GAMES", low(1), Call(m, &MainMenu::moregames), dark},
                    {"rateGame", "RATE", low(2), Call(m, &MainMenu::rateGame), dark},
                    {"clickStory", "PROLOGUE", low(3), Call(m, &MainMenu::clickStory), dark},
                    {"clickRaceWindow",
                     "RACES",
                     {.position = {-40, -40}, .size = {220, 64}, .anchor = {1, 1}},
                     Call(m, &MainMenu::clickRaceWindow, 0),
                     dark}});
    // Customising is for ordinary cars: a unique vehicle shows a locked button instead.
    out.lock1 = &uikit::Button(mp, "openCastomization", "CUSTOMISE", left(3),
                               Call(m, &MainMenu::openCastomization), dark)
                     ->gameObject();
    auto* locked = uikit::Button(mp, "CustomiseLocked", "CUSTOMISE: NOT FOR UNIQUE", left(3), {},
                                 {0.12f, 0.12f, 0.16f, 0.9f});
    // The button was created with an empty handler, so it is also made non-interactable and serves
    // purely as a notice.
    locked->interactable = false;
    out.lock2 = &locked->gameObject();
    out.lock2->SetActive(false);
    // Measured from the top right corner, so negative x goes left and negative y goes down.
    auto corner = [](float x, float y, float w, float h) -> Place {
        return {.position = {x, y}, .size = {w, h}, .anchor = {1, 1}};
    };
    // The two squares stand side by side: -230 is -40 less the width of 170 and a gap of 20. The
    // tall slot goes below them at -366, which is -176 less 170 and 20. Indices count separately
    // for each size, and the credits screen continues the squares at 2 and 3, so a new square here
    // needs an index not used there.
    PromoSlot(mp, "PromoSquare0", IASAdSize::Square, 0, corner(-40, -176, 170, 170));
    PromoSlot(mp, "PromoSquare1", IASAdSize::Square, 1, corner(-230, -176, 170, 170));
    PromoSlot(mp, "PromoTall0", IASAdSize::Tall, 0, corner(-40, -366, 120, 240));

    // The coin balance, its caption shown only once there is a balance to show.
    auto* coins =
        uikit::Label(mp, "Coins", "", corner(-290, -76, 180, 40), 30, {1, 0.85f, 0.3f, 1});
    coins->gameObject().AddComponent<PlayerCoins>()->text = coins;
    auto* caption = uikit::Label(mp, "CoinsCaption", "COINS", corner(-290, -40, 180, 30), 20);
    // The component sits on the caption but watches the coin label: target is the text to check,
    // thistext the one to show or hide. Swapping them would make the balance depend on its own
    // caption.
    auto* showCaption = caption->gameObject().AddComponent<checkTextEmpty>();
    showCaption->target = coins;
    showCaption->thistext = caption;
    out.coins = coins;
    return out;
}

StoryScreens BuildStoryScreens(engine::Transform& canvas, const MenuController& c) {
    StoryScreens out;
    const auto& m = c.menu;
    GameObject* pers = titledPanel(canvas, "SelectPers", "CHOOSE YOUR DRIVER");
    out.driverChoice = pers;
    uikit::Buttons(pers->transform(), {{"selectedMan",
                                        "HIM",
                                        {.position = {-170, 0}, .size = {280, 90}},
                                        Call(m, &MainMenu::selectedMan)},
                                       {"selectedWoman",
                                        "HER",
                                        {.position = {170, 0}, .size = {280, 90}},
                                        Call(m, &MainMenu::selectedWoman)},
                                       {"backSelectPers", "BACK", bottom(),
                                        Call(m, &MainMenu::backSelectPers), uikit::kButtonDark}});
    // Made before the story because buildStoryPages needs its handle. The background has full
    // alpha, so the garage does not show through while loading.
    GameObject* loading = uikit::Panel(canvas, "LoadingUI", {0.02f, 0.02f, 0.04f, 1}, false);
    uikit::Label(loading->transform(), "LoadingText", "LOADING...", {.size = {600, 80}}, 48);
    out.loading = loading;
    out.story = buildStoryPages(canvas, c, loading);
    return out;
}

MapChoice BuildMapChoice(engine::Transform& canvas, const MenuController& c) {
    MapChoice out;
    const auto& m = c.menu;
    GameObject* typeMap = titledPanel(canvas, "TypeMap", "CHOOSE A MAP");
    out.typeMap = typeMap;
    engine::Transform& tm = typeMap->transform();
    // Three columns centred at x -330, 0 and 330. The play and info buttons use the same columns
    // with a different y and height, so each info button stays under its map.
    auto map = [](int i, float y, float height) -> Place {
        return {.position = {-330.0f + i * 330, y}, .size = {280, height}};
    };
    // Each map starts in a district of its own, and is named after it.
    const std::string names[] = {MapName(3), MapName(5), MapName(6)};
    uikit::Buttons(tm, {{"Play1", names[0].c_str(), map(0, 60, 80), Call(m, &MainMenu::Play1)},
                        {"Play2", names[1].c_str(), map(1, 60, 80), Call(m, &MainMenu::Play2)},
                        {"Play3", names[2].c_str(), map(2, 60, 80), Call(m, &MainMenu::Play3)},
                        {"openTypeSingle", "SINGLE RACE", bottom(-160, 280),
                         Call(m, &MainMenu::openTypeSingle), uikit::kButtonDark},
                        {"closeType", "BACK", bottom(160, 280), Call(m, &MainMenu::closeType)}});
    // Object names and handler arguments count from 0, labels from 1: the first round makes
    // openChoose0 with the label MAP 1 INFO, and the panel SelectMap0.
    for (int i = 0; i < 3; ++i) {
        std::string n = std::to_string(i);
        uikit::Button(tm, "openChoose" + n, "MAP " + std::to_string(i + 1) + " INFO",
                      map(i, -40, 56), Call(m, &MainMenu::openChoose, i), uikit::kButtonDark);
        GameObject* info = titledPanel(canvas, "SelectMap" + n, "MAP " + std::to_string(i + 1));
        uikit::Button(info->transform(), "closeChoose", "BACK", bottom(),
                      Call(m, &MainMenu::closeChoose));
        // Appended in loop order, so selectMap[i] is the panel belonging to the button that passes
        // i to openChoose. The BACK buttons pass no index; the three panels share one closing
        // handler.
        out.selectMap.emplace_back(info);
    }
    GameObject* single = titledPanel(canvas, "TypeSingle", "SINGLE RACE");
    out.typeSingle = single;
    uikit::Button(single->transform(), "backTypeSingle", "BACK", bottom(),
                  Call(m, &MainMenu::backTypeSingle));
    return out;
}

RacePanels BuildRacePanels(engine::Transform& canvas, const MenuController& c) {
    RacePanels out;
    const auto& m = c.menu;
    // See-through: the level carousel stands in the garage behind it.
    GameObject* race = titledPanel(canvas, "RaceWindow0", "RACES", {0, 0, 0, 0});
    out.raceWindow.emplace_back(race);
    // Both sub-panels are children of the race window, so closing it hides them too. This one is
    // active from the start and appears with the window, while the stunt panel stays hidden until
    // opened.
    GameObject* choose = uikit::Panel(race->transform(), "ChooseMenu", {0, 0, 0, 0});
    out.chooseMenu = choose;
    uikit::Button(choose->transform(), "openStuntDrive", "STUNT DRIVE",
                  {.position = {40, 40}, .size = {260, 64}, .anchor = {0, 0}},
                  Call(m, &MainMenu::openStuntDrive), uikit::kButtonDark);
    GameObject* stunt = uikit::Panel(race->transform(), "StuntDrive", uikit::kPanel, false);
    out.stuntDrive = stunt;
    uikit::Label(stunt->transform(), "StuntText", "Ramps, flips and long flights pay in coins.",
                 {.position = {0, 60}, .size = {800, 60}}, 30);
    uikit::Button(stunt->transform(), "closeStuntDrive", "BACK",
                  {.position = {0, -40}, .size = {260, 64}}, Call(m, &MainMenu::closeStuntDrive));
    // Attached to the window itself and not to a sub-panel, so it remains whichever of the two is
    // showing.
    uikit::Button(race->transform(), "clickRaceWindowCancel", "CLOSE",
                  {.position = {-40, 40}, .size = {260, 64}, .anchor = {1, 0}},
                  Call(m, &MainMenu::clickRaceWindowCancel));
    // Attached to the canvas, not to the race window, so it can be shown while that window is
    // hidden.
    GameObject* preGame = titledPanel(canvas, "PreGameUI", "READY?");
    out.preGame = preGame;
    uikit::Button(preGame->transform(), "Continue", "CONTINUE", {.size = {300, 80}},
                  Call(m, &MainMenu::Continue));
    return out;
}

MenuOverlays BuildMenuOverlays(const MenuController& c) {
    MenuOverlays out;
    const auto& m = c.menu;
    GameObject* credits = uikit::Canvas("CreditsCanvas", 1);
    // The canvas is what gets switched on and off. The panel inside stays active, so activating
    // the canvas alone brings up the whole screen.
    credits->SetActive(false);
    GameObject* creditsPanel = uikit::Panel(credits->transform(), "CreditsPanel", uikit::kPanel);
    panelTitle(creditsPanel, "CREDITS");
    uikit::Label(creditsPanel->transform(), "CreditsText",
                 "citydrive\nEngine, game and city by the citydrive developers\n"
                 "Fonts: DejaVu",
                 {.position = {0, 40}, .size = {900, 240}}, 30);
    uikit::Button(creditsPanel->transform(), "backCredits", "BACK", bottom(),
                  Call(m, &MainMenu::backCredits));
    // Slots 2 and 3 flank the text. At 170 wide and centred 545 from the middle, their inner edges
    // are at 460, just clear of the text block, which ends at 450.
    for (int i = 0; i < 2; ++i)
        PromoSlot(creditsPanel->transform(), "PromoSquare" + std::to_string(i + 2),
                  IASAdSize::Square, i + 2,
                  {.position = {i == 0 ? -545.0f : 545.0f, 40}, .size = {170, 170}});
    out.credits = credits;

    // Consent explanation screen: shown by the consent flow when it needs the player.
    GameObject* adpers = uikit::Canvas("AdpersUI", 5);
    GameObject* adpersPanel = uikit::Panel(adpers->transform(), "AdpersPanel", uikit::kPanel);
    panelTitle(adpersPanel, "YOUR DATA, YOUR CHOICE");
    uikit::Label(adpersPanel->transform(), "AdpersText",
                 "We show adverts to keep the game free. Next you can choose whether they may be "
                 "personalised.",
                 {.position = {0, 40}, .size = {900, 200}}, 30);
    // CONTINUE is larger and higher than the usual bottom button: 300 by 70 at y 100. Both
    // handlers live on the menu, so this screen needs no controller of its own.
    uikit::Buttons(adpersPanel->transform(),
                   {{"BTCLICK_AdpersContinue", "CONTINUE", bottom(0, 300, 70, 100),
                     Call(m, &MainMenu::BTCLICK_AdpersContinue)},
                    {"BTCLICK_ClicklockSkip",
                     "SKIP",
                     {.position = {-40, 40}, .size = {150, 50}, .anchor = {1, 0}},
                     Call(m, &MainMenu::BTCLICK_ClicklockSkip),
                     uikit::kButtonDark}});
    // Has to be off before the scene starts, or the explanation would cover the menu without the
    // consent flow having asked for it.
    adpers->SetActive(false);
    out.consent = adpers;
    return out;
}

}  // namespace scenes
