#pragma once
// The menu scene as the game builds it, loaded in a headless world with the
// run's services (ad manager, analytics bootstrap) alive, and the ways a
// player works it: taps by button name, Escape, frames.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/cars/CarResources.h"
#include "content/scenes/Scenes.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "game/ads/AdMob_Manager.h"
#include "game/core/Config.h"
#include "game/menus/MainMenu.h"
#include "game/menus/Menu.h"
#include "game/run/RunState.h"
#include "tests/game/analytics/AnalyticsFixture.h"
#include "tests/game/menus/MenuWorld.h"

class MenuSceneTest : public AnalyticsFixture {
protected:
    void SetUp() override {
        AnalyticsFixture::SetUp();
        RunState::Reset();
        MenuWorld systems = AddMenuWorld(world());
        input = systems.input;
        ui = systems.ui;
        for (int i : {2, 3, 5, 6})
            world().RegisterScene(i, "Scene" + std::to_string(i), [](engine::World&) {});
    }

    // The menu as a player reaches it: the run's services alive, the menu scene
    // loaded and past its first frame.
    void LoadMenu() {
        if (!ads) {
            engine::BuildScope scope;
            engine::GameObject* services = engine::GameObject::Create("Services");
            ads = services->AddComponent<AdMob_Manager>();
            engine::DontDestroyOnLoad(services);
            engine::DontDestroyOnLoad(&CreateManager()->gameObject());
        }
        // The saves the tests make are those of a player of this version: the one-time
        // reset of older saves has its own test.
        if (!engine::PlayerPrefs::HasKey("update1")) engine::PlayerPrefs::SetInt("update1", 1);
        world().LoadScene(4);
        RunFrames(3);
        menu = MainMenu::Instance.get();
        ASSERT_NE(menu, nullptr);
    }

    bool Tap(const std::string& name) { return ui->TapByName(name); }
    void PressEscape() {
        input->KeyDown("escape");
        Frame();
        input->KeyUp("escape");
        Frame();
    }
    static bool Shown(const char* name) {
        engine::GameObject* go = engine::GameObject::Find(name);
        return go && go->activeInHierarchy();
    }
    // Buttons a player can press now.
    int PressableButtons() {
        int n = 0;
        for (auto* b : world().FindObjectsOfType<engine::ui::Button>())
            if (b->IsInteractable()) ++n;
        return n;
    }
    std::vector<std::string> ClickTexts() {
        std::vector<std::string> out;
        for (const auto& row : Events())
            if (row.name == "button_click") out.push_back(row.parameters);
        return out;
    }

    engine::InputSystem* input = nullptr;
    engine::ui::EventSystem* ui = nullptr;
    AdMob_Manager* ads = nullptr;
    MainMenu* menu = nullptr;
};
