#pragma once
// A level from the carousel, on the object "AILevel": it puts the four
// opponents (the cars of Config.aiCarsIds, each with a computer driver) and
// the player's car (Config.car, with its race tracker) on the starting grid,
// hands the player's car to the car spawner, and counts as the other side of
// the start handshake, since the opponents are ready as soon as they exist.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class CarsPositions;
class DriftAmount;
class SelectCar;
class TorviAI;
class Waypoints_Holder;

struct GridSlot {
    engine::Vec3 position;
    engine::Quat rotation;
};

class RaceLevel : public engine::Component {
public:
    engine::Ref<CarsPositions> race;
    engine::Ref<SelectCar> spawner;
    engine::Ref<DriftAmount> drift;
    engine::Ref<Waypoints_Holder> track;
    bool loop = true;
    std::vector<GridSlot> opponentSlots;  // one per opponent, front rows first
    GridSlot playerSlot;
    // Sets an opponent's tunables (before its driver wakes).
    std::function<void(TorviAI&)> tuneOpponent;
    // Then the computer driver at the player's wheel gets its own (after tuneOpponent).
    std::function<void(TorviAI&)> tunePlayerSeat;

    engine::Ref<engine::GameObject> playerCar;

    void Awake() override;
    // Keeps the city's lane traffic off the track while the level runs.
    void Start() override;
    // Development builds: F7 puts the computer at the player's wheel, F7 again gives it back.
    void Update() override;
    static constexpr const char* kComputerDriverKey = "f7";

    // Puts a computer driver at the player's wheel, tuned as the opponents are
    // and leaving at once: for test drives of a level. Nothing without a player car.
    TorviAI* TakeThePlayersWheel();
    void GiveBackTheWheel();

private:
    void placeOpponents();
    void placePlayer();
    void tuneDriver(TorviAI& driver) const;
    void keepTrafficOffTheTrack();
};
