#pragma once
// Critically damped smoothing towards a moving goal (the cameras' and the
// cinematic shots' easing): exact for any step, so it looks the same at any
// frame rate. maxSpeed bounds how fast the value may move (units a second).
#include <algorithm>
#include <limits>

#include "engine/core/Math.h"

namespace smoothing {

// One step of the spring: its stiffness and the share of the gap left after dt.
struct SpringStep {
    float omega;
    float decay;
};
inline SpringStep Spring(float smoothTime, float dt) {
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    return {omega, 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x)};
}

inline float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt,
                        float maxSpeed = std::numeric_limits<float>::infinity()) {
    smoothTime = std::max(0.0001f, smoothTime);
    if (dt <= 0) return current;
    const auto [omega, decay] = Spring(smoothTime, dt);
    float maxChange = maxSpeed * smoothTime;
    float change = std::clamp(current - target, -maxChange, maxChange);
    float goal = current - change;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float result = goal + (change + temp) * decay;
    // Never overshoot the goal.
    if ((target - current > 0) == (result > target)) {
        result = target;
        velocity = dt > 0 ? (result - target) / dt : 0;
    }
    return result;
}

inline engine::Vec3 SmoothDamp(engine::Vec3 current, engine::Vec3 target, engine::Vec3& velocity,
                               float smoothTime, float dt,
                               float maxSpeed = std::numeric_limits<float>::infinity()) {
    smoothTime = std::max(0.0001f, smoothTime);
    if (dt <= 0) return current;
    const auto [omega, decay] = Spring(smoothTime, dt);
    engine::Vec3 change = current - target;
    float maxChange = maxSpeed * smoothTime;
    if (change.sqrLength() > maxChange * maxChange) change = change.normalized() * maxChange;
    engine::Vec3 goal = current - change;
    engine::Vec3 temp = (velocity + change * omega) * dt;
    velocity = (velocity - temp * omega) * decay;
    engine::Vec3 result = goal + (change + temp) * decay;
    if (engine::Dot(target - current, result - target) > 0) {
        result = target;
        velocity = {};
    }
    return result;
}

// An angle's smoothing: the way round is the shortest.
inline float SmoothDampAngle(float current, float target, float& velocity, float smoothTime,
                             float dt) {
    return SmoothDamp(current, current + engine::DeltaAngle(current, target), velocity, smoothTime,
                      dt);
}

}  // namespace smoothing
