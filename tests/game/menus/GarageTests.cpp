// The garage as the menu scene builds it: buying cars, districts, rims and
// spoilers with coins, paging each of them, what the car selection keeps, and
// the rim and spoiler editors' saves.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "content/cars/CarParts.h"
#include "content/scenes/GarageUi.h"
#include "engine/core/MeshFilter.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/ColorPicker.h"
#include "engine/ui/Text.h"
#include "game/core/Config.h"
#include "game/menus/SelectDisc.h"
#include "game/menus/SelectMap.h"
#include "game/menus/SelectSpoiler.h"
#include "game/menus/checkCar.h"
#include "tests/game/menus/MenuFixture.h"

using engine::GameObject;
using engine::PlayerPrefs;

namespace {

class GarageTest : public MenuSceneTest {
public:
    // A fresh save holding these whole-number keys, and the menu loaded on it.
    void StartWith(const std::map<std::string, int>& keys) {
        PlayerPrefs::DeleteAll();
        for (const auto& [key, value] : keys) PlayerPrefs::SetInt(key, value);
        LoadMenu();
    }
    void TapAll(const std::vector<std::string>& taps) {
        for (const std::string& t : taps) ASSERT_TRUE(Tap(t)) << "no " << t << " to press";
    }
    template <class T>
    static T* Find(const char* object) {
        GameObject* go = GameObject::Find(object);
        return go ? go->GetComponent<T>() : nullptr;
    }
    SelectDisc* rims() { return Find<SelectDisc>("SelectDisc"); }
    SelectSpoiler* spoilers() { return Find<SelectSpoiler>("SelectSpoiler"); }
    SelectMap* districts() { return menu->districtSelection.get(); }
    checkCar* garageCars() { return menu->check.get(); }

