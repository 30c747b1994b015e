#include "engine/EngineTypes.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorControllerAsset.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {

void RegisterEngineTypes(TypeRegistry& registry) {
    RegisterPhysicsTypes(registry);
    registry.RegisterComponent<Animator>("Animator");
    registry.RegisterAsset<AnimatorControllerAsset>("AnimatorController");
}

}  // namespace engine
