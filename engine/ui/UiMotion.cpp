/*
 * Plays curves on an interface element in step with its animator. Each late update, Apply finds
 * the clip of the animator's state, works out the clip time and hands both to Sample, which writes
 * scale, alpha and offset. The runtime record remembers between updates which clip ran last and
 * which offset was written, so a clip can be finished and an offset taken back out.
 */
#include "engine/ui/UiMotion.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/anim/MotionCurves.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiRect.h"

namespace engine {

void UiMotion::Visit(FieldVisitor& v) {
    Field(v, "clips", clips);
    Field(v, "animator", animator);
    Field(v, "replayOnEnable", replayOnEnable);
}

Animator* UiMotion::DrivingAnimator() const {
    if (Animator* a = animator.Get()) return a;
    return HasOwner() ? Owner().GetComponent<Animator>() : nullptr;
}

void UiMotion::OnEnable() {
    if (!replayOnEnable) return;
    Animator* a = DrivingAnimator();
    if (!a || !a->ControllerAsset()) return;
    const auto controller = a->ControllerAsset()->Controller();
    if (!controller || controller->states.empty()) return;
    const int start = controller->defaultState;
    // An out-of-range default falls back to the first state: with 3 states, a start of 5 or -1
    // plays states[0], which exists because an empty list has returned above.
    a->Play(controller->states[start >= 0 && start < static_cast<int>(controller->states.size()) ? start : 0].name);
    // Forgets the clip held before the disable; otherwise a default state without a clip could
    // make Apply put that clip's end values on the element.
    runtime_->held = -1;
}

void UiMotion::OnLateUpdate() { Apply(); }

void UiMotion::Apply() {
    Animator* a = DrivingAnimator();
    if (!a || !clips) return;
    Runtime& rt = *runtime_;
    if (rt.heldSet != clips.get()) {  // the set was swapped: indices mean nothing now
        rt.heldSet = clips.get();
        rt.held = -1;
    }
    const std::string& state = a->CurrentStateName();
    const int index = clips->Find(state);
    if (index < 0) {
        // Done once per held clip: with heldFinished set, later updates in clipless states write
        // nothing and leave the element to other code.
        if (rt.held >= 0 && !rt.heldFinished) {
            const UiMotionClip& last = clips->clips[rt.held];
            Sample(last, last.EndTime());
            rt.heldFinished = true;
        }
        return;
    }
    float time = a->CurrentStateTime();
    if (const auto& asset = a->ControllerAsset(); asset && asset->Controller()) {
        const AnimatorController& controller = *asset->Controller();
        const int s = controller.FindState(state);
        if (s >= 0) time = MotionCurves::ClipTime(time, controller.states[s].duration, controller.states[s].loop);
    }
    rt.held = index;
    rt.heldFinished = false;
    Sample(clips->clips[index], time);
}

void UiMotion::Sample(const UiMotionClip& clip, float time) {
    if (clip.scale.Length() > 0) GetTransform().SetLocalScale(glm::vec3(clip.scale.Evaluate(time)));
    if (clip.alpha.Length() > 0)
        if (CanvasGroup* group = Owner().GetComponent<CanvasGroup>()) group->alpha = clip.alpha.Evaluate(time);
    if (clip.HasOffset()) ApplyOffset({clip.offsetX.Evaluate(time), clip.offsetY.Evaluate(time)});
}

void UiMotion::ApplyOffset(const glm::vec2& offset) {
    UiRect* rect = Owner().GetComponent<UiRect>();
    if (!rect) return;
    Runtime& rt = *runtime_;
    // Example on one axis: base 100 and offset 10 wrote 110. If it still reads 110, the base is
    // 110 - 10 = 100 and a new offset of 15 gives 115. If code moved it to 200, the base is 200
    // and the result 215.
    const glm::vec2 now = rect->AnchoredPosition();
    // Moved by someone else since: their position is the new base.
    const glm::vec2 base = rt.wroteOffset && now == rt.lastWritten ? now - rt.lastOffset : now;
    const glm::vec2 next = base + offset;
    rect->SetAnchoredPosition(next);
    rt.wroteOffset = true;
    rt.lastWritten = next;
    rt.lastOffset = offset;
}

}  // namespace engine
