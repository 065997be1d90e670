/*
 * Reads and changes the current world's clock through static calls. The clock is looked up afresh
 * on each call, and without a world the getters return fixed defaults while the setters do
 * nothing.
 */
#include "engine/core/Time.h"

#include <ctime>

#include "engine/core/World.h"

namespace engine {
namespace {
World::Clock* clk() {
    return World::exists() ? &World::current().clock() : nullptr;
}
}  // namespace

float Time::deltaTime() {
    auto* c = clk();
    if (!c) return 0;
    // Lets the same movement code run in both kinds of update, since it gets the step that
    // applies.
    return c->inFixedStep ? c->fixedDeltaTime : c->deltaTime;
}
float Time::unscaledDeltaTime() {
    return clk() ? clk()->unscaledDeltaTime : 0;
}
float Time::timeScale() {
    return clk() ? clk()->timeScale : 1;
}
void Time::setTimeScale(float s) {
    // Negative scales become 0, so scaled time can't be made to run backwards.
    if (auto* c = clk()) c->timeScale = s < 0 ? 0 : s;
}
float Time::fixedDeltaTime() {
    return clk() ? clk()->fixedDeltaTime : 0.02f;
}
void Time::setFixedDeltaTime(float step) {
    // Zero and negative steps are ignored, and the old step stays.
    if (auto* c = clk(); c && step > 0) c->fixedDeltaTime = step;
}
float Time::time() {
    return static_cast<float>(timeAsDouble());
}
double Time::timeAsDouble() {
    return clk() ? clk()->time : 0;
}
float Time::unscaledTime() {
    return clk() ? static_cast<float>(clk()->unscaledTime) : 0;
}
float Time::realtimeSinceStartup() {
    return static_cast<float>(realtimeSinceStartupAsDouble());
}
double Time::realtimeSinceStartupAsDouble() {
    return clk() ? clk()->realTime : 0;
}
std::uint64_t Time::frameCount() {
    return clk() ? clk()->frameCount : 0;
}
bool Time::inFixedTimeStep() {
    return clk() && clk()->inFixedStep;
}

double Time::threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

}  // namespace engine
