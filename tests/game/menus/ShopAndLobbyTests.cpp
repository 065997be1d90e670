// The menu's item shop, lobby and music as the menu scene builds them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/cars/CarResources.h"
#include "content/scenes/Scenes.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/ads/AdMob_Manager.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/core/Keys.h"
#include "game/core/MusicOn.h"
#include "game/menus/MainMenu.h"
#include "game/menus/MultiplayerMenu.h"
#include "game/menus/itemsMenu.h"
#include "game/run/RunState.h"
#include "tests/game/analytics/AnalyticsFixture.h"

using engine::GameObject;
using engine::PlayerPrefs;

namespace {

// Builds the menu with the systems it needs: physics, input, audio and UI events. A test calls
// LoadMenu first, then OpenShop or OpenLobby, which fill shop and lobby. Both point into the
// current menu scene, so after another LoadMenu they have to be opened again before use.
class ShopAndLobbyTest : public AnalyticsFixture {
protected:
    void SetUp() override {
        AnalyticsFixture::SetUp();
        // Run state is shared by the whole process, so what an earlier test left is cleared before
        // the menu is built.
        RunState::Reset();
        world().AddSystem<engine::PhysicsWorld>();
        input = &world().AddSystem<engine::InputSystem>(world());
        world().AddSystem<engine::AudioSystem>(true);
        ui = &world().AddSystem<engine::ui::EventSystem>();
        engine::AudioClips::Register("click", engine::AudioClip::GenerateClick());
        engine::AudioClips::Register("jingle", engine::AudioClip::GenerateJingle());
        engine::AudioClips::Register("deny", engine::AudioClip::GenerateDeny());
        // Short tracks, so a test hears one end.
        for (int i = 1; i <= 3; ++i) {
            std::string name = "ost" + std::to_string(i);
            // A quarter of a second of samples at kFrequency. The music test counts on this
            // length.
            std::vector<float> tone(engine::AudioClip::kFrequency / 4, 0.1f);
            engine::AudioClips::Register(name, engine::AudioClip::FromMono(name, tone));
        }
        content::RegisterCarResources(world());
        world().RegisterScene(4, "Garages", scenes::BuildMenuScene);
        // Empty scenes under the other indexes, so that a load of one of them has a scene to go
        // to.
        for (int i : {2, 3, 5, 6})
            world().RegisterScene(i, "Scene" + std::to_string(i), [](engine::World&) {});
    }

    void LoadMenu() {
        // These objects outlive scene changes, so they are made on the first call only; making
        // them on every call would leave several side by side.
        if (!ads) {
            engine::BuildScope scope;
            GameObject* services = GameObject::Create("Services");
            ads = services->AddComponent<AdMob_Manager>();
            engine::DontDestroyOnLoad(services);
            engine::DontDestroyOnLoad(&CreateManager()->gameObject());
        }
        // A save of this version: the menu's one-time reset of older saves leaves it alone.
        if (!PlayerPrefs::HasKey("update1")) PlayerPrefs::SetInt("update1", 1);
        world().LoadScene(4);
        RunFrames(3);
        ASSERT_NE(MainMenu::Instance.get(), nullptr);
    }
    void OpenShop() {
        ASSERT_TRUE(Tap("openShop"));
        Frame();
        shop = GameObject::Find("ITEMUI")->GetComponent<itemsMenu>();
    }
    void OpenLobby() {
        ASSERT_TRUE(Tap("openLobby"));
        Frame();
        lobby = GameObject::Find("Lobby")->GetComponent<MultiplayerMenu>();
    }
    bool Tap(const std::string& name) { return ui->TapByName(name); }
    // Press and release each get a frame, so two calls in a row are seen as two presses and not as
    // one long one.
    void PressEscape() {
        input->KeyDown("escape");
        Frame();
        input->KeyUp("escape");
        Frame();
    }
    // Also false when there is no such object or when a parent is switched off, so a false result
    // does not prove that the object exists.
    static bool Shown(const char* name) {
        GameObject* go = GameObject::Find(name);
        return go && go->activeInHierarchy();
    }
    // Gives an empty string when the object or its text component is missing, so a wrong name
    // fails the comparison instead of crashing.
    static std::string Label(const char* name) {
        GameObject* go = GameObject::Find(name);
        auto* t = go ? go->GetComponent<engine::ui::Text>() : nullptr;
        return t ? t->text : "";
    }

