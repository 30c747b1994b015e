/*
 * Follows a type's shared instance through creation, a duplicate, destruction and the end of its
 * scene. The instance is static and carries over between tests, so the first check for null holds
 * only if earlier scenes have let go of theirs.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Log.h"
#include "toolkit/util/UniqueInstance.h"

namespace {

using engine::LogCapture;
using engine::LogLevel;

// Passing itself as the template argument gives this type its own Instance(); the counter shows
// how often set-up ran.
class Service : public toolkit::UniqueInstance<Service> {
public:
    int awakened = 0;

protected:
    void AwakeInstance() override { ++awakened; }
};

TEST(UtilUniqueInstance, FirstInstanceRegistersAndLaterOnesOnlyWarn) {
    engine::Time::Reset();
    engine::Scene scene;
    EXPECT_EQ(Service::Instance(), nullptr);
    auto* first = scene.CreateObject("First")->AddComponent<Service>();
    EXPECT_EQ(Service::Instance(), first);

    LogCapture logs;
    auto* second = scene.CreateObject("Second")->AddComponent<Service>();
    EXPECT_TRUE(logs.Contains(LogLevel::Warning, "There is more than one instance of type Service"));
    EXPECT_EQ(Service::Instance(), first);
    EXPECT_EQ(first->awakened, 1);
    EXPECT_EQ(second->awakened, 1);  // set-up runs for every instance

    // Once the registered one is gone, the next one created takes over; the
    // unregistered survivor does not.
    scene.Destroy(&first->Owner());
    // The tick lets the destruction finish before Instance() is read.
    scene.Tick(1.0f / 60);
    EXPECT_EQ(Service::Instance(), nullptr);
    // Drops the warning about Second, so the count below covers only the creation of Third.
    logs.Clear();
    auto* third = scene.CreateObject("Third")->AddComponent<Service>();
    EXPECT_EQ(Service::Instance(), third);
    EXPECT_EQ(logs.Count(LogLevel::Warning), 0u);
}

TEST(UtilUniqueInstance, InstanceOfAFinishedSceneReadsAbsent) {
    {
        engine::Scene scene;
        scene.CreateObject("Only")->AddComponent<Service>();
        ASSERT_NE(Service::Instance(), nullptr);
    }
    EXPECT_EQ(Service::Instance(), nullptr);
}

}  // namespace
