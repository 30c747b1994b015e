#include "toolkit/ToolkitAudioTypes.h"

#include "engine/core/Transform.h"
#include "engine/anim/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/serial/TypeRegistry.h"
#include "toolkit/audio/RandomAudioWithDelay.h"
#include "toolkit/audio/SFXInstance.h"
#include "toolkit/fx/FX.h"

namespace toolkit {

void RegisterToolkitAudioTypes(engine::TypeRegistry& registry) {
    registry.RegisterComponent<SFXInstance>("SFXInstance");
    registry.RegisterComponent<RandomAudioWithDelay>("RandomAudioWithDelay");
    registry.RegisterComponent<FX>("FX").Method("Play", &FX::Play).Method("PlayNow", &FX::PlayNow).Method("StopParticles", &FX::StopParticles);
}

}  // namespace toolkit
