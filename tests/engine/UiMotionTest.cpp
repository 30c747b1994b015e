/*
 * Checks interface motions by running the shipped state graphs and clips frame by frame on real
 * elements. An animator moves through its states, a UiMotion turns the current state into scale,
 * alpha and offset, and the tests read these from the transform, the canvas group and the
 * rectangle. Elements are built from JSON under one canvas, and time advances only through Frames,
 * at 1/60 s a step. Two further tests look at the data alone: whether clips fit their state
 * graphs, and which field a refused clip names.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorControllerAsset.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/EngineTypes.h"
#include "engine/serial/AssetDatabase.h"
#include "engine/serial/LoadError.h"
#include "engine/serial/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiMotion.h"
#include "engine/ui/UiMotionClips.h"
#include "engine/ui/UiRect.h"

namespace {

using engine::Animator;
using engine::CanvasGroup;
using engine::SceneObject;
using engine::Time;
using engine::UiMotion;
using engine::UiRect;
using nlohmann::json;

constexpr float kFrame = 1.0f / 60.0f;

// Interface elements built from data with the shipped motions, on a canvas.
class UiMotionTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        engine::RegisterEngineTypes(engine::TypeRegistry::Instance());
        // The database reads from the project's own assets folder, so a changed motion file
        // changes what these tests see.
        db.SetRoot(FD_SOURCE_DIR "/assets");
        canvas = scene.CreateObject("Canvas")->AddComponent<engine::Canvas>();
    }
    void TearDown() override { Time::Reset(); }

    // A copy under the canvas of a node with a rectangle, a group, an animator
    // running `controller` and a motion playing `clips`.
    SceneObject* Element(const std::string& controller, const std::string& clips, bool replay = false,
                         glm::vec2 at = {10, 20}) {
        // The "@" prefix turns a path into an asset reference. The position is written to the
        // data, so it is the resting place that a motion's offset is added to.
        const json data = {
            {"name", "Element"},
            {"components",
             {{{"type", "UiRect"}, {"anchoredPosition", {at.x, at.y}}, {"sizeDelta", {200, 80}}},
              {{"type", "CanvasGroup"}},
              {{"type", "Animator"}, {"controller", "@" + controller}, {"useRealTime", true}},
              {{"type", "UiMotion"}, {"clips", "@" + clips}, {"replayOnEnable", replay}}}}};
        // The template name is made from both paths, so elements with different motions get
        // separate templates.
        SceneObject* tpl = db.AddTemplate("test/" + controller + clips, data);
        return scene.Instantiate(*tpl, &canvas->GetTransform());
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Tick(kFrame);
    }
    static float Scale(SceneObject* o) { return o->GetTransform().LocalScale().x; }
    static float Alpha(SceneObject* o) { return o->GetComponent<CanvasGroup>()->alpha; }
    // AnchoredPosition() gives the place including the motion's current offset, which is why the
    // popping text can be seen rising through it.
    static glm::vec2 Position(SceneObject* o) { return o->GetComponent<UiRect>()->AnchoredPosition(); }
    static Animator& Anim(SceneObject* o) { return *o->GetComponent<Animator>(); }

    engine::AssetDatabase db;
    engine::Scene scene;
    engine::Canvas* canvas = nullptr;
};

// Every shipped motion names states its state graph has, and both load.
TEST_F(UiMotionTest, ShippedMotionsMatchTheirStateGraphs) {
    // A state graph may appear twice because two sets of clips can play on the same one, as with
    // Menu and Section.
    const std::pair<const char*, const char*> pairs[] = {
        {"anim/ui/Menu", "anim/ui/MenuMotion"},       {"anim/ui/Menu", "anim/ui/ScreenMotion"},
        {"anim/ui/Counter", "anim/ui/CounterMotion"}, {"anim/ui/Popping", "anim/ui/PoppingMotion"},
        {"anim/ui/Hand", "anim/ui/HandMotion"},       {"anim/ui/Section", "anim/ui/SectionMotion"},
        {"anim/ui/Section", "anim/ui/SectionFillMotion"}};
    for (const auto& [controllerPath, clipsPath] : pairs) {
        SCOPED_TRACE(clipsPath);
        auto controller = db.Load<engine::AnimatorControllerAsset>(controllerPath)->Controller();
        ASSERT_NE(controller, nullptr);
        auto clips = db.Load<engine::UiMotionClips>(clipsPath);
        ASSERT_FALSE(clips->clips.empty());
        for (const auto& clip : clips->clips) {
            const int state = controller->FindState(clip.state);
            // FindState gives an index, and a negative one means the name is unknown. The
            // assertion must stop here, since the index is used on the next line.
            ASSERT_GE(state, 0) << clip.state;
            const float duration = controller->states[state].duration;
            // A state with duration 0 has no length to compare with, so its clips may last as long
            // as they like. The 1e-4 allows for rounding.
            if (duration > 0.0f) {
                EXPECT_LE(clip.EndTime(), duration + 1e-4f) << clip.state << " outlasts its state";
            }
        }
    }
}

TEST_F(UiMotionTest, BrokenClipsNameTheirField) {
    // Gives the text of the refusal, or an empty string when the clips load. Searching the empty
    // string finds nothing, so a missing refusal fails the expectations below.
    auto error = [&](const json& clips) {
        try {
            db.AddAsset("test/Broken", {{"type", "UiMotionClips"}, {"clips", clips}});
        } catch (const engine::LoadError& e) {
            return std::string(e.what());
        }
        return std::string();
    };
    // This clip names a state but moves nothing, so the clip as a whole is blamed. In the next one
    // the curve is there and the state is missing, so the path goes down to the field.
    EXPECT_NE(error(json::parse(R"([{"state": "Show"}])")).find("clips[0]"), std::string::npos);
    EXPECT_NE(error(json::parse(R"([{"scale": [[0, 1]]}])")).find("clips[0].state"), std::string::npos);
    // With two clips for state A the second is at fault, hence index 1.
    const std::string twice = error(json::parse(R"([{"state": "A", "alpha": [[0, 1]]}, {"state": "A", "alpha": [[0, 0]]}])"));
    EXPECT_NE(twice.find("clips[1].state"), std::string::npos) << twice;
    EXPECT_NE(twice.find("already has a clip"), std::string::npos) << twice;
}

// The counter bump: each Increment restarts it, it lands exactly on 1, and
// code moving the counter is never undone (the bump has no offset).
TEST_F(UiMotionTest, CounterBumpsOnEachTriggerAndLeavesItsPlaceAlone) {
    SceneObject* counter = Element("anim/ui/Counter", "anim/ui/CounterMotion");
    Frames(2);
    EXPECT_FLOAT_EQ(Scale(counter), 1.0f);

    Anim(counter).SetTrigger("Increment");
    // Four frames are about 0.067 s, far enough into the bump to be above 1.08 and still before
    // its end.
    Frames(4);
    const float rising = Scale(counter);
    EXPECT_GT(rising, 1.08f);
    counter->GetComponent<UiRect>()->SetAnchoredPosition({300, -40});
    Anim(counter).SetTrigger("Increment");  // the next coin arrives mid-bump
    Frames(1);
    EXPECT_LT(Scale(counter), rising) << "the bump starts over";
    float peak = 0.0f;
    // Twelve frames cover 0.2 s. The scale is sampled once a frame and can miss the exact top, so
    // the peak is compared within 0.01.
    for (int i = 0; i < 12; ++i) {
        Frames(1);
        peak = std::max(peak, Scale(counter));
    }
    EXPECT_NEAR(peak, 1.15f, 0.01f);
    Frames(3);
    EXPECT_EQ(Anim(counter).CurrentStateName(), "Idle");
    EXPECT_FLOAT_EQ(Scale(counter), 1.0f) << "the resting state holds the bump's end";
    // The counter was moved in the middle of a bump; the place set by code must survive both the
    // restart and the return to Idle.
    EXPECT_EQ(Position(counter), glm::vec2(300, -40));
    EXPECT_FLOAT_EQ(Alpha(counter), 1.0f);

    Anim(counter).SetTrigger("Decrement");
    Frames(3);
    EXPECT_EQ(Anim(counter).CurrentStateName(), "Decrement");
    EXPECT_GT(Scale(counter), 1.0f);
}

// The popping text rises and fades over 0.9 s on top of where it was placed,
// follows code that moves it meanwhile, and plays again when a pool hands it
// out again.
TEST_F(UiMotionTest, PoppingTextRisesFadesAndReplaysWhenReused) {
    SceneObject* pop = Element("anim/ui/Popping", "anim/ui/PoppingMotion", true);
    Frames(1);
    EXPECT_LT(Scale(pop), 0.8f);
    EXPECT_NEAR(Alpha(pop), 1.0f, 1e-4f);
    // 21 frames have run by now, 0.35 s: the text is at full scale and more than 60 above its
    // start at 20.
    Frames(20);
    const glm::vec2 mid = Position(pop);
    EXPECT_NEAR(mid.x, 10.0f, 1e-4f);
    EXPECT_GT(mid.y, 20.0f + 60.0f);
    EXPECT_FLOAT_EQ(Scale(pop), 1.0f);

    // Someone moves it: the rise goes on from there.
    pop->GetComponent<UiRect>()->SetAnchoredPosition({-100, 0});
    // 61 frames in total are about 1.02 s, past the 0.9 s of the motion, so the state has moved on
    // to Done.
    Frames(40);
    EXPECT_EQ(Anim(pop).CurrentStateName(), "Done");
    EXPECT_NEAR(Position(pop).x, -100.0f, 1e-4f);
    // The full rise is 160, added to the new base of 0. The offset is kept apart from the base, so
    // moving the text does not lose it.
    EXPECT_NEAR(Position(pop).y, 160.0f, 1e-3f);
    EXPECT_FLOAT_EQ(Alpha(pop), 0.0f);

    // Back to the pool, then handed out at a new place.
    pop->SetActive(false);
    pop->GetComponent<UiRect>()->SetAnchoredPosition({50, 50});
    pop->SetActive(true);
    Frames(1);
    EXPECT_EQ(Anim(pop).CurrentStateName(), "Pop");
    EXPECT_NEAR(Alpha(pop), 1.0f, 1e-4f);
    // The new base is 50, so a value under 60 shows that the rise began again and the old offset
    // of 160 was dropped.
    EXPECT_LT(Position(pop).y, 60.0f);
    Frames(60);
    EXPECT_NEAR(Position(pop).x, 50.0f, 1e-4f);
    // 50 + 160 = 210: the second run rises as far as the first.
    EXPECT_NEAR(Position(pop).y, 210.0f, 1e-3f);
}

TEST_F(UiMotionTest, HandAppearsWhileVisibleAndIsInvisibleOtherwise) {
    SceneObject* hand = Element("anim/ui/Hand", "anim/ui/HandMotion");
    Frames(1);
    EXPECT_FLOAT_EQ(Alpha(hand), 0.0f) << "hidden from the first frame";
    Anim(hand).SetBool("IsVisible", true);
    // Twelve frames are 0.2 s, enough to reach the state and finish its fade.
    Frames(12);
    EXPECT_EQ(Anim(hand).CurrentStateName(), "Visible");
    EXPECT_FLOAT_EQ(Alpha(hand), 1.0f);
    EXPECT_FLOAT_EQ(Scale(hand), 1.0f);
    Anim(hand).SetBool("IsVisible", false);
    Frames(12);
    EXPECT_EQ(Anim(hand).CurrentStateName(), "Hidden");
    EXPECT_FLOAT_EQ(Alpha(hand), 0.0f);
}

// A section mark: the current one grows, a complete one settles back and its
// fill (a child driven by the mark's animator) shows.
TEST_F(UiMotionTest, SectionMarkGrowsWhenCurrentAndFillsWhenComplete) {
    SceneObject* mark = Element("anim/ui/Section", "anim/ui/SectionMotion");
    // The fill is built in code because its motion must listen to the mark's animator; it has none
    // of its own.
    SceneObject* fill = scene.CreateObject("Fill", &mark->GetTransform());
    fill->AddComponent<UiRect>();
    fill->AddComponent<CanvasGroup>();
    auto* fillMotion = fill->AddComponent<UiMotion>();
    fillMotion->clips = db.Load<engine::UiMotionClips>("anim/ui/SectionFillMotion");
    fillMotion->animator = &Anim(mark);
    Frames(1);
    EXPECT_FLOAT_EQ(Alpha(fill), 0.0f);

    struct Step {
        bool current, complete;
        const char* state;
        float scale, fillAlpha;
    };
    // The steps run in sequence, each starting from the state the last one left. Complete wins
    // when both flags are set, and clearing both leads back to Idle. Twenty frames, a third of a
    // second, let each change finish.
    for (const Step s : {Step{true, false, "Current", 1.25f, 0.0f}, Step{true, true, "Complete", 1.0f, 1.0f},
                         Step{false, true, "Complete", 1.0f, 1.0f}, Step{false, false, "Idle", 1.0f, 0.0f}}) {
        SCOPED_TRACE(s.state);
        Anim(mark).SetBool("Current", s.current);
        Anim(mark).SetBool("Complete", s.complete);
        Frames(20);
        EXPECT_EQ(Anim(mark).CurrentStateName(), s.state);
        EXPECT_FLOAT_EQ(Scale(mark), s.scale);
        EXPECT_FLOAT_EQ(Alpha(fill), s.fillAlpha);
        EXPECT_FLOAT_EQ(Scale(fill), 1.0f) << "the fill's clips have no scale";
    }
}

}  // namespace
