#pragma once

#include <limits>

#include <glm/vec3.hpp>

#include "engine/core/Time.h"

namespace engine {

// Critically damped approach of a value toward a target. The caller keeps
// `velocity` between calls (start it at zero); it is updated on every call.
// The change per call is limited to maxSpeed * smoothTime and the result never
// passes the target: when it would, the target is returned and the velocity
// stops. smoothTime is clamped to 0.0001 s. A deltaTime of zero or less
// returns `current` and leaves the velocity as it is. deltaTime defaults to
// Time::DeltaTime(): the frame's duration, or the fixed step's inside one.
float SmoothDamp(float current, float target, float& velocity, float smoothTime,
                 float maxSpeed = std::numeric_limits<float>::infinity(),
                 float deltaTime = Time::DeltaTime());

// The same for a point: the speed limit applies to the length of the change,
// and "passing the target" means ending on the far side of it along the path.
glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity,
                     float smoothTime, float maxSpeed = std::numeric_limits<float>::infinity(),
                     float deltaTime = Time::DeltaTime());

}  // namespace engine
