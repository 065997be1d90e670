/*
 * The first manager to awake becomes the shared instance, and Find searches the world until then;
 * updates pass on the magnitude of the scale, so -2 sets 2.
 */
#include "engine/rewind/TimeRewindManager.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

Ref<TimeRewindManager> TimeRewindManager::instance;

TimeRewindManager* TimeRewindManager::Find(World& world) {
    if (instance) return instance.get();
    return world.FindObjectOfType<TimeRewindManager>(true);
}

void TimeRewindManager::Awake() {
    if (!instance) instance = Ref<TimeRewindManager>(this);
}

void TimeRewindManager::Update() {
    Time::setTimeScale(std::fabs(Time_Scale));
}

}  // namespace engine
