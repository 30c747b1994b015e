/*
 * Turns the animator's current state into limb and body rotations computed in code. OnUpdate
 * drives it all: it maps the state's name to a kind, asks Target for the ideal shape at this
 * moment, eases shape_ toward it, then adds the run cycle from phase_ and writes the nodes. The
 * easing works on the shape's parameters and not on node rotations, so the gait fades in and out
 * through its own weights. Find has to run first to collect the limbs and the rest position;
 * OnUpdate calls it if OnStart has not.
 */
#include "game/player/CharacterPose.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/math/MathUtil.h"
#include "engine/serial/FieldVisitor.h"

namespace game {

namespace {
constexpr float kTau = 6.2831853f;

using Kind = CharacterPose::Kind;
// Names are matched exactly, case included. A state with a new pose needs a row here and a case in
// Target.
constexpr std::pair<std::string_view, Kind> kStates[] = {
    {"Idle", Kind::Rest},          {"Stop", Kind::Rest},        {"Run", Kind::Run},
    {"Good", Kind::Good},          {"Bad", Kind::Bad},          {"Stagger", Kind::Stagger},
    {"StaggerTop", Kind::StaggerTop}, {"Cheer", Kind::Cheer},   {"CheerTop", Kind::CheerTop},
    {"Slump", Kind::Slump},        {"SlumpTop", Kind::SlumpTop}, {"Fly", Kind::Fly},
    {"Victory", Kind::Victory},    {"Fall", Kind::Fall},        {"StandUp", Kind::StandUp},
    {"Shop", Kind::Shop},
};

// Eases from 0 to 1 with no slope at either end: x = 0.25 gives 0.0625 * 2.5, about 0.16. The
// clamp makes times past the end hold at 1.
float Smooth01(float x) {
    x = std::clamp(x, 0.0f, 1.0f);
    return x * x * (3.0f - 2.0f * x);
}
// 1 at the start of a reaction, down to `floor` at its end.
float Fade(float t, float duration, float floor = 0.0f) {
    // With duration 0.5 and floor 0.4, t = 0.25 gives 0.5, and from t = 0.3 on the floor holds.
    return std::max(floor, 1.0f - t / duration);
}
// Brings an angle into -180 up to, but not including, 180: 270 becomes 450, then 90, then -90.
// fmod keeps the sign of its input, so a negative remainder needs the extra turn.
float WrapDegrees(float a) {
    a = std::fmod(a + 180.0f, 360.0f);
    if (a < 0) a += 360.0f;
    return a - 180.0f;
}
}  // namespace

void CharacterPose::Visit(engine::FieldVisitor& v) {
    engine::Field(v, "swingDegrees", swingDegrees);
    engine::Field(v, "stepsPerSecond", stepsPerSecond);
    engine::Field(v, "bobHeight", bobHeight);
    engine::Field(v, "blendRate", blendRate);
}

// The speed matters only for names missing from the table.
CharacterPose::Kind CharacterPose::KindOfState(std::string_view state, float speed) {
    for (const auto& [name, kind] : kStates)
        if (name == state) return kind;
    return speed > 0.1f ? Kind::Run : Kind::Rest;
}

void CharacterPose::Find() {
    // Lets Find run again without listing a limb twice.
    limbs_.clear();
    animator_ = Owner().GetComponentInParent<engine::Animator>(engine::Search{true, true});
    // Every later offset is added to this stored position and not to the live one, so lifts and
    // shifts do not pile up from frame to frame.
    basePosition_ = GetTransform().LocalPosition();
    Owner().WalkDown(engine::Search{true, false}, [this](const engine::SceneObject& o) {
        const std::string& n = o.Name();
        if (n == "ShoulderL" || n == "ShoulderR" || n == "HipL" || n == "HipR")
            limbs_.push_back({&o.GetTransform(), n.back() == 'L' ? 0 : 1, n[0] == 'S'});
        return true;
    });
    found_ = true;
}

void CharacterPose::OnStart() { Find(); }

// Reads back what was last written to the node, gait swing included. A missing limb also gives 0.
float CharacterPose::LimbPitch(const std::string& limb) const {
    for (const Limb& l : limbs_)
        if (l.node && l.node->Owner().Name() == limb) return engine::MathUtil::ToEuler(l.node->LocalRotation()).x;
    return 0.0f;
}

float CharacterPose::LimbRoll(const std::string& limb) const {
    for (const Limb& l : limbs_)
        if (l.node && l.node->Owner().Name() == limb) return engine::MathUtil::ToEuler(l.node->LocalRotation()).z;
    return 0.0f;
}

// The pose of the current kind, `t` seconds into its state.
CharacterPose::Shape CharacterPose::Target(float t, float speed) const {
    // All fields start at zero and each case sets only what differs, so a field left out eases
    // back to neutral.
    Shape s;
    // Keeps a running pose moving when "Speed" is near 0: a speed of 0.2 still swings the limbs at
    // 0.6.
    const float run = std::max(speed, 0.6f);
    switch (kind_) {
        case Kind::Rest:
            s.armOut = {6, 6};
            s.lift = 0.01f * std::sin(t * 2.0f);
            break;
        case Kind::Run:
            s.armGait = {run, run};
            s.legGait = run;
            s.bodyPitch = 8;
            break;
        case Kind::Good: {
            // Right fist punched up twice, the rest keeps running.
            s.armGait = {run, 0};
            s.legGait = run;
            // Moves between -178 and -122 degrees. This arm's gait share is 0, so the run swing
            // does not disturb the punch.
            s.armPitch[1] = -150.0f + 28.0f * std::sin(t * kTau * 4.0f);
            s.armOut[1] = 14;
            s.bodyPitch = 2;
            s.lift = 0.06f * std::abs(std::sin(t * kTau * 2.0f));
            break;
        }
        case Kind::Bad: {
            // Flinch: thrown back, both arms up before the face.
            const float f = Fade(t, 0.5f, 0.4f);
            s.legGait = run;
            s.armPitch = {-115, -115};
            s.armOut = {-18, -18};
            // The fade holds at 0.4 from t = 0.3 on, so the lean goes from -20 to -8 degrees and
            // stays there while the state lasts.
            s.bodyPitch = -20.0f * f;
            s.bodyRoll = 6.0f * std::sin(t * 30.0f) * f;
            s.lift = -0.06f;
            break;
        }
        case Kind::Stagger: {
            // Robbed: the body wobbles side to side, arms flail, one foot steps back.
            const float f = Fade(t, 1.2f, 0.25f);
            const float w = std::sin(t * 9.0f);
            s.bodyRoll = 18.0f * w * f;
            s.bodyPitch = -12.0f * f;
            s.shiftX = 0.1f * w * f;
            s.armOut = {65, 65};
            // Opposite signs make one arm go up while the other goes down.
            s.armPitch = {-40.0f * std::sin(t * 13.0f), 40.0f * std::sin(t * 13.0f)};
            s.legPitch = {24, -8};
            s.lift = -0.05f;
            break;
        }
        case Kind::StaggerTop: {
            const float f = Fade(t, 0.6f);
            s.legGait = run;
            s.bodyRoll = 14.0f * std::sin(t * 16.0f) * f;
            // Falls from 56 to 6 degrees within 0.6 s, ending at the angle used at rest.
            s.armOut = {50.0f * f + 6.0f, 50.0f * f + 6.0f};
            s.armPitch = {-30.0f * std::sin(t * 20.0f), 30.0f * std::sin(t * 20.0f)};
            break;
        }
        case Kind::Cheer: {
            // Both arms up in a V, hopping.
            s.armPitch = {-165, -165};
            // The offset of 1.5 radians keeps the two arms from waving in unison.
            s.armOut = {28.0f + 10.0f * std::sin(t * 14.0f), 28.0f + 10.0f * std::sin(t * 14.0f + 1.5f)};
            s.bodyPitch = -6;
            // The absolute value turns each sine period of 0.7 s into two hops, one every 0.35 s.
            s.lift = 0.24f * std::abs(std::sin(t * kTau / 0.7f));
            s.legPitch = {-10, -10};
            break;
        }
        case Kind::CheerTop:
            s.legGait = run;
            s.armPitch = {-160, -160};
            s.armOut = {30, 30};
            s.lift = 0.08f * std::abs(std::sin(t * kTau * 2.0f));
            break;
        case Kind::Slump:
            // Hunched forward, arms hanging limp, sunk a little, swaying.
            s.bodyPitch = 30;
            s.bodyRoll = 4.0f * std::sin(t * 2.5f);
            s.armPitch = {-12, -12};
            s.armOut = {-4, -4};
            s.legPitch = {-12, -12};
            s.lift = -0.14f;
            break;
        case Kind::SlumpTop:
            s.legGait = run;
            s.armGait = {0.3f, 0.3f};
            s.bodyPitch = 20;
            s.lift = -0.06f;
            break;
        case Kind::Fly: {
            // Both hands up on the umbrella's stick, legs dangling.
            const float k = std::sin(t * 5.0f);
            s.armPitch = {-170, -174};
            // Negative values bring the hands inward, toward the middle of the body.
            s.armOut = {-22, -6};
            // The legs swing against each other: the left between -26 and -6 degrees, the right
            // between -16 and 4.
            s.legPitch = {-16.0f + 10.0f * k, -6.0f - 10.0f * k};
            s.bodyPitch = -4;
            break;
        }
        case Kind::Victory:
            s.armPitch = {-160, -160};
            s.armOut = {12, 12};
            s.lift = 0.12f * std::abs(std::sin(t * 6.0f));
            break;
        case Kind::Fall:
            // The pose is fixed; the movement of falling comes from the slow blend in OnUpdate.
            s.bodyPitch = -80;
            s.armPitch = {-60, -60};
            s.armOut = {20, 20};
            s.legPitch = {-20, -20};
            break;
        case Kind::StandUp:
            // Starts bent forward and straightens over 0.8 s: at t = 0.4 the easing is 0.5, which
            // leaves 9 degrees.
            s.bodyPitch = 18.0f * (1.0f - Smooth01(t / 0.8f));
            s.armPitch = {20, 20};
            s.lift = -0.1f * (1.0f - Smooth01(t / 0.8f));
            break;
        case Kind::Shop: {
            // A four-second loop: a full turn, then a pose, hand on the hip and a wave.
            const float loop = std::fmod(t, 4.0f);
            // The turn reaches 360 at 1.6 s and holds there. When the loop restarts at 0 the body
            // faces the same way, so the jump does not show.
            s.bodyYaw = 360.0f * Smooth01(loop / 1.6f);
            if (loop >= 1.6f) {
                s.armPitch = {-155, 8};
                s.armOut = {20.0f + 14.0f * std::sin(t * 10.0f), 38};
                s.bodyRoll = 6;
                s.lift = 0.02f * std::sin(t * 3.0f);
            } else {
                s.armOut = {22, 22};
            }
            break;
        }
    }
    return s;
}

// Moves each parameter the fraction k of the way to its target. bodyYaw is left to OnUpdate, since
// mixing it from 360 down to 0 would spin the body a full turn back.
void CharacterPose::Blend(Shape& c, const Shape& t, float k) {
    auto mix = [k](float& a, float b) { a += (b - a) * k; };
    for (int i = 0; i < 2; ++i) {
        mix(c.armPitch[i], t.armPitch[i]);
        mix(c.armOut[i], t.armOut[i]);
        mix(c.legPitch[i], t.legPitch[i]);
        mix(c.armGait[i], t.armGait[i]);
    }
    mix(c.legGait, t.legGait);
    mix(c.bodyPitch, t.bodyPitch);
    mix(c.bodyRoll, t.bodyRoll);
    mix(c.lift, t.lift);
    mix(c.shiftX, t.shiftX);
}

void CharacterPose::OnUpdate() {
    if (!found_) Find();
    const float dt = engine::Time::DeltaTime();
    engine::Animator* anim = animator_.Get();
    const std::string& state = anim ? anim->CurrentStateName() : stateName_;
    const float speed = anim ? std::clamp(anim->GetFloat("Speed"), 0.0f, 2.0f) : 0.0f;
    // The kind is worked out when the state changes. An empty name is looked up in each frame, so
    // it keeps following the current speed.
    if (state != stateName_ || state.empty()) {
        stateName_ = state;
        kind_ = KindOfState(state, speed);
    }
    const float t = anim ? anim->CurrentStateTime() : 0.0f;
    const Shape target = Target(t, speed);

    // Falling and getting up are slow moves; everything else snaps in quickly.
    const float rate = kind_ == Kind::Fall ? 4.0f : kind_ == Kind::StandUp ? 5.0f : blendRate;
    // The exponential makes the blend independent of frame rate: at rate 14 a 0.02 s frame covers
    // about 24% of the gap, the same as two frames of 0.01 s.
    Blend(shape_, target, 1.0f - std::exp(-rate * dt));
    // The shop's turn runs on its own clock; elsewhere the body turns back the short way.
    if (kind_ == Kind::Shop) shape_.bodyYaw = target.bodyYaw;
    else shape_.bodyYaw = WrapDegrees(shape_.bodyYaw) * std::exp(-blendRate * dt);

    // Uses the blended gait, so the cadence slows along with the swing and the phase stops
    // advancing as the legs come to rest. A gait of 1 runs stepsPerSecond cycles a second.
    phase_ += dt * stepsPerSecond * kTau * std::max(shape_.legGait, 0.0f);
    const float s = std::sin(phase_);
    for (const Limb& l : limbs_) {
        // Skips limbs whose node no longer exists.
        if (!l.node) continue;
        // Opposite arm and leg swing together.
        const float sideSign = l.side == 0 ? 1.0f : -1.0f;
        float pitch, roll = 0.0f;
        if (l.arm) {
            // The minus sign sets arms against the leg of their own side: with s = 1, full gait
            // and 40 degrees of swing, the left arm gets -32 and the left leg 40, while the right
            // arm gets 32 and the right leg -40.
            pitch = shape_.armPitch[l.side] - 0.8f * swingDegrees * shape_.armGait[l.side] * s * sideSign;
            // Mirrored so that a positive armOut leads away from the body on both sides: 14 rolls
            // the left arm by -14 and the right by 14.
            roll = (l.side == 0 ? -1.0f : 1.0f) * shape_.armOut[l.side];
        } else {
            pitch = shape_.legPitch[l.side] + swingDegrees * shape_.legGait * s * sideSign;
        }
        l.node->SetLocalRotation(engine::MathUtil::Euler(glm::vec3(pitch, 0.0f, roll)));
    }
    glm::vec3 p = basePosition_;
    p.x += shape_.shiftX;
    // The absolute value gives two bobs per cycle, one for each step.
    p.y += bobHeight * shape_.legGait * std::abs(s) + shape_.lift;
    GetTransform().SetLocalPosition(p);
    // Replaces the node's local rotation outright; unlike the position, no rest rotation is added.
    GetTransform().SetLocalRotation(engine::MathUtil::Euler(glm::vec3(shape_.bodyPitch, shape_.bodyYaw, shape_.bodyRoll)));
}

}  // namespace game
