/*
 * Checks that a level survives being written as JSON and read back, in memory and through files.
 * Bad input must give false and an error text, and the caller's level must stay as it was.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "content/city/CityLevel.h"
#include "content/city/LevelJson.h"
#include "tests/support/TempDir.h"

namespace {

TEST(LevelJson, RoundTripKeepsEveryField) {
    const std::string text = city::WriteLevelJson(city::CityLevel());
    city::LevelData back;
    std::string error;
    ASSERT_TRUE(city::ReadLevelJson(text, back, error)) << error;
    // Comparing the two texts covers all the writer puts out without listing the fields here.
    EXPECT_EQ(city::WriteLevelJson(back), text);
    const auto& lane = back.TrafficData.at(0).RoadData.back().Lanes.back();
    EXPECT_EQ(lane.JointLanes,
              city::CityLevel().TrafficData[0].RoadData.back().Lanes.back().JointLanes);
}

TEST(LevelJson, MissingFieldsTakeTheirDefaults) {
    city::LevelData level;
    std::string error;
    ASSERT_TRUE(
        city::ReadLevelJson(R"({"TrafficData":[{"RoadData":[{"RoadObj":"r"}]}]})", level, error));
    EXPECT_EQ(level.TrafficData.at(0).RoadData.at(0).IntersectionID, -1);
}

TEST(LevelJson, BrokenTextIsRefusedAndLeavesTheLevelAlone) {
    const char* cases[] = {
        "",
        "{not json",
        "[1, 2, 3]",
        R"({"seed": "many"})",
        R"({"spawnPoses": [{"position": [1, 2]}]})",
    };
    for (const char* text : cases) {
        city::LevelData level;
        // A marker value: a reader that fills the level before it has checked the text would lose
        // it.
        level.seed = 77;
        std::string error;
        EXPECT_FALSE(city::ReadLevelJson(text, level, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
        EXPECT_EQ(level.seed, 77) << text;
    }
}

TEST(LevelJson, FilesSaveAndLoad) {
    testing_support::TempDir dir;
    // Nothing here creates the generated folder, so the save has to do it.
    std::string path = dir.path() + "/generated/level.json";
    city::LevelData level;
    level.seed = 5;
    level.buildings.resize(3);
    // These heights are exact in binary, so the lists can be compared with == after the trip
    // through text.
    level.terrain = {1, 2, 5, 2, 2, {0.25f, 0.5f, 0.75f, 1}};
    std::string error;
    ASSERT_TRUE(city::SaveLevelFile(level, path, error)) << error;
    city::LevelData back;
    ASSERT_TRUE(city::LoadLevelFile(path, back, error)) << error;
    EXPECT_EQ(back.buildings.size(), 3u);
    EXPECT_EQ(back.terrain.heights, level.terrain.heights);
    EXPECT_EQ(city::WriteLevelJson(back), city::WriteLevelJson(level));
    EXPECT_FALSE(city::LoadLevelFile(dir.path() + "/missing.json", back, error));
    // The error has to name the file that could not be loaded.
    EXPECT_NE(error.find("missing.json"), std::string::npos);
}

}  // namespace
