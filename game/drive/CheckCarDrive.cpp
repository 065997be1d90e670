/*
 * Keeps a list of the cars inside the trigger and, on entry, exchanges the chosen one for a
 * drivable instance. Trigger events look for a carID up the hierarchy and feed AddCar and
 * RemoveCar, which maintain the choice and the door button. PrepareCar records the entered car in
 * savedPrefab with its parked and player flags; ReturnCar works from these, so it belongs after a
 * PrepareCar.
 */
#include "game/drive/CheckCarDrive.h"

#include <algorithm>

#include "engine/core/Resources.h"
#include "engine/physics/Collider.h"
#include "game/drive/carID.h"

engine::GameObject* CheckCarDrive::carOf(engine::GameObject* o) {
    return o && o->GetComponent<carID>() ? o : nullptr;
}

void CheckCarDrive::forEachCandidate(engine::Collider& other, bool adding) {
    // The collider's object, its parent and its grandparent may each be a car.
    engine::GameObject* o = &other.gameObject();
    for (int level = 0; level < 3 && o; ++level) {
        if (engine::GameObject* c = carOf(o)) adding ? AddCar(*c) : RemoveCar(*c);
        engine::Transform* parent = o->transform().parent();
        o = parent ? &parent->gameObject() : nullptr;
    }
}

void CheckCarDrive::OnTriggerEnter(engine::Collider& other) {
    forEachCandidate(other, true);
}
void CheckCarDrive::OnTriggerExit(engine::Collider& other) {
    forEachCandidate(other, false);
}

void CheckCarDrive::AddCar(engine::GameObject& c) {
    // Empty refs go first, so the list holds only cars that still exist.
    std::erase_if(itemsInTrigger, [](auto& r) { return !r; });
    // A car can arrive through several colliders; it is listed once, and a repeat leaves the
    // choice as it was.
    for (auto& r : itemsInTrigger)
        if (r.get() == &c) return;
    if (DoorBtn) DoorBtn->SetActive(true);
    selectCarPrefab = &c;
    currentCar = c.GetComponent<carID>()->id;
    itemsInTrigger.emplace_back(&c);
}

void CheckCarDrive::RemoveCar(engine::GameObject& c) {
    std::erase_if(itemsInTrigger, [](auto& r) { return !r; });
    if (itemsInTrigger.size() <= 1) {
        if (DoorBtn) DoorBtn->SetActive(false);
        itemsInTrigger.clear();
        return;
    }
    auto it = std::find_if(itemsInTrigger.begin(), itemsInTrigger.end(),
                           [&](auto& r) { return r.get() == &c; });
    if (it != itemsInTrigger.end()) itemsInTrigger.erase(it);
    // The choice falls back to the latest car still listed: with A, B and C in reach, losing C
    // selects B.
    selectCarPrefab = itemsInTrigger.back();
    currentCar = itemsInTrigger.back()->GetComponent<carID>()->id;
}

engine::GameObject* CheckCarDrive::PrepareCar() {
    // Kept apart because selectCarPrefab can move on to another car during the drive, while
    // ReturnCar needs the one entered.
    savedPrefab = selectCarPrefab;
    engine::GameObject* world = savedPrefab.get();
    if (!world) return nullptr;
    auto* id = world->GetComponent<carID>();
    if (!id) return nullptr;
    isParkedCar = id && id->isParked;
    isPlayerCar = id && id->isPlayerCar;
    // The player's own car is driven itself, without a replacement, and ReturnCar leaves it where
    // it was parked.
    if (isPlayerCar) {
        car = world;
        return world;
    }
    engine::Transform& t = world->transform();
    engine::Vec3 pos = t.position();
    engine::Vec3 angles = t.eulerAngles();
    // Hidden before the replacement appears at the same spot, so the two do not overlap.
    world->SetActive(false);
    engine::GameObject* replacement = nullptr;
    if (isParkedCar) {
        // The parked object and its replacement differ by 90 degrees about x: one standing at -90
        // gets a replacement at 0, and ReturnCar takes the 90 off again.
        angles.x += 90;
        replacement = engine::Resources::Instantiate("parked" + std::to_string(id->id), pos,
                                                     engine::Quat::Euler(angles));
    } else {
        replacement = engine::Resources::Instantiate("traffic" + std::to_string(id->id), pos,
                                                     engine::Quat::Euler(angles));
    }
    if (!replacement) {
        world->SetActive(true);  // nothing to drive: leave the world car be
    } else if (!replacement->GetComponent<carID>()) {
        // The replacement is the car now driven: it carries the id the camera and others read.
        int n = id->id;
        bool parked = isParkedCar;
        replacement->AddComponent<carID>([n, parked](carID& c) {
            c.id = n;
            c.isParked = parked;
        });
    }
    car = replacement;
    return replacement;
}

void CheckCarDrive::ReturnCar() {
    if (DoorBtn) DoorBtn->SetActive(false);
    if (isPlayerCar) return;
    engine::GameObject* driven = car.get();
    engine::GameObject* world = savedPrefab.get();
    if (driven) driven->SetActive(false);
    if (world && driven) {
        engine::Vec3 angles = driven->transform().eulerAngles();
        world->transform().setPosition(driven->transform().position());
        if (isParkedCar) {
            angles.x -= 90;
            world->transform().setEulerAngles(angles);
            world->SetActive(true);
        } else {
            world->transform().setEulerAngles(angles);  // an entered traffic car stays hidden
        }
    }
    // Comes last, since the world car takes its position and angles from this object.
    if (driven) engine::Destroy(driven);
    car = nullptr;
}
