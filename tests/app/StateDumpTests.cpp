/*
 * These tests pin down the JSON text built from a StateInputs and the way that text reaches the
 * disk. The fixture parses the text back, so the checks compare values rather than layout. One
 * test sets static state and gathers it with CaptureStateInputs; two others fill a StateInputs by
 * hand, leaving the rest at its defaults. The last one drives WriteStateDump with paths that work
 * and paths that fail.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/StateDump.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/core/Config.h"
#include "game/run/RunState.h"
#include "tests/support/TestWorld.h"

using nlohmann::json;

namespace {

class StateDumpTest : public testing_support::TestWorld {
protected:
    // The time scale is static: without this, the 0.5 set by one test would carry over into the
    // next one in the same process.
    void TearDown() override {
        RunState::Reset();
        engine::Time::setTimeScale(1);
        TestWorld::TearDown();
    }
    json Dump(const StateInputs& in) { return json::parse(StateDumpJson(in)); }
    // A file that cannot be opened reads as an empty string, so a missing file shows up as a
    // failed comparison.
    std::string ReadFile(const std::string& path) {
        std::ifstream f(path);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
};

TEST_F(StateDumpTest, HoldsTheSceneTimeScaleAndEveryConfigField) {
    world().RegisterScene(4, "Garages", [](engine::World&) {});
    world().LoadScene(4);
    Frame();
    Config::isGarage = true;
    Config::freeRide = true;
    Config::SelectedMap = 2;
    Config::volume = 0.1f;
    // Unsorted and with a repeated 1, so a dump that sorted the ids or dropped duplicates would
    // fail.
    Config::aiCarsIds = {3, 1, 4, 1};
    Config::currentSpoiler = std::make_shared<engine::MeshData>();
    engine::Time::setTimeScale(0.5f);

    json s = Dump(CaptureStateInputs(world(), &store()));
    EXPECT_EQ(s["scene"], (json{{"index", 4}, {"name", "Garages"}}));
    EXPECT_EQ(s["timeScale"], 0.5);
    const json& c = s["config"];
    EXPECT_EQ(c["isGarage"], true);
    EXPECT_EQ(c["freeRide"], true);
    EXPECT_EQ(c["SelectedMap"], 2);
    // Widened to double, 0.1f is 0.10000000149011612; comparing the text catches that.
    EXPECT_EQ(c["volume"].dump(), "0.1");  // the float as written, not its double expansion
    EXPECT_EQ(c["aiCarsIds"], (json{3, 1, 4, 1}));
    EXPECT_EQ(c["currentSpoiler"], true);
    EXPECT_EQ(c["stopTime"], false);
    EXPECT_EQ(c["rateLink"], Config::rateLink);
    for (const char* field :
         {"wasPreview", "isSwipe",       "musicVolume", "saveVolume", "saveMusic", "car",
          "Quality",    "fuelNow",       "fuelMax",     "stars",      "w1count",   "w2count",
          "w3count",    "loadingIcon",   "difficult",   "isMan",      "mapMode",   "multiplayer",
          "mapNumber",  "retryAdShowed", "musicN"})
        EXPECT_TRUE(c.contains(field)) << field;
    // Eight fields checked by value plus the 21 names above. c is const, so looking a key up
    // cannot add it and raise the count; a new field in the dump must be added here too.
    EXPECT_EQ(c.size(), 29u);
}

TEST_F(StateDumpTest, HoldsEveryStoredKeyWithItsTypedValue) {
    store().SetInt("coins", 1500);
    store().SetFloat("volume", 0.25f);
    store().SetFloat("whole", 2.0f);
    store().SetString("name", "kid \"racer\"");
    StateInputs in;
    in.settings = &store();
    json settings = Dump(in)["settings"];
    EXPECT_EQ(settings,
              (json{{"coins", 1500}, {"volume", 0.25}, {"whole", 2.0}, {"name", "kid \"racer\""}}));
    // The comparison above cannot tell 2 from 2.0, as the JSON library treats them as equal, so
    // the number types are checked separately.
    EXPECT_TRUE(settings["whole"].is_number_float());  // a float stays a float
    EXPECT_TRUE(settings["coins"].is_number_integer());
    in.settings = nullptr;
    EXPECT_EQ(Dump(in)["settings"], json::object());
}

TEST_F(StateDumpTest, TheCarIsItsPoseSpeedAndDriverOrNull) {
    StateInputs in;
    EXPECT_TRUE(Dump(in)["car"].is_null());
    in.car = DrivenCarState{{1.5f, 0.25f, -3}, 72.5f, true};
    EXPECT_EQ(Dump(in)["car"],
              (json{{"position", {1.5, 0.25, -3}}, {"speedKmh", 72.5}, {"driverInCar", true}}));
}

TEST_F(StateDumpTest, WritingReplacesTheFileWholeOrLeavesItAlone) {
    std::string path = dataDir().file("state.json");
    ASSERT_TRUE(WriteStateDump(path, "{\"a\": 1}\n"));
    // Shorter than the first text, so leftover bytes of the old content would show.
    ASSERT_TRUE(WriteStateDump(path, "{}\n"));
    EXPECT_EQ(ReadFile(path), "{}\n");

    engine::LogCapture log;
    std::string nowhere = dataDir().file("no/such/folder/state.json");
    EXPECT_FALSE(WriteStateDump(nowhere, "{}"));
    EXPECT_TRUE(log.containsPart("state-out: cannot write"));
    // A folder standing where the file should go cannot be replaced.
    std::filesystem::create_directory(dataDir().file("taken"));
    EXPECT_FALSE(WriteStateDump(dataDir().file("taken"), "{}"));
    EXPECT_TRUE(log.containsPart("state-out: cannot replace"));
    for (const auto& entry : std::filesystem::directory_iterator(dataDir().path()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos)
            << "temp file left behind";
}

}  // namespace
