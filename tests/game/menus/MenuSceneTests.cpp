// The menu scene as the game builds it: its screens, their ways on and back,
// the map buttons, the story pages, the car marker and the coin labels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "game/core/Config.h"
#include "tests/game/menus/MenuFixture.h"

using engine::GameObject;
using engine::PlayerPrefs;

namespace {

// Every screen that must be hidden once the main panel is back. Shown also returns false for a
// name it cannot find, so an entry has to match its object's name exactly to check anything.
const char* kScreens[] = {"SelectCar",      "Customization", "SpoilerUI",    "SpoilerInfo",
                          "RimsUI",         "RimColourUI",   "SelectPers",   "Story",
                          "TypeMap",        "TypeSingle",    "SelectMap0",   "RaceWindow0",
                          "SelectDistrict", "PreGameUI",     "CreditsCanvas"};

}  // namespace

// Walks each path twice in one loaded scene, first by the back buttons and then by Escape. Nothing
// is reloaded in between, so a screen or flag left behind by one path shows up as a failure in a
// later one.
TEST_F(MenuSceneTest, EveryMenuPathHasAWayOnAndLeadsBackToTheMainMenu) {
    struct Path {
        std::vector<std::string> in;    // taps from the main panel
        // Empty where the last tap already lands on the main panel, as with the play buttons of
        // the story screen.
        std::vector<std::string> back;  // the back buttons, in order (Escape presses as many)
    } paths[] = {
        {{"openSelectCar", "NextCar"}, {"closeSelectCar"}},
        {{"openSelect", "Next"}, {"closeSelect"}},
        {{"openCastomization", "openSpoiler", "nextDisc"}, {"saveDisc", "closeCastomization"}},
        {{"openCastomization", "openWheels", "nextDisc"}, {"saveDisc", "closeCastomization"}},
        {{"clickRaceWindow", "clickNext"}, {"clickRaceWindowCancel"}},
        {{"openType", "openChoose1"}, {"closeChoose", "closeType"}},
        {{"openType", "openTypeSingle"}, {"backTypeSingle", "closeType"}},
        {{"clickRaceWindow", "openStuntDrive"}, {"closeStuntDrive", "clickRaceWindowCancel"}},
        {{"Credits"}, {"backCredits"}},
        {{"clickStory"}, {"backStory"}},
        {{"selectPers"}, {"backSelectPers"}},
        {{"selectPers", "selectedMan"}, {"backStory", "backSelectPers"}},
        {{"selectPers", "selectedWoman", "playEasy"}, {}},
        {{"clickStory", "playNormal"}, {}},
        {{"clickStory", "playImpossible"}, {}},
    };
    LoadMenu();
    for (bool byEscape : {false, true}) {
        for (const Path& p : paths) {
            std::string what = p.in.back() + (byEscape ? " (escape)" : "");
            for (const std::string& tap : p.in) {
                ASSERT_TRUE(Tap(tap)) << what << ": no " << tap << " to press";
                // Checked after every tap and not just the last, so a dead end halfway along a
                // path is caught as well.
                EXPECT_GT(PressableButtons(), 0) << what << ": a screen with nothing to press";
            }
            for (const std::string& tap : p.back) {
                // Under Escape only the length of the list counts: saveDisc and closeCastomization
                // stand for two presses, whatever the buttons are called.
                if (byEscape)
                    PressEscape();
                else
                    ASSERT_TRUE(Tap(tap)) << what << ": no way back through " << tap;
            }
            EXPECT_TRUE(Shown("MenuUI")) << what;
            for (const char* screen : kScreens)
                EXPECT_FALSE(Shown(screen)) << what << ": " << screen;
            // On the main panel Escape opens PreClose, so a path that closes in fewer steps than
            // its list holds would end up there.
            EXPECT_FALSE(Shown("PreClose")) << what << ": the way back went on to the exit screen";
            PressEscape();
            EXPECT_TRUE(Shown("PreClose")) << "escape on the main panel asks whether to leave";
            EXPECT_FALSE(Shown("MenuUI"));
            PressEscape();
            EXPECT_TRUE(Shown("MenuUI")) << "escape again goes back to the main panel";
            EXPECT_FALSE(Shown("PreClose"));
        }
    }
    EXPECT_TRUE(Tap("openSelect")) << "the main panel works after all that";
}

