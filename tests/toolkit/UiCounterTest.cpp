/*
 * Checks a counter that runs from an old number to a new one and writes it into a text.
 * SetTargetValue starts a wait followed by a timed count, both advanced by scene.Tick, while Init
 * jumps to a value at once. The fixture connects the counter to the text through a wrapper on the
 * same object, and to an animator whose pending triggers reveal the direction of the last change.
 * The last test builds its own localization manager to check how the number is formatted.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/EngineTypes.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorControllerAsset.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Log.h"
#include "engine/serial/AssetDatabase.h"
#include "engine/serial/TypeRegistry.h"
#include "engine/ui/UiText.h"
#include "toolkit/ToolkitTypes.h"
#include "toolkit/localization/LocaleDef.h"
#include "toolkit/localization/LocalesList.h"
#include "toolkit/localization/LocalizationManager.h"
#include "toolkit/localization/TextWrapper.h"
#include "toolkit/ui/UIIncrementableCounter.h"

namespace {

using json = nlohmann::json;
using toolkit::UIIncrementableCounter;

// A counter writing into a text, with an animator on a child that has the
// two triggers, as the designers' popups have.
class UiCounterTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::RegisterEngineTypes(engine::TypeRegistry::Instance());
        toolkit::RegisterToolkitTypes(engine::TypeRegistry::Instance());
        engine::Time::Reset();

        engine::SceneObject* o = scene.CreateObject("Counter");
        uiText = o->AddComponent<engine::UiText>();
        auto* wrapper = o->AddComponent<toolkit::TextWrapper>();
        counter = o->AddComponent<UIIncrementableCounter>();
        counter->text = wrapper;
        // The wait and the count add up to 0.3 s, and the frame lengths in the tests are chosen
        // around these two values.
        counter->delay = 0.2f;
        counter->incDuration = 0.1f;

        // The database hands back a general asset pointer; the cast yields null if the asset was
        // built as another type.
        auto controller = std::dynamic_pointer_cast<engine::AnimatorControllerAsset>(
            db.AddAsset("anim/Counter", {{"type", "AnimatorController"},
                                         {"parameters", json::array({{{"name", "Increment"}, {"type", "trigger"}},
                                                                     {{"name", "Decrement"}, {"type", "trigger"}}})},
                                         {"states", json::array({{{"name", "Idle"}}})}}));
        animator = scene.CreateObject("Bump", &o->GetTransform())->AddComponent<engine::Animator>();
        animator->SetController(controller);
        counter->animator = animator;
    }
    void TearDown() override { engine::Time::Reset(); }

    // Runs frames of `seconds` of real time each.
    void Frames(int n, float seconds = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) scene.Tick(seconds);
    }
    // Reads the number on screen and not the counter's fields. std::stoll throws when the text
    // does not start with a number, so this suits only the plain format.
    std::int64_t Shown() const { return std::stoll(uiText->text); }

    engine::AssetDatabase db;
    engine::Scene scene;
    engine::UiText* uiText = nullptr;
    UIIncrementableCounter* counter = nullptr;
    engine::Animator* animator = nullptr;
};

class UiCounterTimeScaleTest : public UiCounterTest, public ::testing::WithParamInterface<float> {};

// Shows the old value for `delay` of real time, counts for `incDuration`,
// then shows the target, whatever the game's time scale.
TEST_P(UiCounterTimeScaleTest, WaitsThenCountsInRealTime) {
    engine::Time::SetTimeScale(GetParam());
    counter->Init(1000);
    Frames(3);
    counter->SetTargetValue(2000);

    Frames(11);  // 0.183 s
    // 11 frames of 1/60 s are still inside the 0.2 s wait, so the old value stands.
    EXPECT_EQ(Shown(), 1000);

    Frames(1, 0.0667f);  // 0.25 s: half way
    // 0.05 s of the 0.1 s count has passed: 1000 + 0.5 * 1000 = 1500. The small tolerance absorbs
    // rounding in the summed frame times.
    EXPECT_NEAR(static_cast<double>(Shown()), 1500.0, 5.0);

    Frames(1, 0.03f);  // 0.28 s
    EXPECT_GT(Shown(), 1500);
    EXPECT_LT(Shown(), 2000);

    Frames(1, 0.03f);  // 0.31 s
    // Past 0.3 s the target itself is shown, exactly and without overshoot, however far the last
    // frame went beyond the end.
    EXPECT_EQ(Shown(), 2000);
    EXPECT_EQ(counter->CurrentValue(), 2000);

    // Counting down starts from the value shown, after the same delay.
    counter->SetTargetValue(-2000);
    Frames(1, 0.25f);
    // Half way from 2000 to -2000 is 0. The count covers 4000 in 0.1 s, or 40 per millisecond, so
    // the tolerance of 45 allows about one millisecond of error.
    EXPECT_NEAR(static_cast<double>(Shown()), 0.0, 45.0);
    Frames(1, 0.1f);
    EXPECT_EQ(Shown(), -2000);
}

// A running and a frozen game clock must give the same numbers at the same real times.
INSTANTIATE_TEST_SUITE_P(TimeScales, UiCounterTimeScaleTest, ::testing::Values(1.0f, 0.0f));

TEST_F(UiCounterTest, ANewTargetMidCountRestartsFromTheShownValue) {
    // With no wait, a frame of 0.05 s already lands in the middle of the 0.1 s count.
    counter->delay = 0.0f;
    counter->Init(0);
    counter->SetTargetValue(100);
    Frames(1, 0.05f);
    const std::int64_t midway = Shown();
    ASSERT_GT(midway, 0);
    ASSERT_LT(midway, 100);

    counter->SetTargetValue(200);
    // The new count starts from the number on screen at the moment of the change. Starting from 0
    // or from the old target of 100 would make the display jump.
    EXPECT_EQ(counter->lastTargetChangeValue, midway);
    Frames(1, 0.15f);
    EXPECT_EQ(Shown(), 200);
}

TEST_F(UiCounterTest, TriggersFollowTheDirectionOnlyWhileTheAnimatorsObjectIsActive) {
    counter->Init(10);
    EXPECT_FALSE(animator->IsTriggerPending("Increment"));
    EXPECT_FALSE(animator->IsTriggerPending("Decrement"));

    counter->SetTargetValue(20);
    EXPECT_TRUE(animator->IsTriggerPending("Increment"));
    EXPECT_FALSE(animator->IsTriggerPending("Decrement"));

    // No frame has run, so the Increment trigger is still pending here. The change of direction
    // has to clear it, or both animations would be queued.
    counter->SetTargetValue(5);
    EXPECT_FALSE(animator->IsTriggerPending("Increment"));
    EXPECT_TRUE(animator->IsTriggerPending("Decrement"));

    // Cleared by hand so that a trigger set by the next call would be noticed.
    animator->ResetTrigger("Decrement");
    counter->SetTargetValue(5);  // no change: nothing at all
    EXPECT_FALSE(animator->IsTriggerPending("Decrement"));

    // The animator sits on a child object, so switching it off leaves the counter itself active.
    animator->Owner().SetActive(false);
    counter->SetTargetValue(50);
    EXPECT_FALSE(animator->IsTriggerPending("Increment"));
    EXPECT_EQ(counter->targetValue, 50);  // the count itself still goes on
}

TEST_F(UiCounterTest, InitJumpsWithoutCountingAndAnIdleCounterLeavesItsTextAlone) {
    counter->SetTargetValue(40);
    animator->ResetTrigger("Increment");
    // Init arrives while a count to 40 is still waiting, and must cancel it as well as set the
    // value.
    counter->Init(7);
    EXPECT_EQ(Shown(), 7);
    EXPECT_EQ(counter->targetValue, 7);
    EXPECT_FALSE(animator->IsTriggerPending("Increment"));

    // A marker text that any write would replace. The 30 frames last 0.5 s, longer than wait and
    // count together, so a leftover count would show up.
    uiText->text = "untouched";
    Frames(30);
    EXPECT_EQ(uiText->text, "untouched");
}

TEST_F(UiCounterTest, FormatsTheValue) {
    auto locale = std::make_shared<toolkit::LocaleDef>();
    locale->language = engine::Language::English;
    locale->keys.Set("level_n", "LEVEL {0}");
    auto french = std::make_shared<toolkit::LocaleDef>();
    french->language = engine::Language::French;
    french->keys.Set("level_n", "NIVEAU {0}");
    auto list = std::make_shared<toolkit::LocalesList>();
    list->locales = {locale, french};
    engine::SceneObject* o = scene.CreateObject("Localization");
    // Kept inactive while the list and the flag are filled in, so the manager is already
    // configured when it is activated.
    o->SetActive(false);
    auto* manager = o->AddComponent<toolkit::LocalizationManager>();
    manager->localesList = list;
    manager->autoSetLang = false;
    o->SetActive(true);
    manager->SetLanguage(engine::Language::English);

    // With localized set, the format is a key looked up in the current locale; otherwise it is the
    // pattern itself. So level_n becomes LEVEL {0} and then LEVEL 12.
    struct Case {
        const char* format;
        bool localized;
        std::int64_t value;
        const char* shown;
    };
    // An empty format prints the bare number, and doubled braces come out as single ones around
    // plain text.
    const Case cases[] = {
        {"", false, 42, "42"},
        {"", false, 9'000'000'000'000, "9000000000000"},  // 64-bit
        {"", false, -3, "-3"},
        {"x{0}", false, 5, "x5"},
        {"level_n", true, 12, "LEVEL 12"},
        {"{0} {{coins}}", false, 3, "3 {coins}"},
    };
    for (const Case& c : cases) {
        counter->strFormat = c.format;
        counter->localized = c.localized;
        counter->Init(c.value);
        EXPECT_EQ(uiText->text, c.shown) << c.format;
    }

    // A localized counter follows the language.
    counter->strFormat = "level_n";
    counter->localized = true;
    counter->Init(4);
    manager->SetLanguage(engine::Language::French);
    // Neither Init nor a Tick follows the switch: changing the language refreshes the text by
    // itself, with the value 4 kept.
    EXPECT_EQ(uiText->text, "NIVEAU 4");

    // A broken plain format shows as it is, reported once.
    engine::LogCapture logs;
    // The value is argument 0, so {1} refers to nothing and the pattern cannot be filled in.
    counter->strFormat = "x{1}";
    counter->localized = false;
    counter->Init(1);
    counter->Init(2);
    EXPECT_EQ(uiText->text, "x{1}");
    // Init ran twice with the same broken pattern, yet there is one warning, so a counter that
    // updates often does not flood the log.
    EXPECT_EQ(logs.Count(engine::LogLevel::Warning), 1u);
}

}  // namespace
