/*
 * Eases a value or a point toward its target with the closed-form step of a critically damped
 * spring, using a cheap approximation of the exponential. Both overloads follow the same steps:
 * limit the distance, advance velocity and position, then stop at the real target if the step went
 * beyond it.
 */
#include "engine/math/SmoothDamp.h"

#include <algorithm>

#include <glm/geometric.hpp>

namespace engine {

namespace {

constexpr float kMinSmoothTime = 0.0001f;

// Rational approximation of exp(-x), good enough for the frame steps we use
// and much cheaper than std::exp.
float DecayFactor(float omega, float deltaTime) {
    const float x = omega * deltaTime;
    return 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
}

}  // namespace

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime) {
    if (!(deltaTime > 0.0f)) return current;
    // Besides avoiding division by zero, this keeps an infinite maxSpeed times smoothTime from
    // becoming NaN.
    smoothTime = std::max(kMinSmoothTime, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float decay = DecayFactor(omega, deltaTime);

    const float originalTarget = target;
    const float maxChange = std::max(0.0f, maxSpeed * smoothTime);
    const float change = std::clamp(current - target, -maxChange, maxChange);
    target = current - change;

    // Must be computed before velocity is overwritten, since the position step needs the old
    // velocity too.
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;

    // Passed the target: land on it and stop rather than swinging back.
    if ((originalTarget - current) * (output - originalTarget) > 0.0f) {
        output = originalTarget;
        velocity = 0.0f;
    }
    return output;
}

glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& targetIn, glm::vec3& velocity,
                     float smoothTime, float maxSpeed, float deltaTime) {
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = std::max(kMinSmoothTime, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float decay = DecayFactor(omega, deltaTime);

    const glm::vec3 originalTarget = targetIn;
    glm::vec3 change = current - targetIn;
    const float maxChange = std::max(0.0f, maxSpeed * smoothTime);
    const float length = glm::length(change);
    // Scaling the whole vector shortens the step without bending its direction.
    if (length > maxChange && length > 0.0f) change *= maxChange / length;
    const glm::vec3 target = current - change;

    const glm::vec3 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    glm::vec3 output = target + (change + temp) * decay;

    // A positive dot product means the output lies beyond the target as seen from current.
    if (glm::dot(originalTarget - current, output - originalTarget) > 0.0f) {
        output = originalTarget;
        velocity = glm::vec3(0.0f);
    }
    return output;
}

}  // namespace engine