// Each round starts from a fresh menu because the one before it ended in a map scene. The ad
// manager and the recorded events outlive the reload, so adverts and clicks are measured as
// differences from the start of the round.
TEST_F(MenuSceneTest, TheMapButtonsLoadTheirMapAndOnlyTheDesertShowsAnAdvert) {
    struct Case {
        const char* button;
        int scene;
        const char* mapEvent;
        int adverts;
    } cases[] = {{"Play1", 3, R"({"type":"selected_map_1"})", 0},
                 {"Play2", 5, R"({"type":"selected_map_2"})", 0},
                 {"Play3", 6, R"({"type":"selected_map_2"})", 1}};
    for (const Case& c : cases) {
        LoadMenu();
        int adsBefore = ads->interstitialRequests;
        int clicksBefore = static_cast<int>(ClickTexts().size());
        ASSERT_TRUE(Tap("openType"));
        ASSERT_TRUE(Tap(c.button));
        EXPECT_TRUE(Shown("LoadingUI")) << c.button;
        EXPECT_EQ(ads->interstitialRequests - adsBefore, c.adverts) << c.button;
        // The events and the active scene are read only after this, while LoadingUI is checked
        // straight after the tap, before the map replaces the menu.
        Settle();
        std::vector<std::string> clicks = ClickTexts();
        // ClickTexts returns every button_click since the test began, so the earlier ones are cut
        // from the front. The comparison is exact: openType must add no click of its own, and the
        // car's event must come before the map's.
        clicks.erase(clicks.begin(), clicks.begin() + clicksBefore);
        EXPECT_EQ(clicks, (std::vector<std::string>{R"({"type":"click_play_car_1"})", c.mapEvent}))
            << c.button;
        EXPECT_EQ(world().activeScene().buildIndex, c.scene) << c.button;
    }
}

// Three NextPage taps finish the story: the first two only turn pages, and the third writes the
// key and shows the loading screen, with scene 2 active one frame later.
TEST_F(MenuSceneTest, TheLastStoryPageWritesTheStoryKeyAndStartsTheDrive) {
    LoadMenu();
    ASSERT_TRUE(Tap("clickStory"));
    ASSERT_TRUE(Tap("NextPage"));
    ASSERT_TRUE(Tap("NextPage"));
    EXPECT_FALSE(PlayerPrefs::HasKey("story")) << "only the last page writes it";
    ASSERT_TRUE(Tap("NextPage"));
    EXPECT_TRUE(PlayerPrefs::HasKey("story"));
    // The stored value is 0, so the default of -1 keeps a missing key from passing as a match.
    EXPECT_EQ(PlayerPrefs::GetInt("story", -1), 0);
    EXPECT_TRUE(Shown("LoadingUI"));
    Frame();
    EXPECT_EQ(world().activeScene().buildIndex, 2);
}

// An ordinary car shows the customise button, a unique vehicle the locked one;
// a saved car that is not owned is not the one shown.
TEST_F(MenuSceneTest, TheSavedCarIsShownWithItsMarker) {
    struct Case {
        int saved;  // -1: nothing saved
        bool owned;
        int car;
        const char* marker;
        const char* otherMarker;
    } cases[] = {{-1, false, 0, "openCastomization", "CustomiseLocked"},
                 {7, true, 7, "openCastomization", "CustomiseLocked"},
                 {7, false, 0, "openCastomization", "CustomiseLocked"},
                 {16, true, 16, "CustomiseLocked", "openCastomization"}};
    // Saves are written before LoadMenu because the menu picks its car while loading. With 7 saved
    // but no unlockcar7 key, it falls back to car 0.
    for (const Case& c : cases) {
        PlayerPrefs::DeleteAll();
        if (c.saved >= 0) PlayerPrefs::SetInt("PLAYERCARSELECT", c.saved);
        if (c.owned) PlayerPrefs::SetInt("unlockcar" + std::to_string(c.saved), 1);
        LoadMenu();
        EXPECT_EQ(Config::car, c.car);
        // Goes through the whole list, so a second display car left active fails as well as the
        // right one missing.
        for (int i = 0; i < static_cast<int>(menu->playerCar.size()); ++i)
            EXPECT_EQ(menu->playerCar[i]->activeSelf(), i == c.car) << "display car " << i;
        EXPECT_TRUE(Shown(c.marker)) << c.car;
        EXPECT_FALSE(Shown(c.otherMarker)) << c.car;
    }
}

