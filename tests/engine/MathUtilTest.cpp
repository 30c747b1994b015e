/*
 * Checks the MathUtil helpers against hand-worked values: scalar ranges and angles first, then
 * vector steps, then quaternions. Angles are in degrees throughout. Rotations are compared by the
 * angle between them or by what they do to an axis vector, because q and -q describe the same
 * rotation and would fail a plain component compare.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/math/MathUtil.h"

namespace {

namespace M = engine::MathUtil;

// Compares axis by axis, so a failure names the component that is off instead of only a distance.
void ExpectVecNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

struct ScalarCase {
    const char* what;
    float actual;
    float expected;
};

TEST(MathUtil, ScalarHelpers) {
    // The helpers run while this table is built; the loop below only compares. Two rows traced:
    // Repeat(-0.5, 2) adds one length and gives 1.5, and PingPong(3.5, 2) is on its way back, so 2
    // * 2 - 3.5 = 0.5.
    const ScalarCase cases[] = {
        {"Lerp clamps t", M::Lerp(2.0f, 4.0f, 1.5f), 4.0f},
        {"LerpUnclamped extrapolates", M::LerpUnclamped(2.0f, 4.0f, 1.5f), 5.0f},
        {"InverseLerp inside", M::InverseLerp(10.0f, 20.0f, 12.5f), 0.25f},
        {"InverseLerp clamps", M::InverseLerp(10.0f, 20.0f, 30.0f), 1.0f},
        {"InverseLerp reversed range", M::InverseLerp(20.0f, 10.0f, 12.5f), 0.75f},
        {"InverseLerp a == b", M::InverseLerp(3.0f, 3.0f, 3.0f), 0.0f},
        {"Repeat negative", M::Repeat(-0.5f, 2.0f), 1.5f},
        {"PingPong rising", M::PingPong(0.5f, 2.0f), 0.5f},
        {"PingPong falling", M::PingPong(3.5f, 2.0f), 0.5f},
        {"PingPong at turn", M::PingPong(2.0f, 2.0f), 2.0f},
        {"PingPong zero length", M::PingPong(1.0f, 0.0f), 0.0f},
        {"Clamp01", M::Clamp01(-2.0f), 0.0f},
        {"MoveTowards short of target", M::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f},
        {"MoveTowards downward", M::MoveTowards(0.0f, -10.0f, 3.0f), -3.0f},
        {"MoveTowards reaches target", M::MoveTowards(9.0f, 10.0f, 3.0f), 10.0f},
        {"DeltaAngle across 0", M::DeltaAngle(350.0f, 10.0f), 20.0f},
        {"DeltaAngle backwards across 0", M::DeltaAngle(10.0f, 350.0f), -20.0f},
        {"DeltaAngle several turns", M::DeltaAngle(0.0f, 725.0f), 5.0f},
        {"DeltaAngle half turn", M::DeltaAngle(0.0f, 180.0f), 180.0f},
    };
    for (const auto& c : cases) EXPECT_NEAR(c.actual, c.expected, 1e-5f) << c.what;
}

TEST(MathUtil, Approximately) {
    EXPECT_TRUE(M::Approximately(0.1f + 0.2f, 0.3f));
    // The tolerance has to grow with the operands: a gap of about 0.05 passes at 100000, while
    // 0.001 is already too much at 1 and 0.0001 too much beside 0.
    EXPECT_TRUE(M::Approximately(100000.0f, 100000.05f));
    EXPECT_FALSE(M::Approximately(1.0f, 1.001f));
    EXPECT_FALSE(M::Approximately(0.0f, 1e-4f));
}

TEST(MathUtil, VectorMoveTowardsKeepsDirection) {
    // The target is 5 away (3-4-5 triangle), so a step of 2.5 covers half of each component. The
    // step of 9 below is longer than the distance and must land on the target, not beyond it.
    ExpectVecNear(M::MoveTowards(glm::vec3(0.0f), glm::vec3(3.0f, 4.0f, 0.0f), 2.5f), glm::vec3(1.5f, 2.0f, 0.0f));
    ExpectVecNear(M::MoveTowards(glm::vec3(0.0f), glm::vec3(3.0f, 4.0f, 0.0f), 9.0f), glm::vec3(3.0f, 4.0f, 0.0f));
}

// The world convention every gameplay rotation relies on.
TEST(MathUtil, EulerConvention) {
    const glm::vec3 forward(0.0f, 0.0f, 1.0f);
    ExpectVecNear(M::Euler(0.0f, 90.0f, 0.0f) * forward, glm::vec3(1.0f, 0.0f, 0.0f));   // yaw turns right
    ExpectVecNear(M::Euler(90.0f, 0.0f, 0.0f) * forward, glm::vec3(0.0f, -1.0f, 0.0f));  // pitch looks down
    // Forward lies on the roll axis and would not move, so roll is checked on the X axis instead.
    ExpectVecNear(M::Euler(0.0f, 0.0f, 90.0f) * glm::vec3(1.0f, 0.0f, 0.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    // Roll, then pitch, then yaw about world axes.
    const glm::quat q = M::Euler(30.0f, 60.0f, 45.0f);
    // The rightmost factor acts on a vector first, so this product reads roll, pitch, yaw from
    // right to left.
    const glm::quat composed = M::Euler(0.0f, 60.0f, 0.0f) * M::Euler(30.0f, 0.0f, 0.0f) * M::Euler(0.0f, 0.0f, 45.0f);
    EXPECT_NEAR(M::Angle(q, composed), 0.0f, 1e-2f);
}

TEST(MathUtil, EulerRoundTrip) {
    const glm::vec3 cases[] = {
        {0.0f, 0.0f, 0.0f}, {10.0f, 20.0f, 30.0f}, {-45.0f, 170.0f, -120.0f}, {89.0f, -90.0f, 5.0f}, {0.0f, 180.0f, 0.0f},
    };
    for (const auto& degrees : cases) {
        const glm::vec3 back = M::ToEuler(M::Euler(degrees));
        // Same rotation, and for these non-degenerate angles the same numbers
        // (180 and -180 are one yaw).
        EXPECT_NEAR(M::Angle(M::Euler(back), M::Euler(degrees)), 0.0f, 1e-2f);
        // Pitch stays between -45 and 89 in these cases and can be compared directly; yaw and roll
        // may come back a full turn apart and go through DeltaAngle.
        EXPECT_NEAR(back.x, degrees.x, 1e-2f);
        EXPECT_NEAR(M::DeltaAngle(back.y, degrees.y), 0.0f, 1e-2f);
        EXPECT_NEAR(M::DeltaAngle(back.z, degrees.z), 0.0f, 1e-2f);
    }
    // Straight down: the roll folds into the yaw, the rotation is unchanged.
    const glm::quat down = M::Euler(90.0f, 30.0f, 10.0f);
    // At pitch 90 yaw and roll turn about the same vertical axis, so only their combination
    // survives: yaw 30 with roll 10 is the same rotation as yaw 20 with roll 0. ToEuler must
    // choose the form with zero roll.
    const glm::vec3 back = M::ToEuler(down);
    EXPECT_NEAR(back.z, 0.0f, 1e-3f);
    EXPECT_NEAR(M::Angle(M::Euler(back), down), 0.0f, 0.1f);
}

TEST(MathUtil, LookRotation) {
    // Includes a vector that is not unit length, a half turn, and straight up, where world up is
    // parallel to forward and cannot settle the roll.
    const glm::vec3 forwards[] = {{1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -2.0f}, {1.0f, 1.0f, 1.0f}, {0.0f, 1.0f, 0.0f}};
    for (const auto& f : forwards) {
        const glm::quat q = M::LookRotation(f);
        ExpectVecNear(q * glm::vec3(0.0f, 0.0f, 1.0f), glm::normalize(f));
        // Up stays on the side of world up (or is at least a unit vector when forward is up).
        const glm::vec3 up = q * glm::vec3(0.0f, 1.0f, 0.0f);
        EXPECT_NEAR(glm::length(up), 1.0f, 1e-5f);
        // Up is perpendicular to forward, so for the vertical case its y is 0 and the sign check
        // has to be left out.
        if (std::fabs(f.y) < glm::length(f)) {
            EXPECT_GT(up.y, 0.0f);
        }
    }
    // Same yaw as Euler for a flat heading.
    EXPECT_NEAR(M::Angle(M::LookRotation(glm::vec3(1.0f, 0.0f, 0.0f)), M::Euler(0.0f, 90.0f, 0.0f)), 0.0f, 1e-2f);
    // A zero vector has no direction; the answer is exactly the identity (w first), not NaN.
    const glm::quat none = M::LookRotation(glm::vec3(0.0f));
    EXPECT_EQ(none, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

TEST(MathUtil, RotateTowards) {
    const glm::quat from = M::Euler(0.0f, 0.0f, 0.0f);
    const glm::quat to = M::Euler(0.0f, 90.0f, 0.0f);
    const glm::quat step = M::RotateTowards(from, to, 30.0f);
    EXPECT_NEAR(M::Angle(from, step), 30.0f, 1e-2f);
    EXPECT_NEAR(M::Angle(step, to), 60.0f, 1e-2f);
    // The limit of 200 exceeds the 90 between the two, so the target itself comes back, exact
    // enough for EXPECT_EQ.
    EXPECT_EQ(M::RotateTowards(from, to, 200.0f), to);
    // -to is the same rotation: still the short way.
    const glm::quat shortWay = M::RotateTowards(from, -to, 30.0f);
    EXPECT_NEAR(M::Angle(from, shortWay), 30.0f, 1e-2f);
    // Going the long way round would also pass the 30 degree check above, but would end at yaw
    // -30, which is 120 from the target rather than 60.
    EXPECT_NEAR(M::Angle(shortWay, to), 60.0f, 1e-2f);
}

}  // namespace
