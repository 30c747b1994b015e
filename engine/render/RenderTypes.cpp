/*
 * Ties data names to the render classes, so that files can name them in their "type" entries.
 */
#include "engine/render/RenderTypes.h"

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {

void RegisterRenderTypes(TypeRegistry& registry) {
    registry.RegisterAsset<Material>("Material");
    registry.RegisterComponent<Camera>("Camera");
    registry.RegisterComponent<MeshRenderer>("MeshRenderer");
    // Naming the base class matters because the two are registered as separate types.
    registry.RegisterComponent<SkinnedMeshRenderer>("SkinnedMeshRenderer").InheritsFrom<MeshRenderer>();
    registry.RegisterComponent<Light>("Light");
    registry.RegisterComponent<RenderSettings>("RenderSettings");
    // Play, Stop and Clear each have two overloads, so the casts pick the one without arguments,
    // which also reaches child systems.
    registry.RegisterComponent<ParticleSystem>("ParticleSystem")
        .Method("Play", static_cast<void (ParticleSystem::*)()>(&ParticleSystem::Play))
        .Method("Stop", static_cast<void (ParticleSystem::*)()>(&ParticleSystem::Stop))
        .Method("Clear", static_cast<void (ParticleSystem::*)()>(&ParticleSystem::Clear));
}

}  // namespace engine
