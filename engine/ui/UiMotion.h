#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/ResetOnCopy.h"
#include "engine/ui/UiMotionClips.h"

namespace engine {

class Animator;

// Moves an interface element the way its animator's state says: each late
// update it reads the animator's current state and the time spent in it (in
// the animator's own clock, real or game time) and applies the clip of that
// state from `clips` to this node: uniform local scale, the alpha of the
// CanvasGroup on this node (if any) and an offset of the UiRect's anchored
// position (if the clip has offset curves).
//
// A state without a clip leaves the element alone, once the clip that played
// before it has been put at its end values: a state that ends on a timed
// transition is never sampled exactly at its end, and the next state (often a
// resting one with no clip) must not freeze it a frame short.
//
// The position belongs to whoever places the element: the offset rides on top
// of where code last put it. When the anchored position is not what this
// component wrote last, the new value is taken as the base and the offset is
// added to it; code that moves the element every frame (a UIMoveToTarget
// flight) therefore wins, and the offset shows on top of its path. Do not give
// flying elements offset curves.
//
// replayOnEnable sends the animator back to its default state each time the
// element is enabled, so a pooled element plays its entrance again; menus leave
// it off (their Show trigger starts the motion).
// Data: {"type": "UiMotion", "clips": "@anim/ui/MenuMotion"}; `animator` may
// name the animator of another node to drive a part of it from there.
class UiMotion : public Component {
public:
    std::shared_ptr<UiMotionClips> clips;
    Ref<Animator> animator;  // none: the animator on this node
    bool replayOnEnable = false;

    void Visit(FieldVisitor& v) override;

    // Applies the current state's clip now (the late update calls it).
    void Apply();
    Animator* DrivingAnimator() const;

protected:
    void OnEnable() override;
    void OnLateUpdate() override;

private:
    void Sample(const UiMotionClip& clip, float time);
    void ApplyOffset(const glm::vec2& offset);

    struct Runtime {
        const UiMotionClips* heldSet = nullptr;  // the set `held` indexes
        int held = -1;                           // clip applied last
        bool heldFinished = false;               // its end values were put in place
        bool wroteOffset = false;
        glm::vec2 lastWritten{0.0f};  // the anchored position this wrote
        glm::vec2 lastOffset{0.0f};   // the offset inside it
    };
    ResetOnCopy<Runtime> runtime_;
};

}  // namespace engine
