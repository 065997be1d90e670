// The driving screen's control schemes: the stored choice at the start, the
// scheme button's cycle, and the nitro button's place in free ride.
#include <gtest/gtest.h>

#include <optional>

#include "engine/ui/RectTransform.h"
#include "engine/vehicle/RCC_MobileButtons.h"
#include "engine/vehicle/RCC_Settings.h"
#include "game/hud/SteeringWheelControl.h"
#include "game/hud/changeControls.h"
#include "tests/game/drive/DriveFixture.h"

using engine::GameObject;
using engine::PlayerPrefs;

namespace {

constexpr const char* kSets[] = {"ButtonControls", "TiltControls", "WheelControls"};

bool Shown(const char* name) {
    GameObject* go = GameObject::Find(name);
    return go && go->activeSelf();
}

}  // namespace

class ControlSchemeTest : public DriveFixture {
protected:
    // A stand-in for the nitro panel's button: the switch finds it by name.
    void BuildWithNitro() {
        BuildScene([this] {
            nitro = GameObject::Create("Nitro")->AddComponent<engine::ui::RectTransform>();
            nitro->anchoredPosition = {-40, 210};
        });
        Frame();
    }
    changeControls& schemes() { return *drive.controlsHud.schemes; }
    // 0 buttons, 1 tilt, 2 steering wheel: what the screen shows and the input reads.
    void ExpectScheme(int type) {
        SCOPED_TRACE("scheme " + std::to_string(type));
        for (int i = 0; i < 3; ++i) EXPECT_EQ(Shown(kSets[i]), i == type) << kSets[i];
        const engine::RCC_Settings& s = engine::RCC_Settings::Instance();
        EXPECT_EQ(s.useAccelerometerForSteering, type == 1);
        EXPECT_EQ(s.useSteeringWheelForSteering, type == 2);
        EXPECT_EQ(PlayerPrefs::GetInt("Controls", -1), type);
        EXPECT_EQ(schemes().controlsType, type);
    }

    engine::ui::RectTransform* nitro = nullptr;
};

struct StoredScheme {
    std::optional<int> stored;
    int shown;
};

class StoredSchemeTest : public ControlSchemeTest,
                         public ::testing::WithParamInterface<StoredScheme> {};

TEST_P(StoredSchemeTest, IsShownAtTheStart) {
    if (GetParam().stored) PlayerPrefs::SetInt("Controls", *GetParam().stored);
    BuildWithNitro();
    ExpectScheme(GetParam().shown);
}

// No key yet (a first start): the buttons, stored as 0.
INSTANTIATE_TEST_SUITE_P(Schemes, StoredSchemeTest,
                         ::testing::Values(StoredScheme{std::nullopt, 0}, StoredScheme{0, 0},
                                           StoredScheme{1, 1}, StoredScheme{2, 2}));

// An unknown stored scheme applies none: the sets stay as the scene built them.
TEST_F(ControlSchemeTest, AnUnknownStoredSchemeLeavesTheSetsAlone) {
    PlayerPrefs::SetInt("Controls", 5);
    BuildWithNitro();
    EXPECT_TRUE(Shown("ButtonControls"));
    EXPECT_FALSE(Shown("TiltControls"));
    EXPECT_FALSE(Shown("WheelControls"));
    EXPECT_EQ(PlayerPrefs::GetInt("Controls"), 5);
}

TEST_F(ControlSchemeTest, TheSchemeButtonCyclesAndStoresEachChoice) {
    BuildWithNitro();
    ExpectScheme(0);
    for (int next : {1, 2, 0}) {
        ASSERT_TRUE(Tap("ChangeControls"));
        Frame();
        ExpectScheme(next);
    }
    ReopenStore();
    EXPECT_EQ(PlayerPrefs::GetInt("Controls", -1), 0) << "the last choice outlives the run";
}

class NitroPlaceTest : public ControlSchemeTest, public ::testing::WithParamInterface<bool> {};

TEST_P(NitroPlaceTest, MovesForTheWheelOnlyInFreeRide) {
    const bool freeRide = GetParam();
    Config::freeRide = freeRide;
    BuildWithNitro();
    engine::Vec2 usual = nitro->anchoredPosition;
    engine::Vec2 wheelPlace = schemes().pos2->anchoredPosition;
    Tap("ChangeControls");
    Tap("ChangeControls");  // the steering wheel
    EXPECT_EQ(nitro->anchoredPosition.x, freeRide ? wheelPlace.x : usual.x);
    EXPECT_EQ(nitro->anchoredPosition.y, freeRide ? wheelPlace.y : usual.y);
    Tap("ChangeControls");  // back to the buttons
    EXPECT_EQ(nitro->anchoredPosition.x, usual.x);
    EXPECT_EQ(nitro->anchoredPosition.y, usual.y);
}

INSTANTIATE_TEST_SUITE_P(FreeRideOrLevel, NitroPlaceTest, ::testing::Bool());

// The wheel's turn steers the car while the wheel scheme is on.
TEST_F(ControlSchemeTest, TheOnScreenWheelSteersWithTheWheelScheme) {
    PlayerPrefs::SetInt("Controls", 2);
    BuildWithNitro();
    RunFrames(30);
    auto* car = spawner->currentCar.get();
    ASSERT_NE(car, nullptr);
    auto* wheel = GameObject::Find("SteeringWheel")->GetComponent<SteeringWheelControl>();
    auto* rect = wheel->GetComponent<engine::ui::RectTransform>();
    engine::ui::UiRect r = rect->canvasRect();
    engine::Vec2 top{r.x + r.width / 2, r.y + r.height};
    engine::Vec2 right{r.x + r.width, r.y + r.height / 2};
    wheel->OnPointerDown(top);
    wheel->OnDrag(right);  // a quarter turn clockwise
    Frame();
    EXPECT_GT(car->steerInput, 0.5f) << "a clockwise turn steers right";
    wheel->OnPointerUp(right);
    RunSeconds(1);
    EXPECT_NEAR(car->steerInput, 0, 1e-3f) << "let go, the wheel comes back";
}
