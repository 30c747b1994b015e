/*
 * Steps SmoothDamp, for floats and for glm::vec3, mostly at 60 frames a second, and checks that it
 * arrives, does not pass the target and respects the speed limit. The velocity goes in by
 * reference and is rewritten by the call, so the loops carry one variable from step to step along
 * with the value. An infinite maximum speed turns the limit off where a test is not about it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "engine/math/SmoothDamp.h"

namespace {

using engine::SmoothDamp;

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kInf = std::numeric_limits<float>::infinity();

struct ApproachCase {
    float start, target, initialVelocity, smoothTime;
};

class SmoothDampApproach : public ::testing::TestWithParam<ApproachCase> {};

// Never passes the target, gets there, and stops there.
TEST_P(SmoothDampApproach, ReachesTargetWithoutOvershoot) {
    const auto c = GetParam();
    float value = c.start;
    float velocity = c.initialVelocity;
    // The sign lets one assertion serve both directions. Going from 5 to -3 it is -1: a value of
    // -2 gives (1) * -1 = -1 and passes, while -4 gives 1 and fails.
    const float side = c.target > c.start ? 1.0f : -1.0f;
    // 600 frames are ten seconds, twenty times the longest smoothing time in the cases.
    for (int i = 0; i < 600; ++i) {
        value = SmoothDamp(value, c.target, velocity, c.smoothTime, kInf, kFrame);
        ASSERT_LE((value - c.target) * side, 0.0f) << "passed the target at frame " << i;
    }
    EXPECT_NEAR(value, c.target, 1e-3f);
    EXPECT_NEAR(velocity, 0.0f, 1e-2f);
}

// In the third case 500 units a second would cover about 8.3 units in the first frame, with the
// target only 1 away.
INSTANTIATE_TEST_SUITE_P(Cases, SmoothDampApproach,
                         ::testing::Values(ApproachCase{0.0f, 10.0f, 0.0f, 0.3f},
                                           ApproachCase{5.0f, -3.0f, 0.0f, 0.1f},
                                           // A big push toward the target would fly past it.
                                           ApproachCase{0.0f, 1.0f, 500.0f, 0.5f},
                                           // smoothTime 0 is clamped, not a division by zero.
                                           ApproachCase{0.0f, 2.0f, 0.0f, 0.0f},
                                           // A step longer than the smoothing time.
                                           ApproachCase{0.0f, 4.0f, 0.0f, 0.005f}));

TEST(SmoothDamp, OvershootLandsOnTargetAndStops) {
    float velocity = 1000.0f;
    const float value = SmoothDamp(0.0f, 1.0f, velocity, 0.5f, kInf, 0.1f);
    // Exact equality holds because the result is set to the target, not merely brought near it.
    // Leftover velocity would carry the next step past.
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(velocity, 0.0f);
}

TEST(SmoothDamp, HonoursMaxSpeed) {
    const float maxSpeed = 5.0f;
    float value = 0.0f;
    float velocity = 0.0f;
    for (int i = 0; i < 120; ++i) {
        const float next = SmoothDamp(value, 1000.0f, velocity, 0.3f, maxSpeed, kFrame);
        // The small factor leaves room for float rounding in the subtraction and division.
        ASSERT_LE((next - value) / kFrame, maxSpeed * 1.001f) << "frame " << i;
        value = next;
    }
    // Two seconds at (nearly) full speed.
    EXPECT_GT(value, 0.8f * 2.0f * maxSpeed);
}

// A step of zero time must keep the carried velocity as well as the value, so motion can resume
// where it stopped.
TEST(SmoothDamp, ZeroStepChangesNothing) {
    float velocity = 3.0f;
    EXPECT_EQ(SmoothDamp(1.0f, 9.0f, velocity, 0.2f, kInf, 0.0f), 1.0f);
    EXPECT_EQ(velocity, 3.0f);
    glm::vec3 v(1.0f, 2.0f, 3.0f);
    EXPECT_EQ(SmoothDamp(glm::vec3(4.0f), glm::vec3(0.0f), v, 0.2f, kInf, 0.0f), glm::vec3(4.0f));
    EXPECT_EQ(v, glm::vec3(1.0f, 2.0f, 3.0f));
}

TEST(SmoothDamp, VectorReachesTargetAlongPathWithoutOvershoot) {
    const glm::vec3 start(0.0f, 0.0f, 0.0f);
    const glm::vec3 target(3.0f, -4.0f, 12.0f);
    glm::vec3 value = start;
    glm::vec3 velocity(0.0f, 0.0f, 100.0f);  // pushed along +z, toward and past the target
    for (int i = 0; i < 600; ++i) {
        value = SmoothDamp(value, target, velocity, 0.25f, kInf, kFrame);
        // The dot product turns positive once the value crosses the plane through the target at
        // right angles to the straight path. The sideways push bends the route, and this check
        // allows that.
        ASSERT_LE(glm::dot(target - start, value - target), 1e-4f) << "passed the target at frame " << i;
    }
    EXPECT_LT(glm::length(value - target), 1e-3f);
}

TEST(SmoothDamp, VectorMaxSpeedLimitsLengthOfMove) {
    const float maxSpeed = 2.0f;
    glm::vec3 value(0.0f);
    glm::vec3 velocity(0.0f);
    const glm::vec3 target(100.0f, 100.0f, 0.0f);
    for (int i = 0; i < 120; ++i) {
        const glm::vec3 next = SmoothDamp(value, target, velocity, 0.2f, maxSpeed, kFrame);
        // The limit applies to the vector's length: 2 on each axis separately would give about
        // 2.83 and fail.
        ASSERT_LE(glm::length(next - value) / kFrame, maxSpeed * 1.001f) << "frame " << i;
        value = next;
    }
    // Moving straight at the target: both axes alike.
    EXPECT_NEAR(value.x, value.y, 1e-4f);
}

}  // namespace
