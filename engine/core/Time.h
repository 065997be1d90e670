#pragma once
// The world's clock, read the way game code expects: Time::deltaTime() etc.
#include <cstdint>

namespace engine {

class Time {
public:
    // Scaled frame time; inside FixedUpdate and physics steps, the fixed step.
    static float deltaTime();
    static float unscaledDeltaTime();
    static float timeScale();
    // 0 stops scaled time, routines waiting on it, and physics steps.
    static void setTimeScale(float scale);
    static float fixedDeltaTime();
    static void setFixedDeltaTime(float step);
    // Scaled seconds since start-up.
    static float time();
    static double timeAsDouble();
    static float unscaledTime();
    // Real seconds since start-up (simulated when the world runs with a fixed frame time).
    static float realtimeSinceStartup();
    static double realtimeSinceStartupAsDouble();
    static std::uint64_t frameCount();
    static bool inFixedTimeStep();
    // CPU seconds the calling thread has used: what a piece of work cost, whatever
    // else the machine was busy with meanwhile.
    static double threadCpuSeconds();
};

}  // namespace engine
