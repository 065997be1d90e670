/*
 * Puts the car or the driver outside the world's limits and checks that one frame later they stand
 * at the spawn point, turned its way and nearly at rest. SetUp fixes the spawn point and a square
 * of 250 m each way. A car well inside that square must be left alone.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/drive/WorldEdge.h"
#include "tests/game/drive/DriveFixture.h"

using engine::GameObject;
using engine::Vec3;

namespace {
class WorldEdgeTest : public DriveFixture {
protected:
    void SetUp() override {
        DriveFixture::SetUp();
        Config::freeRide = true;
        BuildScene();
        // The 45 degree turn lets the tests tell a restored heading from an untouched one.
        spawnPoint->transform().SetPositionAndRotation({5, 0.6f, 5}, engine::Quat::Euler(0, 45, 0));
        WorldEdge& edge = *drive.controllers.edge;
        edge.minX = edge.minZ = -250;
        edge.maxX = edge.maxZ = 250;
        RunFrames(3);
    }
};
}  // namespace

TEST_F(WorldEdgeTest, WhatLeavesTheWorldComesBackToTheSpawnPoint) {
    struct Case {
        const char* what;
        bool onFoot;
        Vec3 at;  // where it went
    } cases[] = {
        {"the car below the kill height", false, {30, -40, 30}},
        {"the car past the side of the ground", false, {270, 0.6f, 10}},
        {"the driver below the kill height", true, {-10, -30, 0}},
        {"the driver past the side", true, {0, 0.6f, -260}},
    };
    for (const Case& c : cases) {
        // Changes between car and foot only when the case needs the other state.
        if (c.onFoot != !spawner->inCar) c.onFoot ? spawner->ExitCar() : spawner->GoInCar();
        GameObject& who = c.onFoot ? *girl : *spawner->firstCar;
        who.transform().setPosition(c.at);
        // A fast fall, which has to be cancelled too: the speed must end below 1.
        who.GetComponent<engine::Rigidbody>()->setVelocity({0, -60, 0});
        engine::LogCapture log;
        Frame();
        Vec3 expected =
            c.onFoot ? Vec3{5, 0.6f, 5} : Vec3{5, 1.7f, 5};  // a car is set down 1.1 m up
        EXPECT_LT(engine::Distance(who.transform().position(), expected), 0.1f) << c.what;
        EXPECT_NEAR(who.transform().eulerAngles().y, 45, 0.01f) << c.what;
        EXPECT_LT(who.GetComponent<engine::Rigidbody>()->velocity().length(), 1.0f) << c.what;
        EXPECT_TRUE(log.containsPart("World edge: ")) << c.what;
        RunFrames(5);
    }
}

TEST_F(WorldEdgeTest, OnTheGroundNothingMoves) {
    engine::LogCapture log;
    // Ten metres inside both limits, near a corner.
    spawner->firstCar->transform().setPosition({240, 0.6f, -240});
    RunFrames(10);
    EXPECT_FALSE(log.containsPart("World edge: "));
    EXPECT_GT(spawner->firstCar->transform().position().x, 200);
}