    // The rim model on a display car's front left wheel, and its tint.
    engine::MeshDataPtr RimOn(int car) {
        return RimObject(car)->GetComponent<engine::MeshFilter>()->mesh;
    }
    engine::Color RimColour(int car) {
        return RimObject(car)->GetComponent<engine::MeshRenderer>()->materialFor(0)->color;
    }
    engine::MeshDataPtr SpoilerOn(int car) {
        return menu->playerCar[car]
            ->transform()
            .Find("SPOILER")
            ->gameObject()
            .GetComponent<engine::MeshFilter>()
            ->mesh;
    }
    GameObject* RimObject(int car) {
        return &menu->playerCar[car]
                    ->transform()
                    .Find("CAR_WHEELS/FrontLeft")
                    ->GetChild(0)
                    ->gameObject();
    }
    static int Coins() { return PlayerPrefs::GetInt("coins", -1); }
};

// Cars need a balance of at least their price; districts, rims and spoilers more
// than theirs. Without a "coins" key nothing is bought and no balance appears.
TEST_F(GarageTest, PurchasesCompareTheBalanceWithThePriceByKind) {
    struct Kind {
        const char* what;
        std::vector<std::string> taps;  // from the main panel to the buy button
        std::string key;
        int price;
    };
    const Kind kinds[] = {
        {"car 3",
         {"openSelectCar", "NextCar", "NextCar", "NextCar", "BuyCar"},
         "unlockcar3",
         scenes::garage::CarPrices()[3]},
        {"district 1",
         {"openSelect", "Next", "unlock1"},
         "mapn1",
         scenes::garage::DistrictPrices()[1]},
        {"rim 1",
         {"openCastomization", "openWheels", "nextDisc", "UnlockDisc"},
         "discOpen1",
         scenes::garage::RimPrices()[1]},
        {"spoiler 1",
         {"openCastomization", "openSpoiler", "nextDisc", "UnlockDisc"},
         "spoilerOpen1",
         scenes::garage::SpoilerPrices()[1]},
    };
    struct Case {
        int kind;
        int overPrice;  // the balance minus the price
        bool noBalance;
        bool bought;
    } cases[] = {
        {0, 0, false, true}, {0, -1, false, false}, {0, 0, true, false},  {1, 0, false, false},
        {1, 1, false, true}, {1, 0, true, false},   {2, 0, false, false}, {2, 1, false, true},
        {2, 0, true, false}, {3, 0, false, false},  {3, 1, false, true},
    };
    for (const Case& c : cases) {
        const Kind& k = kinds[c.kind];
        int balance = k.price + c.overPrice;
        SCOPED_TRACE(std::string(k.what) +
                     (c.noBalance ? " without coins" : " with " + std::to_string(balance)));
        ASSERT_GT(k.price, 0);
        if (c.noBalance)
            StartWith({});
        else
            StartWith({{"coins", balance}});
        if (c.noBalance) PlayerPrefs::DeleteKey("coins");  // the start-up writes a zero balance
        TapAll(k.taps);
        EXPECT_EQ(PlayerPrefs::HasKey(k.key), c.bought);
        if (c.noBalance)
            EXPECT_FALSE(PlayerPrefs::HasKey("coins"));
        else
            EXPECT_EQ(Coins(), c.bought ? balance - k.price : balance);
    }
}

// The acceptance road: car 3 bought with 5000 coins and the selection closed on it.
TEST_F(GarageTest, ABoughtCarIsTheOneTheSelectionKeeps) {
    StartWith({{"coins", 5000}});
    TapAll({"openSelectCar", "NextCar", "NextCar", "NextCar"});
    EXPECT_TRUE(Shown("BuyCar"));
    EXPECT_TRUE(Shown("PriceCar"));
    TapAll({"BuyCar"});
    EXPECT_FALSE(Shown("BuyCar")) << "an owned car has nothing to buy";
    EXPECT_TRUE(Tap("BuyCar") == false);
    TapAll({"closeSelectCar"});
    EXPECT_EQ(PlayerPrefs::GetInt("unlockcar3"), 1);
    EXPECT_EQ(Coins(), 5000 - scenes::garage::CarPrices()[3]);
    EXPECT_EQ(PlayerPrefs::GetInt("PLAYERCARSELECT"), 3);
    EXPECT_EQ(Config::car, 3);
}

TEST_F(GarageTest, PagingWrapsAroundAtBothEnds) {
    struct Case {
        const char* what;
        std::vector<std::string> open;
        const char* page;
        int presses;
        int expected;
        std::function<int(GarageTest&)> shown;
    } cases[] = {
        {"cars back from the first",
         {"openSelectCar"},
         "prevCar",
         1,
         16,
         [](GarageTest&) { return Config::car; }},
        {"cars on past the last",
         {"openSelectCar"},
         "NextCar",
         17,
         0,
         [](GarageTest&) { return Config::car; }},
        {"districts back from the first",
         {"openSelect"},
         "Prev",
         1,
         5,
         [](GarageTest& t) { return t.districts()->currentMap; }},
        {"districts on past the last",
         {"openSelect"},
         "Next",
         6,
         0,
         [](GarageTest& t) { return t.districts()->currentMap; }},
        {"rims back from the first",
         {"openCastomization", "openWheels"},
         "prevDisc",
         1,
         content::kRimModelCount - 1,
         [](GarageTest& t) { return t.rims()->currentDisc; }},
        {"spoilers back from the first",
         {"openCastomization", "openSpoiler"},
         "prevDisc",
         1,
         content::kSpoilerModelCount - 1,
         [](GarageTest& t) { return t.spoilers()->currentSpoiler; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartWith({});
        TapAll(c.open);
        for (int i = 0; i < c.presses; ++i) ASSERT_TRUE(Tap(c.page));
        EXPECT_EQ(c.shown(*this), c.expected);
    }
    // What is shown follows: the display car, the district's page, the rims on the wheels.
    StartWith({});
    TapAll({"openSelectCar", "prevCar"});
    for (int i = 0; i < static_cast<int>(menu->playerCar.size()); ++i)
        EXPECT_EQ(menu->playerCar[i]->activeSelf(), i == 16) << "display car " << i;
    EXPECT_EQ(menu->uniqueVehicle->text, "#UNIQUE VEHICLE");
    TapAll({"closeSelectCar", "openSelect", "Prev"});
    EXPECT_TRUE(districts()->maps[5]->activeSelf());
    EXPECT_FALSE(districts()->maps[0]->activeSelf());
    TapAll({"closeSelect", "openCastomization", "openWheels", "prevDisc"});
    EXPECT_EQ(RimOn(0), content::RimMesh(content::kRimModelCount - 1));
}

// Whatever the selection showed last, a car that is not owned is never kept nor driven.
TEST_F(GarageTest, ALockedCarIsTheSelectionOnlyWhileItsPriceShows) {
    StartWith({{"unlockcar2", 1}, {"coins", 0}});
    TapAll({"openSelectCar", "NextCar", "NextCar", "NextCar", "NextCar"});
    EXPECT_EQ(Config::car, 4);
    TapAll({"closeSelectCar"});
    EXPECT_EQ(Config::car, 2) << "the last owned car viewed";
    EXPECT_EQ(PlayerPrefs::GetInt("PLAYERCARSELECT"), 2);
    EXPECT_TRUE(menu->playerCar[2]->activeSelf());
    EXPECT_FALSE(menu->playerCar[4]->activeSelf());

    // The garage's walking driver at a locked car: its price shows, and leaving it
    // (or starting a drive from there) goes back to the last owned car.
    checkCar& keeper = *garageCars();
    GameObject* parked = GameObject::Create("Car8");
    parked->setTag("Car");
    auto* body = parked->AddComponent<engine::BoxCollider>();
    keeper.OnTriggerEnter(*body);
    EXPECT_EQ(Config::car, 7);
    EXPECT_TRUE(keeper.unlockObj->activeSelf());
    EXPECT_EQ(keeper.priceText->text, std::to_string(scenes::garage::CarPrices()[7]));
    keeper.OnTriggerExit(*body);
    EXPECT_EQ(Config::car, 2);
    EXPECT_FALSE(keeper.unlockObj->activeSelf());
    keeper.OnTriggerEnter(*body);
    TapAll({"openSelect", "play0"});
    EXPECT_EQ(Config::car, 2) << "the drive starts in an owned car";
}

// Opening and saving an editor without paging keeps the car's saved model.
TEST_F(GarageTest, APlainSaveKeepsTheSavedRimAndSpoiler) {
    StartWith(
        {{"discOpen3", 1}, {"playerCarDiscs0", 3}, {"spoilerOpen2", 1}, {"playerCarSpoilers0", 2}});
    EXPECT_EQ(RimOn(0), content::RimMesh(3));
    TapAll({"openCastomization", "openWheels", "saveDisc"});
    EXPECT_EQ(PlayerPrefs::GetInt("playerCarDiscs0"), 3);
    EXPECT_EQ(RimOn(0), content::RimMesh(3));
    TapAll({"openSpoiler", "saveDisc"});
    EXPECT_EQ(PlayerPrefs::GetInt("playerCarSpoilers0"), 2);
    EXPECT_EQ(SpoilerOn(0), content::SpoilerMesh(2));
    EXPECT_EQ(Config::currentSpoiler, content::SpoilerMesh(2));
}

// A model that is not bought can be looked at, but a save goes back to the last
// bought one shown, in the colour saved before.
TEST_F(GarageTest, SavingAModelThatIsNotBoughtRevertsToTheLastBoughtOne) {
    StartWith({{"discOpen2", 1}});
    for (const char* key : {"discColor0r", "discColor0g", "discColor0b"})
        PlayerPrefs::SetFloat(key, 0);
    PlayerPrefs::SetFloat("discColor0r", 1);
    LoadMenu();
    TapAll({"openCastomization", "openWheels", "nextDisc", "nextDisc"});
    EXPECT_EQ(RimOn(0), content::RimMesh(2));
    rims()->picker->SetHsv(0.6f, 1, 1);  // a blue the player drags to
    Frame();
    EXPECT_NEAR(RimColour(0).b, 1, 1e-4f) << "the rims take the picked colour as it is picked";
    TapAll({"nextDisc"});  // model 3: not bought
    EXPECT_TRUE(Shown("UnlockDisc"));
    EXPECT_EQ(RimOn(0), content::RimMesh(3));
    TapAll({"saveDisc"});
    EXPECT_EQ(PlayerPrefs::GetInt("playerCarDiscs0"), 2) << "the last bought model shown";
    EXPECT_EQ(RimOn(0), content::RimMesh(2));
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("discColor0r"), 1) << "the saved colour stays";
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("discColor0b"), 0);
    EXPECT_FLOAT_EQ(RimColour(0).r, 1);

    // Picked on a bought model, the colour is saved with it.
    TapAll({"openWheels"});
    rims()->picker->SetHsv(0.6f, 1, 1);
    Frame();
    TapAll({"saveDisc"});
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("discColor0b"), 1);
    EXPECT_NEAR(PlayerPrefs::GetFloat("discColor0r"), 0, 1e-4f);
}

