/*
 * Poses a node, and its camera's field of view, from the state an animator is in. Each late update
 * Apply finds the animator, notices whether a state was entered since the last call, works out the
 * target pose and blends towards it from the pose held at entry. The rest pose must be captured
 * first, as clip poses are built on it. CheckTemplate reports setups that could not play, such as
 * a missing animator or an unknown state.
 */
#include "engine/anim/Motion.h"

#include "engine/anim/Animator.h"
#include "engine/anim/MotionCurves.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/MathUtil.h"
#include "engine/render/Camera.h"
#include "engine/serial/FieldVisitor.h"

namespace engine {

namespace {

// Smooth step with zero slope at both ends: 0.25 gives 0.0625 * 2.5 = 0.156. The clamp keeps the
// weight at 1 once the glide time has passed.
float Eased(float t) {
    t = MathUtil::Clamp01(t);
    return t * t * (3.0f - 2.0f * t);
}

float ValueOr(const AnimationCurve& curve, float time, float otherwise) {
    return curve.Length() > 0 ? curve.Evaluate(time) : otherwise;
}

}  // namespace

void Motion::Visit(FieldVisitor& v) {
    Field(v, "clips", clips);
    Field(v, "animator", animator);
}

Animator* Motion::DrivingAnimator() const {
    if (Animator* a = animator.Get()) return a;
    if (Animator* a = runtime_->driver.Get()) return a;
    return HasOwner() ? Owner().GetComponentInParent<Animator>() : nullptr;
}

void Motion::CheckTemplate(AssetProblems& problems) const {
    if (!clips) problems.Fail("clips", "expected a MotionClips asset");
    const Animator* driver = animator.Get();
    if (!driver) driver = Owner().GetComponentInParent<Animator>(Search{.includeInactive = true});
    if (!driver) {
        problems.Fail("animator", "no animator drives this motion: none named, none on this node or above");
        return;
    }
    const auto& asset = driver->ControllerAsset();
    if (!asset || !asset->Controller()) {
        problems.Fail("animator", "the animator that drives this motion has no controller");
        return;
    }
    if (!clips) return;
    for (size_t i = 0; i < clips->clips.size(); ++i) {
        const std::string& state = clips->clips[i].state;
        if (asset->Controller()->FindState(state) < 0)
            problems.Fail("clips[" + std::to_string(i) + "].state",
                          "state '" + state + "' of " + clips->Path() + " is not a state of the animator's controller " +
                              asset->Path());
    }
    // Write changes the lens only through a Camera on this same node, so a set with a fov curve
    // needs one here.
    if ((clips->Channels() & MotionClips::kFov) && !Owner().GetComponent<Camera>())
        problems.Fail("clips", clips->Path() + " changes a field of view and this node has no Camera");
}

void Motion::OnStart() { CaptureRest(); }

void Motion::OnLateUpdate() { Apply(); }

void Motion::CaptureRest() {
    Runtime& rt = *runtime_;
    // The camera comes first because CurrentPose reads the field of view through it.
    rt.camera = Owner().GetComponent<Camera>();
    rt.rest = CurrentPose();
    rt.started = true;
    rt.set = nullptr;  // the state playing now counts as just entered...
    rt.snap = true;    // ...and is shown at once: a camera starts on its menu framing, not gliding to it
}

Motion::Pose Motion::CurrentPose() const {
    const Transform& t = GetTransform();
    Pose pose{t.LocalPosition(), t.LocalRotation(), t.LocalScale(), 0.0f};
    if (const Camera* camera = runtime_->camera.Get()) pose.fov = camera->fieldOfView;
    return pose;
}

void Motion::Listen(Animator* driver) {
    Runtime& rt = *runtime_;
    // The old animator's listener goes first, so that entries counts the state entries of one
    // animator only.
    if (Animator* old = rt.listened.Get()) old->onStateEnter.Remove(rt.listener);
    rt.listened = driver;
    rt.listener = driver->onStateEnter.Add(this, [this](const std::string&) { ++runtime_->entries; });
    rt.set = nullptr;  // a new driver: start from where the node is
}

void Motion::Apply() {
    if (!HasOwner()) return;
    Runtime& rt = *runtime_;
    if (!rt.started) CaptureRest();
    Animator* a = DrivingAnimator();
    if (!a || !clips) return;
    if (!animator && rt.driver.Get() != a) rt.driver = a;
    if (rt.listened.Get() != a) Listen(a);

    const int index = clips->Find(a->CurrentStateName());
    // The entry count catches a state entered again, where the index stays the same; the index
    // catches a change that raised no enter event.
    if (rt.set != clips.get() || rt.entries != rt.seenEntries || index != rt.clip) {
        // Taken from the node as it is now, so a glide cut short halfway goes on from there
        // without a jump.
        rt.from = CurrentPose();
        rt.set = clips.get();
        rt.channels = clips->Channels();
        rt.clip = index;
        rt.seenEntries = rt.entries;
        rt.snapped = rt.snap;
        rt.snap = false;
    }

    const float time = a->CurrentStateTime();
    const MotionClip* clip = index >= 0 ? &clips->clips[index] : nullptr;
    const Pose target = clip ? ClipPose(*clip, MotionCurves::ClipTime(time, clip->EndTime(), clip->loop)) : rt.rest;
    const float blend = clip ? clip->blendIn : clips->restBlend;
    // A blend of 0 skips the division and shows the target at once. With blendIn 0.4 and 0.1
    // seconds in the state, the weight is Eased(0.25) = 0.156.
    const float w = blend > 0.0f && !rt.snapped ? Eased(time / blend) : 1.0f;

    Pose pose;
    pose.position = MathUtil::LerpUnclamped(rt.from.position, target.position, w);
    pose.rotation = glm::slerp(rt.from.rotation, target.rotation, w);
    pose.scale = MathUtil::LerpUnclamped(rt.from.scale, target.scale, w);
    pose.fov = MathUtil::LerpUnclamped(rt.from.fov, target.fov, w);
    std::uint8_t channels = rt.channels;
    // ClipPose fills a missing fov curve with the rest value, which would pull the lens back if
    // written.
    if (clip && clip->fov.Length() == 0) channels &= ~MotionClips::kFov;  // this clip leaves the lens alone
    Write(pose, channels);
}

// Position is added along the parent's axes, rotation is applied in the rest pose's own axes, and
// scale multiplies: a rest scale of 2 with a curve value of 1.5 gives 3. The field of view
// replaces the rest value rather than adding to it.
Motion::Pose Motion::ClipPose(const MotionClip& clip, float time) const {
    const Pose& rest = runtime_->rest;
    Pose pose;
    pose.position = rest.position + glm::vec3(ValueOr(clip.posX, time, 0.0f), ValueOr(clip.posY, time, 0.0f),
                                              ValueOr(clip.posZ, time, 0.0f));
    pose.rotation = rest.rotation * MathUtil::Euler(ValueOr(clip.rotX, time, 0.0f), ValueOr(clip.rotY, time, 0.0f),
                                                    ValueOr(clip.rotZ, time, 0.0f));
    pose.scale = rest.scale * ValueOr(clip.scale, time, 1.0f);
    pose.fov = ValueOr(clip.fov, time, rest.fov);
    return pose;
}

void Motion::Write(const Pose& pose, std::uint8_t channels) {
    Transform& t = GetTransform();
    const bool position = channels & MotionClips::kPosition, rotation = channels & MotionClips::kRotation;
    if (position && rotation)
        t.SetLocalPositionAndRotation(pose.position, pose.rotation);
    else if (position)
        t.SetLocalPosition(pose.position);
    else if (rotation)
        t.SetLocalRotation(pose.rotation);
    if (channels & MotionClips::kScale) t.SetLocalScale(pose.scale);
    if (channels & MotionClips::kFov)
        if (Camera* camera = runtime_->camera.Get()) camera->fieldOfView = pose.fov;
}

}  // namespace engine
