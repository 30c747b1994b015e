/*
 * Binds the sound, effect and haptics component classes to the string names under which the type
 * registry knows them. One function makes all the registrations on the registry passed in and
 * keeps no state of its own. Methods that are to be reached by name are chained onto their type's
 * registration as pairs of a string and a member pointer.
 */
#include "toolkit/ToolkitAudioTypes.h"

#include "engine/serial/TypeRegistry.h"
#include "toolkit/audio/AudioManager.h"
#include "toolkit/audio/ButtonClickSound.h"
#include "toolkit/audio/ButtonSoundsController.h"
#include "toolkit/audio/RandomAudioWithDelay.h"
#include "toolkit/audio/SFXInstance.h"
#include "toolkit/fx/FX.h"
#include "toolkit/fx/FXCamAnimator.h"
#include "toolkit/haptics/VibrationCameraShake.h"

namespace toolkit {

void RegisterToolkitAudioTypes(engine::TypeRegistry& registry) {
    registry.RegisterComponent<SFXInstance>("SFXInstance");
    registry.RegisterComponent<RandomAudioWithDelay>("RandomAudioWithDelay").Method("PlayNext", &RandomAudioWithDelay::PlayNext);
    registry.RegisterComponent<AudioManager>("AudioManager")
        .Method("StopCurrentMusic", &AudioManager::StopCurrentMusic)
        .Method("StopCrossFade", &AudioManager::StopCrossFade);
    registry.RegisterComponent<ButtonSoundsController>("ButtonSoundsController")
        .Method("OnButtonClick", &ButtonSoundsController::OnButtonClick);
    registry.RegisterComponent<ButtonClickSound>("ButtonClickSound");
    // The strings are separate from the C++ identifiers: renaming a class or method in code leaves
    // its registered name alone, while changing a string breaks whatever still uses the old one.
    registry.RegisterComponent<FX>("FX")
        .Method("Play", &FX::Play)
        .Method("PlayNow", &FX::PlayNow)
        .Method("PlayParticles", &FX::PlayParticles)
        .Method("StopParticles", &FX::StopParticles);
    registry.RegisterComponent<FXCamAnimator>("FXCamAnimator");
    registry.RegisterComponent<VibrationCameraShake>("VibrationCameraShake");
}

}  // namespace toolkit
