/*
 * Fills a type registry in one pass: physics, render, interface and audio types through their own
 * functions, then the animation components and assets directly. The strings given here are the
 * names that data uses, so renaming one breaks data that mentions it.
 */
#include "engine/EngineTypes.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorControllerAsset.h"
#include "engine/anim/Motion.h"
#include "engine/anim/MotionClips.h"
#include "engine/audio/AudioTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {

void RegisterEngineTypes(TypeRegistry& registry) {
    RegisterPhysicsTypes(registry);
    RegisterRenderTypes(registry);
    RegisterUiTypes(registry);
    RegisterAudioTypes(registry);
    registry.RegisterComponent<Animator>("Animator");
    registry.RegisterAsset<AnimatorControllerAsset>("AnimatorController");
    // Apply is also registered by name, so an animation event called "Apply" can reach it through
    // the registry.
    registry.RegisterComponent<Motion>("Motion").Method("Apply", &Motion::Apply);
    registry.RegisterAsset<MotionClips>("MotionClips");
}

}  // namespace engine
