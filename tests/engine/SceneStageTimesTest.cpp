// The frame's time per stage, for tools that show it: each stage's own work
// lands in its own figure, and without a sink nothing is measured.
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace {

using namespace std::chrono_literals;

// Sleeps a known time in each stage it takes part in.
class Sleeper : public engine::Component {
protected:
    void OnFixedStep() override { std::this_thread::sleep_for(2ms); }
    void OnUpdate() override { std::this_thread::sleep_for(4ms); }
    void OnLateUpdate() override { std::this_thread::sleep_for(8ms); }
};

TEST(SceneStageTimesTest, EachStageGetsItsOwnTimeAndNoSinkMeansNoMeasuring) {
    engine::Time::Reset();
    engine::Scene scene;
    scene.CreateObject("Sleeper")->AddComponent<Sleeper>();
    engine::FrameStageTimes times;
    scene.SetStageTimes(&times);
    scene.Tick(1.0f / 60.0f);  // one fixed step
    // Sleeps last at least what they ask; a stage counted in another's
    // figure leaves its own short.
    EXPECT_GE(times.fixedSteps, 0.002);
    EXPECT_GE(times.update, 0.004);
    EXPECT_GE(times.lateUpdate, 0.008);
    EXPECT_GE(times.routines, 0.0);
    EXPECT_GE(times.endOfFrame, 0.0);

    scene.SetStageTimes(nullptr);
    times = {-1, -1, -1, -1, -1};
    scene.Tick(1.0f / 60.0f);
    EXPECT_EQ(times.fixedSteps, -1);
    EXPECT_EQ(times.update, -1);
    EXPECT_EQ(times.lateUpdate, -1);
    EXPECT_EQ(times.endOfFrame, -1);
}

}  // namespace
