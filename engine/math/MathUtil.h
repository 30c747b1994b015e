#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

// Scalar and rotation helpers the gameplay code leans on.
//
// World convention: +Y is up, +Z is forward, +X is right. Euler angles are in
// degrees, x = pitch about +X, y = yaw about +Y, z = roll about +Z, each a
// plain rotation by that angle about that axis (glm::angleAxis), so:
//   positive yaw   turns +Z toward +X (the character turns right),
//   positive pitch turns +Z toward -Y (the nose goes down),
//   positive roll  turns +X toward +Y.
// The rotation built from (pitch, yaw, roll) applies roll first, then pitch,
// then yaw, all about world axes: q = yaw * pitch * roll.
namespace engine::MathUtil {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

float Clamp(float value, float min, float max);
int Clamp(int value, int min, int max);
float Clamp01(float value);

// t is clamped to [0, 1].
float Lerp(float a, float b, float t);
glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t);
float LerpUnclamped(float a, float b, float t);
glm::vec3 LerpUnclamped(const glm::vec3& a, const glm::vec3& b, float t);
// Where value lies between a and b, clamped to [0, 1]; 0 when a == b.
float InverseLerp(float a, float b, float value);

// t wrapped into [0, length); 0 when length <= 0.
float Repeat(float t, float length);
// t bounced back and forth between 0 and length; 0 when length <= 0.
float PingPong(float t, float length);

// current moved toward target by at most maxDelta (a negative maxDelta moves away).
float MoveTowards(float current, float target, float maxDelta);
glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistance);

// Shortest signed difference target - current in degrees, in [-180, 180].
float DeltaAngle(float current, float target);

// Equal within a tolerance relative to their size (and a tiny absolute floor),
// for comparing values that went through float arithmetic.
bool Approximately(float a, float b);

// Angle between two rotations in degrees, in [0, 180].
float Angle(const glm::quat& a, const glm::quat& b);
// from turned toward to by at most maxDegrees; a negative maxDegrees turns away.
glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees);

// Degrees (pitch, yaw, roll) -> rotation, in the convention above.
glm::quat Euler(const glm::vec3& degrees);
glm::quat Euler(float pitch, float yaw, float roll);
// Rotation -> degrees (pitch, yaw, roll) with pitch in [-90, 90] and yaw and
// roll in [-180, 180]. Straight up or down (pitch +-90) the roll is reported
// as 0 and folded into the yaw.
glm::vec3 ToEuler(const glm::quat& rotation);

// Rotation that turns +Z onto forward and keeps +Y as close to up as it can.
// A zero forward gives the identity; an up parallel to forward picks another up.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = glm::vec3(0.0f, 1.0f, 0.0f));

}  // namespace engine::MathUtil
