// The victory's multiplier gauge: the shipped widget's swing against its own
// bar, the whole multiplier taken at the tap, the pause before OnStop, and a
// swing that neither restarts when shown again nor runs while hidden.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/serial/AssetDatabase.h"
#include "engine/serial/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"
#include "game/GameTypes.h"
#include "game/ui/UIGaugeMultiply.h"
#include "game/ui/UIValueForGaugeMultiply.h"
#include "toolkit/localization/LocalizedText.h"
#include "toolkit/ui/UIIncrementableCounter.h"

namespace {

using engine::Time;
using game::UIGaugeMultiply;
using game::UIValueForGaugeMultiply;

// Drives the shipped gauge widget in a bare scene, one fixed frame of 1/60 s at a time, and checks
// what it pays. Start gives the widget its coins and sets the gauge swinging; ticking the scene
// then moves the cursor. A tap freezes it and, after a pause, raises OnStop, whose values the
// fixture collects in stops. The clock is shared by the whole process, so the fixture resets it on
// both sides of a test.
constexpr float kFrame = 1.0f / 60.0f;

class UiEndGauge : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        engine::Input::Reset();
        game::RegisterAllTypes(engine::TypeRegistry::Instance());
        engine::SceneObject* root = scene.CreateObject("UI");
        root->AddComponent<engine::Canvas>();
        node = scene.Instantiate(*db.LoadTemplate("ui/widgets/GaugeMultiply"), &root->GetTransform());
        widget = node->GetComponent<UIValueForGaugeMultiply>();
        gauge = node->GetComponent<UIGaugeMultiply>();
        // A fatal failure here also skips the test body, so the tests can use both pointers
        // unchecked.
        ASSERT_NE(widget, nullptr);
        ASSERT_NE(gauge, nullptr);
        widget->OnStop.Add([this](UIValueForGaugeMultiply& w) { stops.push_back(w.GetCurrentValue()); });
        Frames(1);
    }
    // Runs even when an ASSERT has left a test early, so a time scale of 0 set by that test does
    // not reach the next one.
    void TearDown() override { Time::Reset(); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Tick(kFrame);
    }
    // Rounded, not truncated: 0.3 s divided by a float 1/60 may land just under 18, and truncation
    // would then lose a frame.
    void Seconds(float s) { Frames(static_cast<int>(std::lround(s / kFrame))); }
    float CursorX() { return gauge->cursor->GetTransform().LocalPosition().x; }
    // The key of the bar segment under the cursor ("gauge_x3").
    std::string SegmentUnderCursor() {
        const float x = gauge->cursor->GetComponent<engine::UiRect>()->ScreenRect().Center().x;
        for (engine::Transform* seg : scene.FindByPath("UI/GaugeMultiply/Bar/Segments")->GetTransform().Children()) {
            const engine::Rect r = seg->Owner().GetComponent<engine::UiRect>()->ScreenRect();
            // Half-open range, so a cursor exactly on the edge between two segments belongs to the
            // right-hand one and to no other.
            if (x >= r.min.x && x < r.max.x)
                return seg->Find("Label")->Owner().GetComponent<toolkit::LocalizedText>()->key;
        }
        return "(none)";
    }
    void Start(std::int64_t coins) {
        widget->Setup(coins);
        widget->StartGauge();
    }

    // Comes before scene so that it is still alive when the scene is destroyed, members being
    // destroyed in reverse order.
    engine::AssetDatabase db{FD_SOURCE_DIR "/assets"};
    engine::Scene scene;
    engine::SceneObject* node = nullptr;
    UIValueForGaugeMultiply* widget = nullptr;
    UIGaugeMultiply* gauge = nullptr;
    std::vector<std::int64_t> stops;
};

TEST_F(UiEndGauge, TheShippedSwingPaysTheSegmentUnderTheCursorAcrossTheBarAndBack) {
    const float rest = CursorX();
    Start(100);
    const float sweep = gauge->moveDuration;
    // Sample one whole swing, there and back, in the middle of each seventh
    // of a sweep: the bar has seven segments.
    std::vector<std::string> seen;
    for (int k = 0; k < 14; ++k) {
        // Sample k falls at (k + 0.5) / 7 of a sweep: k = 0 at 1/14, k = 6 at 13/14, and k = 7 at
        // 15/14, already on the way back. Measuring from startTime keeps frame rounding from
        // adding up over the samples.
        const float at = (k + 0.5f) * sweep / 7.0f;
        while (Time::GameTime() - gauge->startTime < at) Frames(1);
        const std::string under = SegmentUnderCursor();
        EXPECT_EQ(under, "gauge_x" + std::to_string(widget->WholeMultiplier())) << "sample " << k;
        // Equal neighbours are kept once: samples 6 and 7 both fall on the x2 segment at the far
        // end, so fourteen samples leave thirteen entries.
        if (seen.empty() || seen.back() != under) seen.push_back(under);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"gauge_x2", "gauge_x3", "gauge_x4", "gauge_x5", "gauge_x4", "gauge_x3",
                                              "gauge_x2", "gauge_x3", "gauge_x4", "gauge_x5", "gauge_x4", "gauge_x3",
                                              "gauge_x2"}))
        << "two sweeps: across the bar and back";
    // The last sample is at 27/14 of a sweep, 1/14 short of the full return, hence a tolerance
    // rather than equality.
    EXPECT_NEAR(CursorX(), rest, gauge->moveDelta.x / 7.0f) << "back near the start after there and back";
    // The numbers under the gauge follow the swing.
    Frames(1);
    EXPECT_EQ(widget->counter->targetValue, 100 * widget->WholeMultiplier());
    EXPECT_EQ(widget->multiplier->targetValue, widget->WholeMultiplier());
}