    engine::InputSystem* input = nullptr;
    engine::ui::EventSystem* ui = nullptr;
    AdMob_Manager* ads = nullptr;
    itemsMenu* shop = nullptr;
    MultiplayerMenu* lobby = nullptr;
};

}  // namespace

TEST_F(ShopAndLobbyTest, AnItemCanBeBoughtWithExactlyItsPriceButNotWithOneStarLess) {
    // The price is 150: with 150 stars the purchase leaves 0, with 151 it leaves 1, and with 149
    // nothing may change.
    struct Case {
        int stars;
        bool buys;
    } cases[] = {{150, true}, {149, false}, {151, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stars);
        // This removes the version marker too; LoadMenu puts it back, so the menu's reset does not
        // wipe the stars set next.
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetInt(Keys::stars, c.stars);
        // Copies the stored stars into Config, which is compared below, so it has to follow the
        // write to the store.
        Config::loadStars();
        // One item owned at the start, so a purchase has to store 2.
        Config::w1count = 1;
        GameManager::prim = 0;
        LoadMenu();
        OpenShop();
        ASSERT_TRUE(Tap("nextWeapon"));  // the Water Cannon, 150 stars
        Frame();
        EXPECT_EQ(Label("ItemName"), "Water Cannon");
        ASSERT_EQ(shop->curPrice, 150);
        ASSERT_TRUE(Tap("buyWeapon"));
        Frame();
        EXPECT_EQ(PlayerPrefs::HasKey(Keys::wBuy(1, 1)), c.buys);
        EXPECT_EQ(Config::stars, c.buys ? c.stars - 150 : c.stars);
        // The default of -1 keeps a missing key apart from a stored 0, which is the right balance
        // after buying with exactly 150.
        EXPECT_EQ(PlayerPrefs::GetInt(Keys::stars, -1), c.buys ? c.stars - 150 : c.stars);
        EXPECT_EQ(PlayerPrefs::GetInt(Keys::w1count, -1), c.buys ? 2 : -1);
        EXPECT_EQ(Shown("buyWeapon"), !c.buys) << "the buy button goes once the item is bought";
        ASSERT_TRUE(Tap("okay"));
        EXPECT_EQ(GameManager::prim, c.buys ? 1 : 0) << "OK equips what was bought";
        // OK writes the slot even when nothing was bought, so the key holds 0 and not the default.
        EXPECT_EQ(PlayerPrefs::GetInt(Keys::w1, -1), c.buys ? 1 : 0);
        EXPECT_TRUE(Shown("MenuUI"));
        EXPECT_FALSE(Shown("ITEMUI"));
        EXPECT_FALSE(Shown("ItemCamera")) << "the shop's stage goes with it";
    }
}

TEST_F(ShopAndLobbyTest, OkEquipsTheLastBoughtItemShownAndKeepsSlotsNotLookedAt) {
    // Bought: primary 1 and 2, secondary 2, melee 3; equipped: 2, 2, 3.
    for (auto [slot, item] : {std::pair{1, 1}, {1, 2}, {2, 2}, {3, 3}})
        PlayerPrefs::SetInt(Keys::wBuy(slot, item), 1);
    // The equipped items are set in memory, where the shop takes its starting item from; the store
    // holds only the purchases.
    GameManager::prim = 2;
    GameManager::sec = 2;
    GameManager::mel = 3;
    LoadMenu();
    OpenShop();
    EXPECT_EQ(Label("ItemName"), "Foam Launcher") << "the shop opens on the equipped item";
    // Going back from item 2 passes 1, then 0, and then wraps round to 3. Only item 1 of these is
    // bought, so OK has to remember it through two more steps.
    ASSERT_TRUE(Tap("prevWeapon"));  // 1, bought
    Frame();
    ASSERT_TRUE(Tap("prevWeapon"));  // 0, not bought
    Frame();
    ASSERT_TRUE(Tap("prevWeapon"));  // 3, not bought: the last one on show
    Frame();
    EXPECT_EQ(Label("ItemName"), "Confetti Blaster");
    ASSERT_TRUE(Tap("okay"));
    EXPECT_EQ(GameManager::prim, 1) << "the last bought item shown, not the one on screen";
    EXPECT_EQ(GameManager::sec, 2) << "a slot not looked at keeps its item";
    EXPECT_EQ(GameManager::mel, 3);
    // Slots that were never opened are still written to the store by OK, with the item they had.
    EXPECT_EQ(PlayerPrefs::GetInt(Keys::w2, -1), 2);
    EXPECT_EQ(PlayerPrefs::GetInt(Keys::w3, -1), 3);
}

