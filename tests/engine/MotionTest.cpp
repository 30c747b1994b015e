/*
 * Plays motion clips on real scene nodes and checks the placement and field of view they produce.
 * A trigger moves the Animator to a state, Motion picks the clip with that state's name, and
 * ticking the scene in frames of 1/60 s applies it relative to the node's rest placement. Later
 * tests load faulty templates and clip sets and compare the error text, and the last one plays a
 * shipped door asset. Assets must be in the database before a template that refers to them is
 * added.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorControllerAsset.h"
#include "engine/anim/Motion.h"
#include "engine/anim/MotionClips.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/EngineTypes.h"
#include "engine/math/MathUtil.h"
#include "engine/render/Camera.h"
#include "engine/serial/AssetDatabase.h"
#include "engine/serial/LoadError.h"
#include "engine/serial/TypeRegistry.h"

namespace {

using engine::Animator;
using engine::SceneObject;
using engine::Time;
using engine::MathUtil::Euler;
using nlohmann::json;

// Tick length for all tests; frame counts in the comments and loops below assume it, for example
// 15 frames for 0.25 s.
constexpr float kFrame = 1.0f / 60.0f;

// A state graph where each trigger jumps to the state of its name from
// anywhere ("Shake" also from itself), and "Reset" goes back to "Idle", which
// has no clip.
const char* kGraph = R"({"type": "AnimatorController",
  "parameters": [{"name": "Open", "type": "trigger"}, {"name": "Glide", "type": "trigger"},
                 {"name": "Spin", "type": "trigger"}, {"name": "Shake", "type": "trigger"},
                 {"name": "Reset", "type": "trigger"}],
  "states": [{"name": "Idle"}, {"name": "Open"}, {"name": "Glide"}, {"name": "Spin"}, {"name": "Shake"}],
  "transitions": [
    {"from": "Any", "to": "Open", "conditions": [{"param": "Open", "op": "trigger"}]},
    {"from": "Any", "to": "Glide", "conditions": [{"param": "Glide", "op": "trigger"}]},
    {"from": "Any", "to": "Spin", "conditions": [{"param": "Spin", "op": "trigger"}]},
    {"from": "Any", "to": "Shake", "allowSelf": true, "conditions": [{"param": "Shake", "op": "trigger"}]},
    {"from": "Any", "to": "Idle", "conditions": [{"param": "Reset", "op": "trigger"}]}]})";

// Keys start with time and value. Position curves are added to the rest position and scale
// multiplies the rest scale. The extra 90s in Spin's keys make it a straight line of 90 degrees a
// second, which the looping test relies on. Idle has no entry on purpose: entering it blends back
// to rest over restBlend, 0.25 s.
const char* kClips = R"({"type": "MotionClips", "restBlend": 0.25, "clips": [
  {"state": "Open", "posX": [[0, 0], [0.5, 1]], "rotY": [[0, 0], [0.5, -90]], "scale": [[0, 1], [0.5, 2]]},
  {"state": "Glide", "blendIn": 0.5, "posY": [[0, 2]]},
  {"state": "Spin", "loop": true, "rotY": [[0, 0, 90, 90], [1, 90, 90, 90]]},
  {"state": "Shake", "posZ": [[0, 0], [0.1, 1], [0.3, 0]]}]})";

// Lens-only clips: a field of view for Glide, none for Open.
const char* kLens = R"({"type": "MotionClips", "restBlend": 0, "clips": [
  {"state": "Glide", "fov": [[0, 40]]}, {"state": "Open", "blendIn": 0.2}]})";

// Fixture holding a database with the test graph and clip sets, and a scene to play them in. Tests
// get a node from Node(), fire triggers through Anim() and advance time with Frames() or
// Seconds().
class MotionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Time is global state, so it is reset before and after each test to keep one test's clock
        // out of the next.
        Time::Reset();
        // The component types have to be known before any template naming Camera, Animator or
        // Motion is loaded.
        engine::RegisterEngineTypes(engine::TypeRegistry::Instance());
        // The real asset folder is the root, so the door test can load shipped assets next to the
        // in-memory ones added here.
        db.SetRoot(FD_SOURCE_DIR "/assets");
        db.AddAsset("test/Graph", json::parse(kGraph));
        db.AddAsset("test/Clips", json::parse(kClips));
        db.AddAsset("test/Lens", json::parse(kLens));
    }
    void TearDown() override { Time::Reset(); }

    // A copy of a node placed at rest (1, 2, 3), yawed 30 degrees, scale 2,
    // with the test graph and a motion playing `clips`.
    SceneObject* Node(const std::string& clips = "test/Clips") {
        // The Animator comes before the Motion on the same node and drives it without being named.
        // The Camera is needed by the lens clips, which are refused on a node without one.
        SceneObject* tpl = db.AddTemplate(
            "test/Node", {{"name", "Node"},
                          {"position", {1, 2, 3}},
                          {"rotation", {0, 30, 0}},
                          {"scale", 2},
                          {"components",
                           {{{"type", "Camera"}, {"fieldOfView", 60}},
                            {{"type", "Animator"}, {"controller", "@test/Graph"}},
                            {{"type", "Motion"}, {"clips", "@" + clips}}}}});
        SceneObject* node = scene.Instantiate(*tpl, nullptr);
        // Uses up the starting frame, in which the current state is shown without a blend.
        // Triggers fired by a test therefore cause ordinary, blended entries.
        Frames(1);
        return node;
    }
    // The first error line of loading a template, or "" when it loads.
    std::string TemplateError(const json& data) {
        // Catches LoadError only, so any other exception still fails the test instead of passing
        // for a refusal.
        try {
            db.AddTemplate("test/Broken", data);
        } catch (const engine::LoadError& e) {
            const std::string what = e.what();
            // With no line break in the message find returns npos, and substr then yields the
            // whole text.
            return what.substr(0, what.find('\n'));
        }
        return "";
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Tick(kFrame);
    }
    // Rounds instead of truncating: 1/60 is not exact in a float, so 0.25 s divides to slightly
    // under 15 and a plain cast would run 14 frames.
    void Seconds(float s) { Frames(static_cast<int>(std::lround(s / kFrame))); }

    static glm::vec3 Pos(SceneObject* o) { return o->GetTransform().LocalPosition(); }
    static float YawFromRest(SceneObject* o) {
        // Subtracts the 30 degree rest yaw without wrapping. That holds while the absolute yaw
        // stays clear of a half turn, as in these tests: an offset of -120 is a yaw of -90.
        return engine::MathUtil::ToEuler(o->GetTransform().LocalRotation()).y - 30.0f;
    }
    // Dereferences the lookup, so it may be called only for nodes that have a Camera, such as
    // those from Node().
    static float Fov(SceneObject* o) { return o->GetComponent<engine::Camera>()->fieldOfView; }
    static Animator& Anim(SceneObject* o) { return *o->GetComponent<Animator>(); }

    // Declared before the scene so that it is destroyed after it: members go in reverse order, and
    // the scene's nodes are made from this database's templates and assets.
    engine::AssetDatabase db;
    engine::Scene scene;
};

TEST_F(MotionTest, ClipsAreOffsetsFromTheRestPlacement) {
    SceneObject* node = Node();
    Frames(10);  // a state without a clip holds the template's placement
    // Compared exactly: holding the rest placement for many frames must not let rounding errors
    // build up.
    EXPECT_EQ(Pos(node), glm::vec3(1, 2, 3));
    EXPECT_LT(engine::MathUtil::Angle(node->GetTransform().LocalRotation(), Euler(0, 30, 0)), 1e-3f);
    EXPECT_EQ(node->GetTransform().LocalScale(), glm::vec3(2.0f));

    Anim(node).SetTrigger("Open");
    Seconds(0.25f);
    const glm::vec3 mid = Pos(node);
    // Halfway to the key at 0.5 s the offset is near 0.5, so x is near 1.5. The band is wide
    // because the entry frame and the shape of the curve both shift the exact value.
    EXPECT_GT(mid.x, 1.2f);
    EXPECT_LT(mid.x, 1.8f);
    Seconds(0.5f);  // past the last key: held there
    // Rest x 1 plus the last key's offset 1. Open has no posY curve, so y keeps its rest value 2.
    EXPECT_NEAR(Pos(node).x, 2.0f, 1e-5f);
    EXPECT_NEAR(Pos(node).y, 2.0f, 1e-5f);
    EXPECT_NEAR(YawFromRest(node), -90.0f, 1e-2f) << "turned after the rest rotation";
    // Rest scale 2 times the clip's final factor 2 gives 4; were the curve an absolute scale, this
    // would read 2.
    EXPECT_NEAR(node->GetTransform().LocalScale().x, 4.0f, 1e-5f) << "a factor on the rest scale";
}

TEST_F(MotionTest, BlendInGlidesFromThePoseAtEntryWithoutAJump) {
    SceneObject* node = Node();
    Anim(node).SetTrigger("Open");
    Seconds(0.25f);
    // Taken while Open is still moving, so the blend has to start from a pose that lies between
    // keys.
    const glm::vec3 interrupted = Pos(node);
    Anim(node).SetTrigger("Glide");  // posY 2 over 0.5 s; Glide has no posX: the offset glides back to 0
    glm::vec3 last = interrupted;
    float biggestStep = 0.0f;
    // The entry frame shows time 0 and the other 15 add 0.25 s, which is half of Glide's blendIn.
    for (int i = 0; i < 16; ++i) {  // entered at time 0 in the first of them
        Frames(1);
        biggestStep = std::max(biggestStep, glm::length(Pos(node) - last));
        last = Pos(node);
    }
    // A rise of 2 units over 30 frames averages about 0.067 a frame. The limit leaves room for
    // easing, while a missing blend would show as a single step of about 2.
    EXPECT_LT(biggestStep, 0.12f) << "no jump at the switch";
    EXPECT_NEAR(Pos(node).y, 3.0f, 0.05f) << "eased halfway at 0.25 s";
    // Half of the interrupted x offset is left, so x is midway between where it was and its rest
    // value 1.
    EXPECT_NEAR(Pos(node).x, (interrupted.x + 1.0f) / 2.0f, 0.05f);
    // Takes the state to 0.55 s, past the 0.5 s blend, after which only Glide's own curves count
    // and x, yaw and scale are at rest.
    Seconds(0.3f);
    EXPECT_NEAR(Pos(node).x, 1.0f, 1e-5f);
    EXPECT_NEAR(Pos(node).y, 4.0f, 1e-5f);
    EXPECT_NEAR(YawFromRest(node), 0.0f, 1e-2f);
    EXPECT_NEAR(node->GetTransform().LocalScale().x, 2.0f, 1e-5f);
}

// A camera starts on its first framing rather than gliding there from the
// template's placement.
TEST_F(MotionTest, TheStateCurrentAtStartIsShownAtOnce) {
    // The graph starts in its first state. The shared graph starts in Idle, which has no clip, so
    // this test brings one that starts in Glide.
    db.AddAsset("test/StartsGliding", json::parse(R"({"type": "AnimatorController",
        "parameters": [{"name": "Reset", "type": "trigger"}],
        "states": [{"name": "Glide"}, {"name": "Idle"}],
        "transitions": [{"from": "Any", "to": "Idle", "conditions": [{"param": "Reset", "op": "trigger"}]}]})"));
    db.AddAsset("test/GlideClip", json::parse(R"({"type": "MotionClips", "restBlend": 0.25, "clips": [
        {"state": "Glide", "blendIn": 0.5, "posY": [[0, 2]]}]})"));
    SceneObject* tpl = db.AddTemplate("test/Starter", json::parse(R"({"name": "Starter", "position": [1, 2, 3],
        "components": [{"type": "Animator", "controller": "@test/StartsGliding"},
                       {"type": "Motion", "clips": "@test/GlideClip"}]})"));
    // Instantiated directly because Node() would use the shared graph.
    SceneObject* node = scene.Instantiate(*tpl, nullptr);
    Frames(1);
    // Rest 2 plus offset 2 after a single frame, although blendIn is 0.5 s: there is no earlier
    // pose to blend from.
    EXPECT_NEAR(Pos(node).y, 4.0f, 1e-5f);
    Anim(node).SetTrigger("Reset");  // later entries glide as usual
    Frames(2);
    // Two frames into a 0.25 s blend the node has hardly left 4. A value of 2 here would mean the
    // reset skipped its blend.
    EXPECT_GT(Pos(node).y, 3.9f);
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(Pos(node).y, 2.0f);
}

TEST_F(MotionTest, LoopingClipsWrapAndOthersHoldTheirEnd) {
    struct Case {
        const char* trigger;
        float seconds;
        float yaw;
    };
    // Spin is 1 s long, so 1.25 s wraps to 0.25 s and 22.5 degrees, and 2.75 s wraps to 0.75 s and
    // 67.5. Open does not loop and still shows its last key, -90, at 2 s.
    for (const Case c : {Case{"Spin", 0.5f, 45.0f}, Case{"Spin", 1.25f, 22.5f}, Case{"Spin", 2.75f, 67.5f},
                         Case{"Open", 2.0f, -90.0f}}) {
        SCOPED_TRACE(std::string(c.trigger) + " " + std::to_string(c.seconds));
        // A fresh node for each case, so no blend or clip time carries over. Earlier nodes stay in
        // the scene and keep ticking beside it.
        SceneObject* node = Node();
        Anim(node).SetTrigger(c.trigger);
        Frames(1);  // the frame the state is entered, at its time 0
        Seconds(c.seconds);
        EXPECT_NEAR(YawFromRest(node), c.yaw, 0.1f);
    }
}

TEST_F(MotionTest, AStateWithoutAClipBlendsBackToRest) {
    SceneObject* node = Node();
    Anim(node).SetTrigger("Open");
    // Runs past Open's last key at 0.5 s, so the blend back starts from the settled offset of 1.
    Seconds(0.6f);
    Anim(node).SetTrigger("Reset");
    Frames(1);
    EXPECT_NEAR(Pos(node).x, 2.0f, 1e-4f) << "leaves from where it was";
    Seconds(0.125f);
    // 0.125 s is half of restBlend, so half of the offset remains: 1 + 0.5.
    EXPECT_NEAR(Pos(node).x, 1.5f, 0.05f);
    Seconds(0.15f);
    // By now 0.275 s have passed, more than restBlend. The comparison is exact because a finished
    // blend must give the rest position itself, not a value close to it.
    EXPECT_EQ(Pos(node), glm::vec3(1, 2, 3));
    EXPECT_LT(engine::MathUtil::Angle(node->GetTransform().LocalRotation(), Euler(0, 30, 0)), 1e-2f);
    EXPECT_FLOAT_EQ(node->GetTransform().LocalScale().x, 2.0f);
}

TEST_F(MotionTest, FiringTheSameStateAgainStartsItsClipOver) {
    SceneObject* node = Node();
    Anim(node).SetTrigger("Shake");
    Frames(1);
    Seconds(0.1f);
    // Rest z 3 plus the key of 1 at 0.1 s. The entry frame above is counted apart so the sample
    // falls on the peak.
    EXPECT_NEAR(Pos(node).z, 4.0f, 1e-3f) << "at the shake's peak";
    Seconds(0.3f);
    EXPECT_NEAR(Pos(node).z, 3.0f, 1e-4f) << "settled";
    // The animator is still in Shake here. Only the transition's allowSelf lets the trigger enter
    // the state again, and Motion must notice that entry although the state's name has not
    // changed.
    Anim(node).SetTrigger("Shake");
    Frames(1);
    Seconds(0.1f);
    EXPECT_NEAR(Pos(node).z, 4.0f, 1e-3f) << "a second shake plays in full";
}

TEST_F(MotionTest, FieldOfViewIsAbsoluteAndAnEmptyCurveLeavesIt) {
    SceneObject* node = Node("test/Lens");
    // Set after the node has started, so any write to the position by Motion would bring back (1,
    // 2, 3) and fail the last check.
    node->GetTransform().SetLocalPosition({5, 5, 5});  // a lens-only set never touches the placement
    Anim(node).SetTrigger("Glide");
    Frames(2);
    // The key value is the field of view itself; added to the rest value it would read 100.
    EXPECT_FLOAT_EQ(Fov(node), 40.0f);
    Anim(node).SetTrigger("Open");
    Seconds(0.5f);
    // Waits well past Open's blendIn of 0.2 s. A missing fov curve keeps the last value, unlike a
    // missing position curve, which returns to rest.
    EXPECT_FLOAT_EQ(Fov(node), 40.0f) << "Open has no fov curve";
    Anim(node).SetTrigger("Reset");
    // This set has a restBlend of 0, so the return to the Camera's 60 needs no blend time.
    Frames(2);
    EXPECT_FLOAT_EQ(Fov(node), 60.0f) << "the rest field of view";
    EXPECT_EQ(Pos(node), glm::vec3(5, 5, 5));
}

TEST_F(MotionTest, BrokenWiringIsRefusedWithFileAndField) {
    const json graphNode = {{"type", "Animator"}, {"controller", "@test/Graph"}};
    // Adding this asset succeeds despite the unknown state: a clip set alone does not know its
    // controller. The names are compared when a template ties the two together.
    db.AddAsset("test/Stray", json::parse(R"({"type": "MotionClips", "clips": [
        {"state": "Open", "posX": [[0, 1]]}, {"state": "Opne", "posX": [[0, 1]]}]})"));
    struct Case {
        json data;
        const char* error;
    };
    // Each text is matched in full. Component indexes count from 0 in template order, so Motion is
    // components[1] after the animator and components[0] where it stands alone.
    const Case cases[] = {
        {{{"name", "N"}, {"components", {graphNode, {{"type", "Motion"}, {"clips", "@test/Stray"}}}}},
         "test/Broken.json: components[1](Motion).clips[1].state: state 'Opne' of test/Stray is not a state of the "
         "animator's controller test/Graph"},
        {{{"name", "N"}, {"components", {{{"type", "Motion"}, {"clips", "@test/Clips"}}}}},
         "test/Broken.json: components[0](Motion).animator: no animator drives this motion: none named, none on this "
         "node or above"},
        {{{"name", "N"}, {"components", {graphNode, {{"type", "Motion"}}}}},
         "test/Broken.json: components[1](Motion).clips: expected a MotionClips asset"},
        {{{"name", "N"}, {"components", {graphNode, {{"type", "Motion"}, {"clips", "@test/Lens"}}}}},
         "test/Broken.json: components[1](Motion).clips: test/Lens changes a field of view and this node has no "
         "Camera"},
    };
    // Also shows that a refused template does not block its name, since each case loads under
    // test/Broken again.
    for (const Case& c : cases) EXPECT_EQ(TemplateError(c.data), c.error);

    // The animator above drives a child, and a named one drives any node.
    EXPECT_EQ(TemplateError({{"name", "N"},
                             {"components", {graphNode}},
                             {"children", {{{"name", "C"}, {"components", {{{"type", "Motion"}, {"clips", "@test/Clips"}}}}}}}}),
              "");
    // B is a sibling of A, so searching the node and its parents would find no animator. The
    // reference names the node and the component type to reach across.
    EXPECT_EQ(TemplateError({{"name", "N"},
                             {"children",
                              {{{"name", "A"}, {"components", {graphNode}}},
                               {{"name", "B"},
                                {"components", {{{"type", "Motion"}, {"clips", "@test/Clips"}, {"animator", "#A:Animator"}}}}}}}}),
              "");
}

TEST_F(MotionTest, BrokenClipsNameTheirField) {
    // Returns an empty string when the clips load, which then fails the search below and so
    // reports a fault that was accepted.
    auto error = [&](const char* clips) {
        try {
            db.AddAsset("test/BadClips", json::parse(clips));
        } catch (const engine::LoadError& e) {
            return std::string(e.what());
        }
        return std::string();
    };
    struct Case {
        const char* clips;
        const char* field;
    };
    // A repeated state is reported at its second use, and a bad key with its own index, as in
    // fov[1]. The loop is refused because its only key is at time 0, which leaves no length to
    // wrap around.
    for (const Case c : {
             Case{R"({"type": "MotionClips", "clips": [{"posX": [[0, 1]]}]})", "clips[0].state"},
             Case{R"({"type": "MotionClips", "clips": [{"state": "A"}, {"state": "A"}]})", "clips[1].state"},
             Case{R"({"type": "MotionClips", "clips": [{"state": "A", "blendIn": -1}]})", "clips[0].blendIn"},
             Case{R"({"type": "MotionClips", "clips": [{"state": "A", "loop": true, "posX": [[0, 1]]}]})", "clips[0].loop"},
             Case{R"({"type": "MotionClips", "clips": [{"state": "A", "fov": [[0, 60], [1, 0]]}]})", "clips[0].fov[1]"},
             Case{R"({"type": "MotionClips", "restBlend": -0.5, "clips": []})", "restBlend"},
         }) {
        const std::string e = error(c.clips);
        // Looks for asset and field only, so the rest of the message may be reworded. On failure
        // the clips and the actual text are printed.
        EXPECT_NE(e.find(std::string("test/BadClips.json: ") + c.field), std::string::npos) << c.clips << "\n" << e;
    }
}

// The shipped door: closed at rest, swings past its open angle and settles at
// about -105 degrees within half a second.
TEST_F(MotionTest, ShippedDoorSwingsOpenWithAnOvershoot) {
    SceneObject* tpl = db.AddTemplate("test/Door", json::parse(R"({"name": "Door", "rotation": [0, 30, 0],
        "components": [{"type": "Animator", "controller": "@anim/Door"},
                       {"type": "Motion", "clips": "@anim/motion/DoorOpen"}]})"));
    SceneObject* door = scene.Instantiate(*tpl, nullptr);
    // Long enough to show that the door stays shut with no trigger fired.
    Frames(20);
    EXPECT_NEAR(YawFromRest(door), 0.0f, 1e-3f);
    Anim(door).SetTrigger("Open");
    // The door opens towards negative yaw, so the smallest value is the widest opening.
    float widest = 0.0f;
    // One entry frame at time 0 plus 30 frames, which is half a second of clip.
    for (int i = 0; i < 31; ++i) {
        Frames(1);
        widest = std::min(widest, YawFromRest(door));
    }
    // Going below -108 proves the swing passes its resting angle of -105; the next check limits
    // how far.
    EXPECT_LT(widest, -108.0f);
    EXPECT_GT(widest, -120.0f);
    EXPECT_NEAR(YawFromRest(door), -105.0f, 0.5f);
    Frames(30);
    EXPECT_NEAR(YawFromRest(door), -105.0f, 0.5f) << "stays open";
}

}  // namespace
