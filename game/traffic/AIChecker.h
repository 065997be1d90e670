#pragma once
// A waypoint traffic car's front sensor: while anything is inside it the car
// stands (brake sensitivity 5000), and it drives on (2) once all of it has left.
// A player's car coming in gets a honk when the horn is silent.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioSource;
}  // namespace engine
class TrafficCar;

class AIChecker : public engine::Component {
public:
    engine::Ref<TrafficCar> trafficCar;
    int count = 0;
    std::vector<engine::Ref<engine::GameObject>> aiCars;  // what is inside
    bool usingBeep = true;
    float waitBeep = 0, maxWaitBeep = 0;  // not read
    std::vector<engine::AudioClipPtr> beepClips;
    engine::Ref<engine::AudioSource> beepAudio;

    static constexpr int kBeepLayer = 8;  // the player's cars

    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    void changed();
};
