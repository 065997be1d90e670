#pragma once
// The drive on flat ground (DriveFixture: the scene's own builders) with the
// handles of its drift scorer, slow motion, rewind and nitro tank, and a set
// of stand-in wheels whose drift flags a test sets, so a slide lasts exactly
// as long as the test says.
#include <string>
#include <vector>

#include "engine/render/ColorGrading.h"
#include "engine/rewind/TimeRewindManager.h"
#include "engine/rewind/TimeRewindRecorder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/RCC_WheelCollider.h"
#include "game/drive/DriftAmount.h"
#include "game/drive/RewindManager.h"
#include "game/drive/nitro.h"
#include "game/drive/stoptime.h"
#include "game/racing/CarsPositions.h"
#include "tests/game/drive/DriveFixture.h"

class DriveEffectsFixture : public DriveFixture {
protected:
    // Builds the drive in the given mode; Config is read as the objects wake.
    // A second call starts a fresh scene first.
    void BuildDrive(bool freeRide, bool multiplayer = false,
                    const std::function<void()>& onGround = nullptr) {
        if (drift || slowMotion) {
            world().LoadScene(2);
            Frame();
            stoptime::ResetClassState();
            RewindManager::ResetClassState();
            standIn.clear();
        }
        Config::freeRide = freeRide;
        Config::multiplayer = multiplayer;
        BuildScene(onGround);
        drift = drive.services.drift.get();
        slowMotion = drive.services.slowMotion.get();
        rewindPackage = drive.services.rewind.get();
        rewind = drive.effects.rewind.get();
        tank = drive.effects.tank.get();
        RunFrames(2);
    }

    // A finger on a held button of the driving screen, and off it.
    engine::ui::Button* HeldButton(const char* name) {
        engine::GameObject* go = engine::GameObject::Find(name);
        return go ? go->GetComponent<engine::ui::Button>() : nullptr;
    }
    void Hold(const char* name) { HeldButton(name)->OnPointerDown({}); }
    void LetGo(const char* name) { HeldButton(name)->OnPointerUp({}); }

    // Four wheels whose drift flags only the test changes, in place of the car's.
    void UseStandInWheels() {
        engine::GameObject* car = engine::GameObject::Create("StandInCar");
        engine::GameObject* holder =
            engine::GameObject::Create("Wheel Colliders", &car->transform());
        for (const char* name : {"FrontLeft", "FrontRight", "RearLeft", "RearRight"}) {
            engine::GameObject* w = engine::GameObject::Create(name, &holder->transform());
            standIn.push_back(w->AddComponent<engine::RCC_WheelCollider>());
        }
        drift->SetWheels(car);
    }
    // The first `sliding` wheels slide, the others grip.
    void Slide(int sliding) {
        for (int i = 0; i < 4; ++i) standIn[std::size_t(i)]->drift = i < sliding;
    }
    // Slides until the meter is full and `points` are scored (or frames run out).
    void SlideTo(float points, int maxFrames = 5000) {
        Slide(4);
        for (int i = 0; i < maxFrames && drift->addScore < points; ++i) Frame();
    }
    // Lets go and runs until the drift is banked.
    void LetGoAndBank(int maxFrames = 2000) {
        Slide(0);
        for (int i = 0; i < maxFrames && !drift->stopCalculate; ++i) Frame();
    }
    // A drift of exactly `points`, scored and then let go: the meter drains from full.
    void PendingDrift(float points) {
        drift->driftAmount = 100;
        drift->canBeDrifting = true;
        drift->stopCalculate = false;
        drift->canDrift = false;
        drift->addScore = points;
    }
    // The texts of the drift pop-ups on screen now.
    std::vector<std::string> Popups() {
        std::vector<std::string> out;
        for (engine::ui::Text* t : world().FindObjectsOfType<engine::ui::Text>())
            if (t->gameObject().name() == "DriftScore popup" && t->gameObject().activeInHierarchy())
                out.push_back(t->text);
        return out;
    }
    std::string Ladder() const { return drift->driftXText ? drift->driftXText->text : ""; }

    DriftAmount* drift = nullptr;
    stoptime* slowMotion = nullptr;
    engine::TimeRewindManager* rewindPackage = nullptr;
    RewindManager* rewind = nullptr;
    nitro* tank = nullptr;
    std::vector<engine::RCC_WheelCollider*> standIn;
};
