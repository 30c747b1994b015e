#pragma once

#include <cstdint>
#include <memory>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/MotionClips.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/render/ResetOnCopy.h"

namespace engine {

class Animator;
class Camera;

// Moves its own node the way its animator's current state says: each late
// update it plays that state's clip from `clips` on the node's local pose (and
// on the field of view of the Camera on the node), as UiMotion does for
// interface elements.
//
// The rest pose is the node's local pose (and camera field of view) when the
// component starts, i.e. the template's placement; clips are offsets from it.
// The state current at that moment is shown at once, without a glide.
// On entering a state the node glides from the pose it has then to the clip's
// pose over the clip's `blendIn` seconds (eased in and out), or to the rest
// pose over the set's `restBlend` when the state has no clip. Re-entering the
// same state (a trigger fired again) starts its clip over. Time is the
// animator's own clock, so a game-time animator freezes with the game.
//
// Only the parts of the pose that some clip of the set moves are written
// (MotionClips::Channels): the node's other parts stay free for code or for a
// second Motion with another set.
//
// Data: {"type": "Motion", "clips": "@anim/motion/DoorOpen", "animator": "#Door:Animator"};
// without `animator` the one on this node drives it, else the nearest above.
// A template is refused when no animator is found or a clip names a state that
// the animator's controller lacks.
class Motion : public Component {
public:
    std::shared_ptr<MotionClips> clips;
    Ref<Animator> animator;  // none: the animator on this node, else the nearest above

    void Visit(FieldVisitor& v) override;
    void CheckTemplate(AssetProblems& problems) const override;

    // The animator that drives this motion (the named one, or the nearest).
    Animator* DrivingAnimator() const;
    // Plays the current state on the node now (the late update calls it).
    void Apply();

    struct Pose {
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
        float fov = 0.0f;
    };
    const Pose& RestPose() const { return runtime_->rest; }

protected:
    void OnStart() override;
    void OnLateUpdate() override;

private:
    void CaptureRest();
    void Listen(Animator* driver);
    Pose CurrentPose() const;
    Pose ClipPose(const MotionClip& clip, float time) const;
    void Write(const Pose& pose, std::uint8_t channels);

    struct Runtime {
        bool started = false;
        Pose rest;
        Ref<Camera> camera;
        Ref<Animator> driver;           // found once, looked for again when it dies
        Ref<Animator> listened;         // whose state entries `entries` counts
        ListenerId listener = 0;
        unsigned entries = 0;           // state entries seen by the listener
        unsigned seenEntries = 0;       // ... when the playing clip was chosen
        const MotionClips* set = nullptr;  // the set `clip` indexes
        std::uint8_t channels = 0;
        int clip = -1;                  // the playing clip; -1: the rest pose
        Pose from;                      // the pose at the state's entry
        bool snap = false;              // the next state chosen is shown without a glide
        bool snapped = false;           // the playing state was
    };
    ResetOnCopy<Runtime> runtime_;
};

}  // namespace engine
