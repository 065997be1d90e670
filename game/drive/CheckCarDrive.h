#pragma once
// The trigger around the walking driver that notices drivable cars in reach,
// shows the door button, and swaps a world car for a drivable one on entry.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class carID;
class SelectCar;

class CheckCarDrive : public engine::Component {
public:
    engine::Ref<engine::GameObject> selectCarPrefab;
    int currentCar = 0;
    engine::Ref<engine::GameObject> DoorBtn;
    std::vector<engine::Ref<engine::GameObject>> itemsInTrigger;
    engine::Ref<SelectCar> moveon;
    bool isParkedCar = false;
    bool isPlayerCar = false;
    engine::Ref<engine::GameObject> savedPrefab;
    engine::Ref<engine::GameObject> car;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    // Adds or removes a car as it enters or leaves the trigger.
    void AddCar(engine::GameObject& carObject);
    void RemoveCar(engine::GameObject& carObject);

    // Entering: the object to drive (the own car, or a fresh replacement). Null when none.
    engine::GameObject* PrepareCar();
    // Leaving: puts the entered world car back and destroys the replacement.
    void ReturnCar();

private:
    static engine::GameObject* carOf(engine::GameObject* o);
    void forEachCandidate(engine::Collider& other, bool adding);
};
