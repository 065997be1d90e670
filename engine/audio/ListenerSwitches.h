#pragma once
// What AudioListener's pause and volume set: one pair per world, read by the
// mixer on the audio thread.
#include <atomic>

namespace engine {

struct ListenerSwitches {
    std::atomic<bool> pause{false};
    std::atomic<float> volume{1.f};
};

}  // namespace engine