TEST_F(ShopAndLobbyTest, SlotPagesShowTheirTitleMarkerAndButtons) {
    LoadMenu();
    OpenShop();
    struct Page {
        const char* title;
        const char* marker;
        // Whether the previous and next buttons show. The first page has no way back and the last
        // has no way on.
        bool prev, next;
        const char* item;
    } pages[] = {{"PRIMARYTitle", "PRIMARYMarker", false, true, "Paintball Rifle"},
                 {"SECONDARYTitle", "SECONDARYMarker", true, true, "Water Pistol"},
                 {"MELEETitle", "MELEEMarker", true, false, "Foam Bat"}};
    for (int i = 0; i < 3; ++i) {
        const Page& p = pages[i];
        SCOPED_TRACE(p.title);
        EXPECT_TRUE(Shown(p.title));
        EXPECT_TRUE(Shown(p.marker));
        for (const Page& other : pages)
            if (&other != &p) EXPECT_FALSE(Shown(other.title));
        EXPECT_EQ(Shown("prevScreen"), p.prev);
        EXPECT_EQ(Shown("nextScreen"), p.next);
        EXPECT_EQ(Label("ItemName"), p.item);
        // The item itself is an object of the same name, so this checks the model on show apart
        // from the label.
        EXPECT_TRUE(Shown(p.item));
        // Only two steps lead through three pages, and the last page has no button to tap.
        if (i < 2) {
            ASSERT_TRUE(Tap("nextScreen"));
            Frame();
        }
    }
    // Escape leaves the shop as OK does.
    PressEscape();
    EXPECT_FALSE(Shown("ITEMUI"));
    EXPECT_TRUE(Shown("MenuUI"));
    // The key shows that Escape also saved the equipment and did not just close the panel.
    EXPECT_TRUE(PlayerPrefs::HasKey(Keys::w1));
}

TEST_F(ShopAndLobbyTest, AnEquippedItemTheShopDoesNotHaveShowsTheFirstOne) {
    // Far beyond the shop's list, as a store from elsewhere could hold. The other two slots stay
    // valid, so only slot 1 gives a message.
    PlayerPrefs::SetInt(Keys::w1, 40);
    PlayerPrefs::SetInt(Keys::w2, 0);
    PlayerPrefs::SetInt(Keys::w3, 0);
    // Brings the stored numbers into GameManager before the shop opens and looks up its starting
    // item.
    GameManager::loadWeapons();
    engine::LogCapture log;
    LoadMenu();
    OpenShop();
    EXPECT_TRUE(
        log.contains("itemsMenu: equipped item 40 of slot 1 is not in the shop; showing item 0"));
    EXPECT_EQ(Label("ItemName"), "Paintball Rifle");
}

TEST_F(ShopAndLobbyTest, AJoinThatFindsNobodyReturnsToTheJoinPanelAfter25Seconds) {
    // Marks the name prompt as already answered, so the lobby opens on its main panel, where the
    // join button is.
    PlayerPrefs::SetInt(Keys::nameFirst, 1);
    LoadMenu();
    OpenLobby();
    ASSERT_TRUE(Tap("clickJoin"));
    ASSERT_TRUE(Tap("clickLoadingBluetooth"));
    EXPECT_TRUE(Shown("TryingConnect"));
    EXPECT_FALSE(Shown("JoinUI"));
    // Stops half a second before the 25-second limit; the next second carries the time to about
    // 25.5 and over it.
    RunSeconds(24.5f);
    EXPECT_TRUE(Shown("TryingConnect")) << "still looking";
    RunSeconds(1.0f);
    EXPECT_FALSE(Shown("TryingConnect"));
    EXPECT_TRUE(Shown("JoinUI"));
    EXPECT_FALSE(lobby->goingWaitForConect);
    // A connect button, as a connection would show it, holds the timer.
    ASSERT_TRUE(Tap("clickLoadingBluetooth"));
    // Switched on by hand, since no connection is made here. The 30 seconds that follow are longer
    // than the limit, so a timer still running would have closed the screen.
    lobby->connectBTN->SetActive(true);
    RunSeconds(30);
    EXPECT_TRUE(lobby->goingWaitForConect);
    EXPECT_TRUE(lobby->joined) << "a connect button shown for a second counts as joined";
}

