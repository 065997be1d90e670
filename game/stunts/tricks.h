#pragma once
// The trick scorer. While the player's car flies, the spin checkers report
// full turns of the car's pitch (flips) and roll (spins); reports gathered
// within a short window make one trick, a flip and a spin together a named
// combination. Trick points show in labels as they happen and pay a coin for
// every ten points when the car lands; a long flight adds "BIG JUMP".
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class RCC_CarControllerV3;
class TimeRewindManager;
}  // namespace engine
namespace engine::ui {
class RectTransform;
}
class DriftAmount;
class SelectCar;

class tricks : public engine::Component {
public:
    static constexpr float kWindow = 0.25f;  // s: reports within it make one trick

    engine::Ref<SelectCar> selectcar;
    engine::Ref<engine::RCC_CarControllerV3> car;
    bool forwardFlip = false, backwardFlip = false, rightBarrel = false, leftBarrel = false;
    float inAirTime = 0;
    float bigJumpTime = 1.5f;
    bool notGrounded = false;
    bool determinateStunt = false;
    float determinateTime = kWindow;
    int score = 0;                                     // trick points not paid yet
    engine::Ref<engine::ui::RectTransform> stuntText;  // where trick labels go
    engine::Ref<engine::GameObject> addTextStunt;      // label template: name, child: points
    engine::Ref<DriftAmount> drift;

    // The car the player drives now (the spawner hands it over), or none.
    void SetCar(engine::GameObject* carObject);

    void Update() override;
    void inAir();
    void checkTrick();
    void spawnScore();
    // A crash (StuntCrash on the car reports it): unpaid trick points are
    // lost, and until a wheel touches the ground again (the car tumbling or on
    // its roof) it earns neither air time nor tricks.
    void CrashScore();
    void spawnAddText(const std::string& text);

    // A spin checker saw a full turn; opens the window if none is open.
    void Report(bool& flag, const char* logLine);

    void spawnNightMareFlip() { award("NIGHTMARE FLIP", 300); }
    void spawnPopFlip() { award("POP FLIP", 300); }
    void spawnGazelleFlip() { award("GAZELLE FLIP", 300); }
    void spawnDragonFlip() { award("DRAGON FLIP", 300); }
    void spawnFflip() { award("FORWARD FLIP", 100); }
    void spawnBflip() { award("BACK FLIP", 100); }
    void spawnLbarrel() { award("LEFT SPIN", 75); }
    void spawnRbarrel() { award("RIGHT SPIN", 75); }
    void spawnBigJump() { award("BIG JUMP", 50); }

    // The tricks of the current (or last) flight as their labels name them.
    const std::string& flightTricks() const { return flightTricks_; }

private:
    void award(const char* name, int points);
    void classify();
    void clearFlags();
    float rewindScale();
    bool airborne() const;
    void watchCrashes();  // puts a StuntCrash on the car, reporting to this scorer

    engine::Ref<engine::TimeRewindManager> rewind_;
    std::string flightTricks_;
    bool crashed_ = false;  // crashed since the wheels last touched the ground
};
