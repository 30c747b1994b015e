/*
 * Exercises the small UI widgets one at a time in a live scene: touch areas, a hold button, a
 * toggle picture, a gauge, coin flights and world alignment. The fixture supplies an event system
 * and a canvas, and Frame opens an input frame, feeds any touch and ticks the scene, so the
 * widgets get input and time as they would in play. Many tests build a node inactive, set its
 * fields and only then activate it, because the widgets read their settings when they are created
 * or enabled. Expected values are worked out from frame counts at 60 per second.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/EngineTypes.h"
#include "engine/input/Input.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/serial/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiRect.h"
#include "toolkit/pool/PooledObject.h"
#include "toolkit/pool/PoolsManager.h"
#include "toolkit/ToolkitTypes.h"
#include "toolkit/ui/UIAlignToWorldPosition.h"
#include "toolkit/ui/UIAlignToWorldTarget.h"
#include "toolkit/ui/UIHoldButton.h"
#include "toolkit/ui/UIIncrementableGauge.h"
#include "toolkit/ui/UIInputBlocker.h"
#include "toolkit/ui/UIMoveToTarget.h"
#include "toolkit/ui/UINonDrawingGraphic.h"
#include "toolkit/ui/UIToggleOffGraphic.h"
#include "toolkit/ui/UITouchable.h"
#include "toolkit/util/UIUtils.h"

namespace {

using engine::Input;
using engine::SceneObject;
using engine::Time;
using engine::TouchPhase;

// At this step 60 frames make one second, which is how the durations below are turned into frame
// counts.
constexpr float kFrame = 1.0f / 60.0f;

// A 1080 x 1920 screen (one pixel per canvas unit) with an event system.
class UiWidgetTest : public ::testing::Test {
protected:
    // No screen size is set here, so the tests use the one that Input::Reset leaves; the touches
    // at (540, 960) count on that point being the middle.
    void SetUp() override {
        Time::Reset();
        Input::Reset();
        engine::RegisterEngineTypes(engine::TypeRegistry::Instance());
        toolkit::RegisterToolkitTypes(engine::TypeRegistry::Instance());
        scene.CreateObject("EventSystem")->AddComponent<engine::EventSystem>();
        canvas = scene.CreateObject("Canvas")->AddComponent<engine::Canvas>();
    }
    void TearDown() override {
        Input::Reset();
        Time::Reset();
    }

    // A rectangle centred on the canvas's anchor point plus `at`.
    SceneObject* Rect(const std::string& name, glm::vec2 at, float size = 200.0f, SceneObject* parent = nullptr) {
        // Without a parent the node goes directly under the canvas, where an offset of {0, 0} puts
        // it at pixel (540, 960).
        SceneObject* o = scene.CreateObject(name, parent ? &parent->GetTransform() : &canvas->GetTransform());
        auto* r = o->AddComponent<engine::UiRect>();
        r->sizeDelta = glm::vec2(size);
        r->SetAnchoredPosition(at);
        return o;
    }
    // The feed runs after BeginFrame and before Tick, so the touch belongs to the frame being
    // ticked. An empty function is skipped.
    void Frame(const std::function<void()>& feed = {}) {
        Input::BeginFrame();
        if (feed) feed();
        scene.Tick(kFrame);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }

    engine::Scene scene;
    engine::Canvas* canvas = nullptr;
};

// ---------------------------------------------------------------- touch areas

TEST_F(UiWidgetTest, InvisibleAreasAreHitLikeAnyGraphic) {
    // The widths decide the second point: 400 reaches 200 from the centre and 300 reaches 150, so
    // 180 to the right is inside Touchable and outside Blocker.
    Rect("Touchable", {0, 0}, 400)->AddComponent<toolkit::UITouchable>();
    SceneObject* blocker = Rect("Blocker", {0, 0}, 300);
    blocker->AddComponent<toolkit::UINonDrawingGraphic>();
    blocker->AddComponent<toolkit::UIInputBlocker>();
    // Created last and so in front of the others, yet missing from the hits because it is no
    // raycast target.
    Rect("NoTarget", {0, 0}, 300)->AddComponent<toolkit::UINonDrawingGraphic>()->raycastTarget = false;

    std::vector<std::string> names;
    // Hits come front first, so the later created Blocker precedes Touchable.
    for (const auto& hit : engine::EventSystem::RaycastAll({540, 960})) names.push_back(hit.graphic->Owner().Name());
    EXPECT_EQ(names, (std::vector<std::string>{"Blocker", "Touchable"}));
    EXPECT_TRUE(toolkit::UIUtils::IsInputBlocked({540, 960}));
    EXPECT_FALSE(toolkit::UIUtils::IsInputBlocked({540 + 180, 960})) << "only the touchable there, no blocker";
    EXPECT_TRUE(engine::EventSystem::IsPointerOverUi({540 + 180, 960}));
}

// ---------------------------------------------------------------- hold button

TEST_F(UiWidgetTest, HoldButtonRaisesOnlyWhenHeldPastItsDuration) {
    struct Case {
        int heldFrames;
        int expected;
    };
    // With a duration of 1 s, 30 frames are 0.5 s and raise nothing, while 150 frames are 2.5 s
    // and raise the event once, not once per second held.
    for (const Case c : {Case{30, 0}, Case{150, 1}}) {
        SCOPED_TRACE(c.heldFrames);
        SceneObject* o = Rect("Hold" + std::to_string(c.heldFrames), {0, 0}, 300);
        // Gives the button a graphic for the touch to hit; the hold button is added to the same
        // node.
        o->AddComponent<toolkit::UITouchable>();
        auto* hold = o->AddComponent<toolkit::UIHoldButton>();
        hold->holdDuration = 1.0f;
        int holds = 0;
        hold->onHold.AddListener([&] { ++holds; });

        Frame([] { Input::FeedTouch(0, {540, 960}, TouchPhase::Began); });
        // The timer is zero or more while the finger is down and -1 when nothing is being held.
        EXPECT_GE(hold->holdTime, 0.0f);
        Frames(c.heldFrames);
        Frame([] { Input::FeedTouch(0, {540, 960}, TouchPhase::Ended); });
        EXPECT_EQ(hold->holdTime, -1.0f);
        // 1.5 s after the release is longer than the hold duration, so a timer still running would
        // raise a late hold here.
        Frames(90);
        EXPECT_EQ(holds, c.expected);
        // The listener refers to this round's counter, so the button goes before the counter does.
        // The extra frame passes before the next case puts its own button on the same spot.
        scene.Destroy(o);
        Frame();
    }
}

// ---------------------------------------------------------------- toggle picture

TEST_F(UiWidgetTest, OffPictureFollowsQuietAndTappedChanges) {
    SceneObject* o = Rect("Switch", {0, 0});
    // Kept inactive until the toggle, its picture and the listener are connected, so that
    // activation alone has to bring the picture in line with isOn.
    o->SetActive(false);
    auto* toggle = o->AddComponent<engine::Toggle>();
    toggle->isOn = true;
    SceneObject* off = Rect("Off", {0, 0}, 100, o);
    auto* offPicture = off->AddComponent<engine::Image>();
    o->AddComponent<toolkit::UIToggleOffGraphic>()->offGraphic = offPicture;
    int saved = 0;
    toggle->onValueChanged.Add([&](bool) { ++saved; });
    o->SetActive(true);
    EXPECT_FALSE(off->ActiveSelf());

    // SetIsOn changes the state without raising onValueChanged, so the picture has to follow by
    // another way than that event.
    toggle->SetIsOn(false);  // a screen showing a saved setting
    EXPECT_TRUE(off->ActiveSelf());
    EXPECT_EQ(saved, 0);
    toggle->Click();
    EXPECT_FALSE(off->ActiveSelf());
    EXPECT_EQ(saved, 1);
}

// ---------------------------------------------------------------- gauge

class GaugeTest : public UiWidgetTest {
protected:
    void SetUp() override {
        UiWidgetTest::SetUp();
        SceneObject* bar = Rect("Bar", {0, 0}, 400);
        SceneObject* fill = Rect("Fill", {0, 0}, 0, bar);
        fillRect = fill->GetComponent<engine::UiRect>();
        // Anchors in opposite corners with a size of 0 make the fill span its parent, so moving
        // anchorMax.x alone sets its width.
        fillRect->SetAnchors({0, 0}, {1, 1});
        image = fill->AddComponent<engine::Image>();
        image->type = engine::ImageType::Filled;
        gauge = bar->AddComponent<toolkit::UIIncrementableGauge>();
        gauge->gaugeRect = fillRect;
        gauge->gaugeImage = image;
        gauge->x = true;
        // A full gauge fills only 0.8 of the image: a value of 0.5 gives a fillAmount of 0.4.
        gauge->imageMaxFillRatio = 0.8f;
    }
    engine::UiRect* fillRect = nullptr;
    engine::Image* image = nullptr;
    toolkit::UIIncrementableGauge* gauge = nullptr;
};

TEST_F(GaugeTest, SmoothLevelUpFillsRestartsAndRisesToTheTarget) {
    gauge->smoothLevelUp = true;
    // Starts half full on level 2 and aims for 0.3 on level 3, so the bar has to fill up, start
    // again from empty and then climb.
    gauge->QuickResetToLevel(2, 0.5f, false);
    gauge->SetTargetValue(0.3f, 3);

    std::vector<std::pair<int, float>> seen;
    for (int i = 0; i < 90; ++i) {
        Frame();
        seen.emplace_back(gauge->currentLevel, gauge->CurrentValue());
        EXPECT_FLOAT_EQ(image->fillAmount, std::clamp(gauge->CurrentValue(), 0.0f, 1.0f) * 0.8f);
        EXPECT_FLOAT_EQ(fillRect->anchorMax.x, std::clamp(gauge->CurrentValue(), 0.0f, 1.0f));
        EXPECT_FLOAT_EQ(fillRect->anchorMax.y, 1.0f) << "only the x axis follows";
    }
    // Finds the first frame on level 3, which splits the record into the filling part before it
    // and the climb after it.
    size_t up = 0;
    while (up < seen.size() && seen[up].first == 2) ++up;
    ASSERT_LT(up, seen.size()) << "never reached level 3";
    ASSERT_GT(up, 20u) << "filled at once instead of at levelincSpeed";
    for (size_t i = 1; i < up; ++i) EXPECT_GT(seen[i].second, seen[i - 1].second);
    EXPECT_GT(seen[up - 1].second, 0.95f);
    EXPECT_EQ(seen[up], (std::pair<int, float>{3, 0.0f})) << "the new level starts empty";
    // Equal neighbours are allowed here, unlike before the level-up, because the value rests once
    // it reaches 0.3.
    for (size_t i = up + 1; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].first, 3);
        EXPECT_GE(seen[i].second, seen[i - 1].second);
    }
    EXPECT_FLOAT_EQ(seen.back().second, 0.3f);
}

TEST_F(GaugeTest, LevelsDownAtOnceWithoutSmoothing) {
    gauge->QuickResetToLevel(3, 0.2f, true);
    // Two levels down take two frames, 3 to 2 and then 2 to 1, while the value is already at 0.7
    // after the first.
    gauge->SetTargetValue(0.7f, 1);
    Frame();
    EXPECT_EQ(gauge->currentLevel, 2);
    EXPECT_FLOAT_EQ(gauge->CurrentValue(), 0.7f);
    Frame();
    EXPECT_EQ(gauge->currentLevel, 1);
    // More frames show that the level stops at its target instead of counting on down.
    Frames(5);
    EXPECT_EQ(gauge->currentLevel, 1);
    EXPECT_FLOAT_EQ(gauge->CurrentValue(), 0.7f);
}

TEST_F(GaugeTest, QuickResetJumpsAndSurvivesTheFirstActivation) {
    SceneObject* o = Rect("Hidden", {0, 0});
    o->SetActive(false);
    auto* late = o->AddComponent<toolkit::UIIncrementableGauge>();
    late->QuickResetToLevel(4, 0.6f, false);  // set up by its screen before it was ever shown
    o->SetActive(true);
    Frames(3);
    EXPECT_EQ(late->currentLevel, 4);
    EXPECT_EQ(late->targetLevel, 4);
    EXPECT_FLOAT_EQ(late->CurrentValue(), 0.6f);

    gauge->SetTargetValue(0.9f, 0);
    // Leaves the gauge on its way to 0.9, so the reset has to replace the target as well as the
    // value, or later frames would move it again.
    Frames(2);
    gauge->QuickResetToLevel(0, 0.25f, false);
    EXPECT_FLOAT_EQ(gauge->CurrentValue(), 0.25f);
    // Checked before any further frame: the reset writes to the image itself, 0.25 * 0.8 = 0.2.
    EXPECT_FLOAT_EQ(image->fillAmount, 0.2f);
    Frames(3);
    EXPECT_FLOAT_EQ(gauge->CurrentValue(), 0.25f) << "the reset target holds it there";
}

// ---------------------------------------------------------------- flights

TEST_F(UiWidgetTest, FlightFollowsItsCurvesAndLandsOnTheTarget) {
    SceneObject* goal = Rect("Goal", {400, -300}, 50);
    SceneObject* coinObject = Rect("Coin", {100, 200}, 50);
    // Activation starts the flight, so the target, the duration and the curves have to be set
    // before it.
    coinObject->SetActive(false);
    auto* coin = coinObject->AddComponent<toolkit::UIMoveToTarget>();
    coin->target = &goal->GetTransform();
    coin->animDuration = 0.5f;
    // Each curve turns progress from 0 to 1 into the share of the way covered on its axis: x runs
    // 300 from 100 to 400, y runs -500 from 200 to -300.
    coin->xCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    coin->yCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    int done = 0;
    coin->onMoveDone.AddListener([&] { ++done; });
    coinObject->SetActive(true);
    coin->StartMove();  // already in the air: starts nothing
    auto* rect = coinObject->GetComponent<engine::UiRect>();

    // Repeats the flight's countdown beside it. After 10 frames about 0.333 s remain, so t is 1/3
    // and the linear x stands at 200.
    float remaining = 0.5f;
    for (int i = 0; i < 10; ++i) {
        Frame();
        remaining -= kFrame;
        const float t = 1.0f - remaining / 0.5f;
        const glm::vec2 p = rect->AnchoredPosition();
        EXPECT_NEAR(p.x, 100 + coin->xCurve.Evaluate(t) * 300, 1e-3f) << i;
        EXPECT_NEAR(p.y, 200 + coin->yCurve.Evaluate(t) * -500, 1e-3f) << i;
    }
    EXPECT_TRUE(coin->IsMoving());
    // 40 frames in all are about 0.67 s, past the 0.5 s flight, so a second landing would also
    // have been counted.
    Frames(30);
    EXPECT_NEAR(rect->AnchoredPosition().x, 400.0f, 1e-3f);
    EXPECT_NEAR(rect->AnchoredPosition().y, -300.0f, 1e-3f);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(coin->IsMoving());
    EXPECT_TRUE(coinObject->ActiveSelf()) << "stays without destroyOnEnd";
}

// The coin stream's pattern: a pooled coin is handed out inactive, placed,
// activated (a flight starts) and told StartMove right after (and autoStart
// asks again before its first frame): it must arrive and be given back once.
TEST_F(UiWidgetTest, PooledCoinFliesOnceAndIsReleasedOncePerHandOut) {
    SceneObject* pools = scene.CreateObject("Pools");
    // The manager is added while its node is off, so poolsContainer is already set when its
    // creation runs.
    pools->SetActive(false);
    SceneObject* free = scene.CreateObject("Free", &pools->GetTransform());
    pools->AddComponent<toolkit::PoolsManager>()->poolsContainer = &free->GetTransform();
    pools->SetActive(true);

    // The template lives in a scene of its own that is not ticked here, so it does not fly itself.
    engine::Scene store(false);
    SceneObject* prefab = store.CreateObject("Coin");
    prefab->AddComponent<engine::UiRect>()->sizeDelta = glm::vec2(50);
    prefab->AddComponent<toolkit::PooledObject>();
    auto* prefabMove = prefab->AddComponent<toolkit::UIMoveToTarget>();
    prefabMove->animDuration = 0.25f;
    // For a coin with a PooledObject, ending the flight means going back to the pool, as the
    // checks after the flight show.
    prefabMove->destroyOnEnd = true;
    SceneObject* goal = Rect("Goal", {-300, 600}, 50);
    SceneObject* cont = Rect("Coins", {0, 0}, 1000);

    for (int handOut = 0; handOut < 2; ++handOut) {
        SCOPED_TRACE(handOut);
        engine::LogCapture log;
        auto* coin = toolkit::PoolsManager::InstantiatePrefab(*prefabMove, &cont->GetTransform(), glm::vec3(0.0f),
                                                             glm::quat(1, 0, 0, 0), false);
        ASSERT_NE(coin, nullptr);
        // Bending the curve on the copy must not reach the template, so each coin needs curve keys
        // of its own.
        coin->xCurve.Keys().back().inTangent = 3.0f;  // this coin's own bend
        EXPECT_EQ(prefabMove->xCurve.Keys().back().inTangent, 1.0f) << "the template's curve is untouched";
        coin->target = &goal->GetTransform();
        // Two ways of hearing the landing are counted apart: the lasting onMoveDone listener and
        // the callback given to StartMove, which has to be called although the flight had already
        // begun.
        int arrivals = 0, thisFlight = 0;
        const engine::ListenerId id = coin->onMoveDone.AddListener([&] { ++arrivals; });
        coin->Owner().SetActive(true);
        coin->StartMove([&] { ++thisFlight; });
        // 40 frames are well over the 0.25 s flight, leaving time for a second release to appear
        // as a warning.
        Frames(40);

        EXPECT_EQ(arrivals, 1);
        EXPECT_EQ(thisFlight, 1);
        auto* pooled = coin->Owner().GetComponent<toolkit::PooledObject>();
        EXPECT_FALSE(pooled->Used());
        EXPECT_FALSE(coin->Owner().ActiveSelf());
        EXPECT_EQ(coin->GetTransform().Parent(), &free->GetTransform());
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u) << "released twice";
        // The listener refers to counters of this round, and the same coin is handed out again in
        // the next, so it must be removed before they go out of scope.
        coin->onMoveDone.RemoveListener(id);
    }
    EXPECT_EQ(free->GetTransform().Children().size(), 1u) << "the second hand-out reused the first coin";
}

// ---------------------------------------------------------------- alignment

TEST_F(UiWidgetTest, AlignWidgetsPlaceTheirNodeOverTheWorldPoint) {
    // The align calls are given no camera, so one has to be present in the scene for them to find.
    auto* camera = scene.CreateObject("Main Camera")->AddComponent<engine::Camera>();
    (void)camera;
    SceneObject* thing = scene.CreateObject("Thing");
    thing->GetTransform().SetPosition({1.0f, 2.0f, 10.0f});

    // Placed directly through UIUtils, this node provides the expected position; all three share
    // the same parent, anchors and size, so their local positions can be compared.
    SceneObject* reference = Rect("Reference", {0, 0}, 10);
    SceneObject* byTarget = Rect("ByTarget", {0, 0}, 10);
    byTarget->SetActive(false);
    auto* follow = byTarget->AddComponent<toolkit::UIAlignToWorldTarget>();
    follow->keepAligned = true;
    SceneObject* byPosition = Rect("ByPosition", {0, 0}, 10);
    byPosition->SetActive(false);
    byPosition->AddComponent<toolkit::UIAlignToWorldPosition>()->targetPosition = {1.0f, 2.0f, 10.0f};

    byTarget->SetActive(true);
    byPosition->SetActive(true);
    Frame();
    EXPECT_EQ(byTarget->GetTransform().LocalPosition(), glm::vec3(0.0f)) << "no target: left alone";
    // AlignNow also reports the missing target by returning false.
    EXPECT_FALSE(follow->AlignNow());

    follow->target = &thing->GetTransform();
    ASSERT_TRUE(toolkit::UIUtils::AlignToWorldObject(thing->GetTransform(), reference->GetTransform()));
    Frame();
    EXPECT_NE(reference->GetTransform().LocalPosition(), glm::vec3(0.0f));
    EXPECT_EQ(byTarget->GetTransform().LocalPosition(), reference->GetTransform().LocalPosition());
    EXPECT_EQ(byPosition->GetTransform().LocalPosition(), reference->GetTransform().LocalPosition());

    // Moving the object tells the two widgets apart: the one with keepAligned follows it, the
    // other keeps the place from its single alignment.
    thing->GetTransform().SetPosition({-2.0f, 0.0f, 10.0f});
    toolkit::UIUtils::AlignToWorldObject(thing->GetTransform(), reference->GetTransform());
    Frame();
    EXPECT_EQ(byTarget->GetTransform().LocalPosition(), reference->GetTransform().LocalPosition()) << "kept aligned";
    EXPECT_NE(byPosition->GetTransform().LocalPosition(), reference->GetTransform().LocalPosition())
        << "aligned once only";
}

}  // namespace