TEST_F(MenuSceneTest, TheCoinBalanceShowsOnceThereIsOneOnBothPanels) {
    LoadMenu();
    auto* caption = GameObject::Find("CoinsCaption")->GetComponent<engine::ui::Text>();
    auto* coins = GameObject::Find("Coins")->GetComponent<engine::ui::Text>();
    // Removed after loading, so the labels are tested on an absent key and not on a zero balance.
    // They follow the store from frame to frame, hence a Frame after each change.
    PlayerPrefs::DeleteKey("coins");
    Frame();
    EXPECT_EQ(coins->text, "");
    EXPECT_FALSE(caption->enabled()) << "no caption over an empty balance";
    PlayerPrefs::SetInt("coins", 250);
    Frame();
    EXPECT_EQ(coins->text, "250");
    EXPECT_TRUE(caption->enabled());
    ASSERT_TRUE(Tap("openSelectCar"));
    Frame();
    EXPECT_EQ(GameObject::Find("GarageCoins")->GetComponent<engine::ui::Text>()->text, "250");
}

// Runs one purchase in each editor: refused with the balance equal to the price, accepted with one
// coin more. Both editors share the nextDisc, UnlockDisc and saveDisc button names, so the same
// steps serve both rows.
TEST_F(MenuSceneTest, TheRimAndSpoilerEditorsSellTheirSecondModelOnlyAboveItsPrice) {
    struct Case {
        const char* open;
        const char* priceLabel;
        const char* openKey;  // written when bought
        int price;
        const char* bought;  // the log line
    } cases[] = {
        {"openWheels", "RimPriceFigure", "discOpen1", 800, "BOUGHT DISC 1 FOR 800"},
        {"openSpoiler", "SpoilerPriceFigure", "spoilerOpen1", 600, "BOUGHT SPOILER 1 FOR 600"}};
    for (const Case& c : cases) {
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetInt("coins", c.price);  // the balance must be above the price
        LoadMenu();
        ASSERT_TRUE(Tap("openCastomization"));
        ASSERT_TRUE(Tap(c.open));
        // Moves from the first model to the second, the one with a price; the label and the unlock
        // button are checked for that model.
        ASSERT_TRUE(Tap("nextDisc"));
        EXPECT_EQ(GameObject::Find(c.priceLabel)->GetComponent<engine::ui::Text>()->text,
                  std::to_string(c.price))
            << c.open;
        // Created before the first unlock tap, so that the purchase line is written while the
        // capture is running.
        engine::LogCapture log;
        ASSERT_TRUE(Tap("UnlockDisc"));
        EXPECT_FALSE(PlayerPrefs::HasKey(c.openKey)) << c.open << ": refused at the price";
        EXPECT_TRUE(Shown("UnlockDisc"));
        // The balance changes while the editor stays open, so the second tap must read the coins
        // afresh and not reuse a figure from when the screen opened.
        PlayerPrefs::SetInt("coins", c.price + 1);
        ASSERT_TRUE(Tap("UnlockDisc"));
        EXPECT_TRUE(PlayerPrefs::HasKey(c.openKey)) << c.open;
        // The price is taken off exactly once: 801 - 800 for the rims and 601 - 600 for the
        // spoiler both leave 1.
        EXPECT_EQ(PlayerPrefs::GetInt("coins"), 1) << c.open;
        EXPECT_TRUE(log.contains(c.bought)) << c.open;
        EXPECT_FALSE(Shown("UnlockDisc")) << c.open << ": nothing left to buy on show";
        ASSERT_TRUE(Tap("saveDisc"));
        EXPECT_TRUE(Shown("Customization")) << c.open << ": back to the customisation panel";
    }
}