struct WholeCase {
    float curveValue;
    int whole;
    friend std::ostream& operator<<(std::ostream& os, const WholeCase& c) {
        return os << "curve " << c.curveValue << " -> x" << c.whole;
    }
};

class UiEndGaugeWhole : public UiEndGauge, public ::testing::WithParamInterface<WholeCase> {};

TEST_P(UiEndGaugeWhole, TheTapCreditsTheWholePartOfTheCurvesValue) {
    // The flat curve gives the same multiplier at any moment, so the timing of the tap cannot
    // change the result.
    gauge->valueMultiplyWithTime = engine::AnimationCurve::Constant(0.0f, 1.0f, GetParam().curveValue);
    Start(150);
    Frames(10);
    widget->ButtonTapped();
    Seconds(0.5f);
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0], 150 * GetParam().whole);
}

INSTANTIATE_TEST_SUITE_P(Values, UiEndGaugeWhole,
                         ::testing::Values(WholeCase{2.9f, 2}, WholeCase{3.0f, 3}, WholeCase{4.999f, 4},
                                           WholeCase{1.0f, 1}));

TEST_F(UiEndGauge, ATapFreezesTheGaugeLocksItsButtonAndRaisesOnStopAfterItsRealTimeDelay) {
    Start(40);
    Seconds(0.3f);
    widget->ButtonTapped();
    const float frozenAt = CursorX();
    const int frozenMult = widget->WholeMultiplier();
    EXPECT_FALSE(gauge->Started);
    EXPECT_FALSE(widget->button->IsInteractable());
    // Real time runs on while the game's clock stands still.
    Time::SetTimeScale(0.0f);
    // 21 frames here, then 6 more below: 0.35 s and 0.45 s after the tap, either side of the 0.4 s
    // delay.
    Seconds(0.35f);
    EXPECT_TRUE(stops.empty()) << "not before delayStayMultiply (0.4 s)";
    Seconds(0.1f);
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0], 40 * frozenMult);
    // With the clock still stopped the cursor would stay put in any case, so game time must run
    // again for the next check to mean anything.
    Time::SetTimeScale(1.0f);
    Seconds(0.5f);
    EXPECT_EQ(CursorX(), frozenAt) << "a stopped gauge stays where it stopped";
    widget->ButtonTapped();
    Seconds(0.5f);
    EXPECT_EQ(stops.size(), 1u) << "one stop per swing";
}

TEST_F(UiEndGauge, ShowingItAgainWhileItSwingsDoesNotRestartTheSwing) {
    Start(10);
    Seconds(0.3f);
    const float startTime = gauge->startTime;
    const float x = CursorX();
    widget->Setup(10);
    widget->StartGauge();
    // No frame has run since the readings, so exact equality shows that the second start left the
    // swing alone.
    EXPECT_EQ(gauge->startTime, startTime);
    EXPECT_EQ(CursorX(), x);
    Frames(1);
    EXPECT_GT(CursorX(), x) << "the sweep goes on";
}

TEST_F(UiEndGauge, ItSwingsOnGameTimeStopsWhenHiddenAndRestartsFromRest) {
    const float rest = CursorX();
    Start(10);
    Time::SetTimeScale(0.0f);
    Seconds(0.5f);
    EXPECT_EQ(CursorX(), rest) << "the game's clock is stopped";
    Time::SetTimeScale(1.0f);
    Seconds(0.3f);
    const float moved = CursorX();
    EXPECT_GT(moved, rest);

    node->SetActive(false);
    EXPECT_FALSE(gauge->Started);
    node->SetActive(true);
    Seconds(0.3f);
    EXPECT_EQ(CursorX(), moved) << "not started again by being shown";
    // No frame runs before the check: starting itself puts the cursor back.
    Start(10);
    EXPECT_EQ(CursorX(), rest) << "a new swing starts from the rest position";
    EXPECT_TRUE(widget->button->IsInteractable());
}

}  // namespace
