#pragma once
// A carousel level on flat ground: the drive's own builders (DriveFixture)
// and the race level's builder on a square loop laid out as the city lays
// out its chains, with Config as a level card leaves it.
#include <string>
#include <vector>

#include "content/city/LevelData.h"
#include "content/scenes/RaceScene.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/RCC_CarControllerV3.h"
#include "game/core/Keys.h"
#include "game/racing/CarsPositions.h"
#include "game/racing/RaceLevel.h"
#include "game/racing/TorviAI.h"
#include "game/racing/Waypoint.h"
#include "game/racing/Waypoints_Holder.h"
#include "game/racing/playerPosition.h"
#include "tests/game/drive/DriveFixture.h"

// A square loop driven anticlockwise (left turns, as the city's loops run),
// a point every `spacing` metres along the right lane of each side.
inline city::WaypointChainData SquareLoop(float side, float spacing, bool loop = true) {
    using engine::Quat;
    using engine::Vec3;
    city::WaypointChainData chain;
    chain.name = "Square";
    chain.loop = loop;
    const Vec3 corners[] = {{0, 0, 0}, {side, 0, 0}, {side, 0, side}, {0, 0, side}};
    for (int c = 0; c < 4; ++c) {
        Vec3 a = corners[c], b = corners[(c + 1) % 4];
        Vec3 dir = (b - a).normalized();
        Vec3 right{dir.z, 0, -dir.x};
        for (float s = 0; s < side - 1; s += spacing) {
            city::WaypointData wp;
            wp.position = a + dir * s + right * 2.5f;
            wp.size = {4, 2, 4};
            chain.waypoints.push_back(wp);
        }
    }
    auto& w = chain.waypoints;
    for (std::size_t k = 0; k < w.size(); ++k)
        w[k].rotation =
            Quat::LookRotation((w[(k + 1) % w.size()].position - w[k].position).normalized());
    for (std::size_t k = 0; k < w.size(); ++k) {
        const auto& prev = w[(k + w.size() - 1) % w.size()];
        w[k].NextAngle =
            engine::Angle(prev.position - w[k].position, w[k].rotation * Vec3::right());
    }
    return chain;
}

class RaceFixture : public DriveFixture {
protected:
    void SetUp() override {
        DriveFixture::SetUp();
        // As a level card's play leaves the run (PlayN): a drive from the carousel.
        Config::multiplayer = true;
        Config::freeRide = true;
        Config::mapNumber = 1;
        Config::mapMode = 0;
        Config::car = 0;
        Config::aiCarsIds = {3, 5, 7, 9};
    }

    // The drive with the level `plan` on `chain`, through the scene's builders,
    // in one build as the driving scene makes it (everything wakes together).
    void BuildLevel(const races::LevelPlan& plan,
                    const city::WaypointChainData& chain = SquareLoop(120, 20)) {
        levelChain = chain;
        {
            engine::BuildScope scope;
            engine::GameObject* ground = engine::GameObject::Create("Ground");
            ground->transform().setPosition({0, -0.5f, 0});
            ground->AddComponent<engine::BoxCollider>()->size = {1000, 1, 1000};
            engine::GameObject::Create("Ads")->AddComponent<AdMob_Manager>();
            spawnPoint = engine::GameObject::Create("SpawnPos0");
            spawnPoint->transform().setPosition({-200, 0.6f, -200});
            drive = scenes::BuildDriveGameplay(world());
            level = scenes::BuildRaceLevel(drive, levelChain, plan);
        }
        pause = drive.controllers.pause.get();
        spawner = drive.controllers.spawner.get();
        race = level.race.get();
        tracker = race ? race->playerPos.get() : nullptr;
    }
    races::LevelPlan Plan(races::Task task, int laps = 1) const {
        races::LevelPlan p;
        p.level = Config::mapNumber;
        p.task = task;
        p.laps = laps;
        p.countdown = 4;
        p.driftTime = 60;
        p.driftPoints = 1000;
        p.timeLimit = 60;
        return p;
    }
    // Runs frames until the countdown has ended ("go").
    void RunToGo() {
        for (int i = 0; i < 1000 && race->waitAfterStart; ++i) Frame();
    }
    // Stops every car's own progress, so a test can set the scores it ranks.
    void FreezeProgress() {
        for (auto& c : race->cars) c->setEnabled(false);
        tracker->setEnabled(false);
    }
    static int Coins() { return engine::PlayerPrefs::GetInt(Keys::coins); }
    static std::string TextOf(const engine::Ref<engine::ui::Text>& t) { return t ? t->text : ""; }
    static bool Active(const engine::Ref<engine::GameObject>& o) {
        return o && o->activeInHierarchy();
    }

    city::WaypointChainData levelChain;
    scenes::RaceLevelScene level;
    CarsPositions* race = nullptr;
    playerPosition* tracker = nullptr;
};