TEST_F(ShopAndLobbyTest, TheNamePromptOpensOnlyTheFirstTimeTheLobbyOpens) {
    LoadMenu();
    OpenLobby();
    EXPECT_TRUE(Shown("SetNameUI"));
    EXPECT_FALSE(Shown("LobbyMain"));
    auto* field = GameObject::Find("NameField")->GetComponent<engine::ui::InputField>();
    // The tap gives the field the focus, without which the typed text would have nowhere to go.
    ASSERT_TRUE(Tap("NameField"));
    ui->TextInput("Rosa");
    ASSERT_TRUE(Tap("applyName"));
    EXPECT_EQ(field->text(), "Rosa");
    EXPECT_EQ(PlayerPrefs::GetString(Keys::playername), "Rosa");
    EXPECT_TRUE(Shown("LobbyMain"));
    // The label takes up the new name during a frame, not in the tap itself.
    Frame();
    EXPECT_EQ(Label("PlayerName"), "PLAYING AS Rosa");
    ASSERT_TRUE(Tap("closeLobby"));
    EXPECT_TRUE(Shown("MenuUI"));
    // The next menu visit, and the next run: no prompt.
    LoadMenu();
    OpenLobby();
    EXPECT_FALSE(Shown("SetNameUI"));
    EXPECT_TRUE(Shown("LobbyMain"));
    // Checks that the answered prompt is remembered in the store and not only in memory.
    ReopenStore();
    LoadMenu();
    OpenLobby();
    EXPECT_FALSE(Shown("SetNameUI"));
}

TEST_F(ShopAndLobbyTest, HostingGoesToTheWaitingScreenAndEscapeWalksBackOutOfTheLobby) {
    PlayerPrefs::SetInt(Keys::nameFirst, 1);
    LoadMenu();
    // One way to host for each mode: the free ride goes to level 31 and joins the names with AND,
    // while map 4 goes to level 4 as a contest with VS.
    struct Path {
        std::vector<std::string> taps;
        int loadLevel;
        const char* vs;
    } paths[] = {{{"openTypeHost", "freeRideMulti"}, 31, "AND"},
                 {{"openTypeHost", "selectLevelHost", "selectMap4"}, 4, "VS"}};
    for (const Path& p : paths) {
        SCOPED_TRACE(p.taps.back());
        OpenLobby();
        for (const std::string& tap : p.taps) ASSERT_TRUE(Tap(tap)) << tap;
        EXPECT_TRUE(Shown("WaitingConnect"));
        EXPECT_FALSE(Shown("TypeHost"));
        EXPECT_FALSE(Shown("HostUI"));
        EXPECT_FALSE(Shown("connectBTN")) << "the host hides the connect button";
        EXPECT_EQ(lobby->loadLevel, p.loadLevel);
        EXPECT_EQ(Label("VsText"), p.vs);
        // The first Escape goes from the waiting screen to the lobby's main panel, and only the
        // second leaves the lobby, so the next path starts from the menu again.
        PressEscape();
        EXPECT_TRUE(Shown("LobbyMain"));
        PressEscape();
        EXPECT_FALSE(Shown("Lobby"));
        EXPECT_TRUE(Shown("MenuUI"));
        lobby->vsText->text = "VS";
    }
}

TEST_F(ShopAndLobbyTest, TheMenuPlaysItsTracksOneAfterAnother) {
    LoadMenu();
    auto* music = GameObject::Find("Music")->GetComponent<engine::AudioSource>();
    ASSERT_TRUE(music->isPlaying());
    EXPECT_EQ(music->clip()->name(), "ost1");
    EXPECT_FLOAT_EQ(music->volume(), Config::musicVolume);
    // Past the end of the first quarter-second track but short of the end of the second, so ost2
    // is the one to expect.
    RunSeconds(0.3f);
    EXPECT_EQ(music->clip()->name(), "ost2") << "a track that ends makes way for the next";
    EXPECT_TRUE(music->isPlaying());
}
