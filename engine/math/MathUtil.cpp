/*
 * Stateless scalar, vector and quaternion helpers, the larger ones built on the smaller. Clamp01
 * bounds the interpolation functions, while Repeat carries the wrapping for PingPong and
 * DeltaAngle. Angle measures the gap that RotateTowards turns into a slerp fraction. Euler and
 * ToEuler share one axis order, so a change to either must be mirrored in the other.
 */
#include "engine/math/MathUtil.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_access.hpp>
#include <glm/mat3x3.hpp>

namespace engine::MathUtil {

float Clamp(float value, float min, float max) { return value < min ? min : (value > max ? max : value); }
int Clamp(int value, int min, int max) { return value < min ? min : (value > max ? max : value); }
float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t) { return a + (b - a) * Clamp01(t); }
float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
glm::vec3 LerpUnclamped(const glm::vec3& a, const glm::vec3& b, float t) { return a + (b - a) * t; }

float InverseLerp(float a, float b, float value) {
    if (a == b) return 0.0f;
    // Works for a descending range too: a = 10, b = 0, value = 2.5 gives -7.5 / -10 = 0.75.
    return Clamp01((value - a) / (b - a));
}

float Repeat(float t, float length) {
    // Written as a negated test so that a NaN length also returns 0.
    if (!(length > 0.0f)) return 0.0f;
    // floor, unlike truncation, wraps negatives upward: t = -90, length = 360 gives -90 + 360 =
    // 270.
    const float r = t - std::floor(t / length) * length;
    // floor rounding can land exactly on length for tiny negative t.
    return r >= length ? 0.0f : Clamp(r, 0.0f, length);
}

float PingPong(float t, float length) {
    if (!(length > 0.0f)) return 0.0f;
    const float r = Repeat(t, length * 2.0f);
    // With t = 7 and length = 5, r is 7 and the result 5 - 2 = 3, on the way back down.
    return length - std::fabs(r - length);
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistance) {
    const glm::vec3 toTarget = target - current;
    const float distance = glm::length(toTarget);
    // The zero test matters for a negative maxDistance, which would otherwise reach the division
    // below with distance 0.
    if (distance <= maxDistance || distance == 0.0f) return target;
    return current + toTarget / distance * maxDistance;
}

float DeltaAngle(float current, float target) {
    // From 350 to 10, -340 wraps to 20; from 10 to 350, 340 becomes -20 below.
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

bool Approximately(float a, float b) {
    const float scale = std::max(std::fabs(a), std::fabs(b));
    return std::fabs(b - a) < std::max(1e-6f * scale, 1e-6f);
}

float Angle(const glm::quat& a, const glm::quat& b) {
    // The absolute value makes q and -q count as equal, and the cap keeps rounding above 1 from
    // making acos return NaN.
    const float d = std::min(std::fabs(glm::dot(a, b)), 1.0f);
    return 2.0f * std::acos(d) * kRad2Deg;
}

glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees) {
    const float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    // An angle of 90 with maxDegrees 30 gives t = 1/3; a negative maxDegrees gives a negative t,
    // which extrapolates away from the target.
    const float t = std::min(1.0f, maxDegrees / angle);
    // Take the short way round: q and -q are the same rotation.
    const glm::quat target = glm::dot(from, to) < 0.0f ? -to : to;
    if (t >= 1.0f) return to;
    return glm::normalize(glm::slerp(from, target, t));
}

glm::quat Euler(float pitch, float yaw, float roll) {
    const glm::quat qYaw = glm::angleAxis(yaw * kDeg2Rad, glm::vec3(0.0f, 1.0f, 0.0f));
    const glm::quat qPitch = glm::angleAxis(pitch * kDeg2Rad, glm::vec3(1.0f, 0.0f, 0.0f));
    const glm::quat qRoll = glm::angleAxis(roll * kDeg2Rad, glm::vec3(0.0f, 0.0f, 1.0f));
    return glm::normalize(qYaw * qPitch * qRoll);
}

glm::quat Euler(const glm::vec3& degrees) { return Euler(degrees.x, degrees.y, degrees.z); }

glm::vec3 ToEuler(const glm::quat& rotation) {
    // R = Ry(yaw) Rx(pitch) Rz(roll); glm matrices are indexed [column][row].
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    // This element is -sin(pitch), hence the sign flip below.
    const float r12 = m[2][1];
    const float pitch = std::asin(Clamp(-r12, -1.0f, 1.0f));
    float yaw = 0.0f;
    float roll = 0.0f;
    if (std::fabs(r12) < 0.99999f) {
        yaw = std::atan2(m[2][0], m[2][2]);
        roll = std::atan2(m[0][1], m[1][1]);
    } else {
        // Near vertical, cos(pitch) is almost 0 and both atan2 pairs above lose their meaning.
        // Only yaw and roll combined can be recovered: pitch 90, yaw 30, roll 10 reads back as yaw
        // 20, roll 0.
        yaw = std::atan2(-m[0][2], m[0][0]);
    }
    return glm::vec3(pitch, yaw, roll) * kRad2Deg;
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    const float length = glm::length(forward);
    if (length < 1e-6f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const glm::vec3 z = forward / length;
    // The order of both cross products keeps the basis right-handed, as quat_cast needs: +Y cross
    // +Z gives +X.
    glm::vec3 x = glm::cross(up, z);
    if (glm::length(x) < 1e-6f) {
        // Up is useless along forward: fall back to another world axis.
        const glm::vec3 other = std::fabs(z.y) < 0.9f ? glm::vec3(0.0f, 1.0f, 0.0f) : glm::vec3(0.0f, 0.0f, -1.0f);
        x = glm::cross(other, z);
    }
    x = glm::normalize(x);
    const glm::vec3 y = glm::cross(z, x);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

}  // namespace engine::MathUtil
