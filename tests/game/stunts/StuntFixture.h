#pragma once
// The drive on flat ground (the scene's own builders) with its stunt pieces:
// the trick scorer, the flight bonus, the flip and spin sensors, air control.
// The car flies when the test lifts it high (held still there, so a flight
// lasts exactly as long as the test says) and lands when it is put back.
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/stunts/ExampleScene.h"
#include "game/stunts/FlightBonus.h"
#include "game/stunts/ForwardSpinCheck.h"
#include "game/stunts/sideSpinCheck.h"
#include "game/stunts/tricks.h"
#include "tests/game/drive/DriveEffectsFixture.h"

class StuntFixture : public DriveEffectsFixture {
protected:
    void BuildStunts(bool freeRide = true, bool multiplayer = false,
                     const std::function<void()>& onGround = nullptr) {
        BuildDrive(freeRide, multiplayer, onGround);
        scorer = drive.stunts.tricks.get();
        flight = drive.stunts.flight.get();
        air = drive.cameras.air.get();
        flipSensor = engine::GameObject::Find("FlipSensor")->GetComponent<ForwardSpinCheck>();
        spinSensor = engine::GameObject::Find("SpinSensor")->GetComponent<sideSpinCheck>();
        car = spawner->car.get();
        controller = spawner->currentCar.get();
        ASSERT_NE(car, nullptr);
        ASSERT_EQ(scorer->car.get(), controller) << "the spawner did not hand the scorer its car";
        RunFrames(60);  // onto its springs: where a landing puts it
        rest = car->transform().position();
        flight->score = 0;  // the drop onto the springs at the spawn is no flight
    }

    // Held still high in the air (no wheel touches) or set down on the ground.
    void Fly(engine::Quat rotation = {}) {
        car->isKinematic = true;
        car->transform().SetPositionAndRotation({0, 60, 0}, rotation);
        Frame();
    }
    void Land() {
        car->transform().SetPositionAndRotation(rest, {});
        car->isKinematic = false;
        StopBody(car->gameObject());
        for (int i = 0; i < 20 && (i == 0 || controller->groundedAll); ++i) Frame();
    }
    // Game time (the slow-motion controller's pace runs it at 1.25 real time).
    void FlyFor(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += engine::Time::deltaTime()) Frame();
    }

    // A full turn as the markers reach the sensor.
    static void Turn(SpinCheck& sensor, bool positive) {
        for (const char* m : positive ? std::vector<const char*>{"1", "2", "3", "4", "CHECK"}
                                      : std::vector<const char*>{"4", "3", "2", "1", "CHECK"})
            sensor.MarkerEntered(m);
    }

    // The trick labels on screen: name and points.
    std::vector<std::pair<std::string, std::string>> TrickLabels() {
        std::vector<std::pair<std::string, std::string>> out;
        for (engine::ui::Text* t : world().FindObjectsOfType<engine::ui::Text>()) {
            engine::GameObject& go = t->gameObject();
            if (go.name() != "StuntLabel popup" || !go.activeInHierarchy()) continue;
            std::string points;
            for (engine::Transform* c : go.transform().children())
                if (auto* p = c->gameObject().GetComponent<engine::ui::Text>()) points = p->text;
            out.emplace_back(t->text, points);
        }
        return out;
    }
    int SavedCoins() { return engine::PlayerPrefs::GetInt("coins", 0); }

    tricks* scorer = nullptr;
    FlightBonus* flight = nullptr;
    ExampleScene* air = nullptr;
    ForwardSpinCheck* flipSensor = nullptr;
    sideSpinCheck* spinSensor = nullptr;
    engine::Rigidbody* car = nullptr;
    engine::Vec3 rest;
    engine::RCC_CarControllerV3* controller = nullptr;
};
