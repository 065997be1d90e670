#include "game/traffic/AIChecker.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/traffic/TrafficCar.h"

namespace {
// A body's colliders count as the body's object.
engine::GameObject& ObjectOf(engine::Collider& c) {
    engine::Rigidbody* body = c.attachedRigidbody();
    return body ? body->gameObject() : c.gameObject();
}
}  // namespace

void AIChecker::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& obj = ObjectOf(other);
    aiCars.emplace_back(&obj);
    changed();
    if (obj.layer() != kBeepLayer || beepClips.empty()) return;
    engine::AudioSource* beep = beepAudio.get();
    if (!beep || beep->isPlaying()) return;
    beep->setClip(beepClips[std::size_t(engine::Random::Range(0, int(beepClips.size())))]);
    beep->Play();
}

void AIChecker::OnTriggerExit(engine::Collider& other) {
    engine::GameObject* obj = &ObjectOf(other);
    auto it =
        std::find_if(aiCars.begin(), aiCars.end(),
                     [&](const engine::Ref<engine::GameObject>& r) { return r.get() == obj; });
    if (it != aiCars.end()) aiCars.erase(it);
    changed();
}

// Something destroyed or switched off inside the sensor never leaves it: it stops
// counting, or the car would wait behind it for good.
void AIChecker::Update() {
    const std::size_t before = aiCars.size();
    std::erase_if(aiCars, [](const engine::Ref<engine::GameObject>& r) {
        return !r || !r->activeInHierarchy();
    });
    if (aiCars.size() != before) changed();
}

void AIChecker::changed() {
    count = int(aiCars.size());
    if (TrafficCar* car = trafficCar.get()) car->goBrake(aiCars.empty());
}