// Saved rims and spoilers show on every display car; the first start seeds car 0's colour.
TEST_F(GarageTest, EveryCarWearsItsSavedPartsInTheGarage) {
    StartWith({{"playerCarDiscs12", 4}, {"playerCarSpoilers14", 5}, {"playerCarDiscs7", 99}});
    EXPECT_EQ(RimOn(12), content::RimMesh(4));
    EXPECT_EQ(SpoilerOn(14), content::SpoilerMesh(5));
    EXPECT_EQ(RimOn(7), content::RimMesh(0)) << "a model that does not exist is not worn";
    EXPECT_EQ(SpoilerOn(3), content::SpoilerMesh(0));
    engine::Color seeded = rims()->playerCarDiscsColors[0];
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("discColor0r", -1), seeded.r);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("discColor0g", -1), seeded.g);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("discColor0b", -1), seeded.b);
}

// The drive takes the spoiler and rims of the car the selection keeps; a unique
// vehicle has none and no editor.
TEST_F(GarageTest, TheSelectedCarsPartsGoToTheDrive) {
    StartWith(
        {{"unlockcar1", 1}, {"unlockcar16", 1}, {"playerCarSpoilers1", 6}, {"playerCarDiscs1", 4}});
    EXPECT_EQ(Config::currentSpoiler, content::SpoilerMesh(0));
    EXPECT_EQ(SelectDisc::drivenRim, content::RimMesh(0));
    TapAll({"openSelectCar", "NextCar", "closeSelectCar"});
    EXPECT_EQ(Config::currentSpoiler, content::SpoilerMesh(6));
    EXPECT_EQ(SelectDisc::drivenRim, content::RimMesh(4));
    TapAll({"openSelectCar", "prevCar", "prevCar", "closeSelectCar"});
    EXPECT_EQ(Config::car, 16);
    EXPECT_EQ(Config::currentSpoiler, nullptr);
    EXPECT_EQ(SelectDisc::drivenRim, nullptr);
    EXPECT_TRUE(Shown("CustomiseLocked"));
    rims()->openWheels();
    spoilers()->openSpoiler();
    EXPECT_FALSE(Shown("RimsUI"));
    EXPECT_FALSE(Shown("SpoilerUI"));
}

}  // namespace
