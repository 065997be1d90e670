#pragma once
// The kernel's memory-pressure signal as the world's low-memory event (Linux):
// a trigger on /proc/pressure/memory fires when tasks stall waiting for memory
// (300 ms within 2 s), and each firing reaches World::SendLowMemory on the main
// thread. Without pressure information (an older kernel, a container that
// hides it) the monitor says so once in the log and stays idle. Platforms whose
// window layer reports low memory itself come in through SdlInputAdapter.
#include <atomic>
#include <string>
#include <thread>

#include "engine/core/World.h"

namespace engine {

class MemoryPressureMonitor : public WorldSystem {
public:
    static constexpr const char* kPressureFile = "/proc/pressure/memory";
    // Stalled time within the window that counts as running low, in microseconds.
    static constexpr const char* kTrigger = "some 300000 2000000";

    explicit MemoryPressureMonitor(std::string pressureFile = kPressureFile);
    ~MemoryPressureMonitor() override;
    MemoryPressureMonitor(const MemoryPressureMonitor&) = delete;
    MemoryPressureMonitor& operator=(const MemoryPressureMonitor&) = delete;

    // True while the trigger is set and its thread waits for it.
    bool watching() const { return pressureFd_ >= 0; }

private:
    void wait();

    int pressureFd_ = -1;
    int stopFd_ = -1;
    std::thread waiter_;
};

}  // namespace engine
