/*
 * Binds track component classes to the type names the engine's registry knows them by, and gives
 * some of their methods names as well. It is one function that runs straight through and keeps no
 * state of its own. The names are string literals, separate from the C++ identifiers, so renaming
 * a class or method in code leaves its registered name as it was. A new track component needs its
 * header included here and a line in this function.
 */
#include "game/track/TrackTypes.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "toolkit/fx/FX.h"
#include "game/run/CoreController.h"
#include "game/run/PickupSkinProvider.h"
#include "game/player/RichManagePlayer.h"
#include "game/player/TriggerMovingPlatformeHandler.h"
#include "engine/serial/TypeRegistry.h"
#include "game/track/AIBase.h"
#include "game/track/AmbiancePrefabSpawner.h"
#include "game/track/ChestRoomKey.h"
#include "game/track/ConutinuePickUpZone.h"
#include "game/track/DisableObjectOnTrigger.h"
#include "game/track/DisableObjectOnTriggerHandler.h"
#include "game/track/Doors.h"
#include "game/track/EndAnimBool.h"
#include "game/track/MovingPlatforme.h"
#include "game/track/PickUpItem.h"
#include "game/track/PrefabSpawner.h"
#include "game/track/RandomSpawnItems.h"
#include "game/track/SlotMachine.h"
#include "game/track/SlotReels.h"
#include "game/track/ThresholdRichZone.h"
#include "game/track/TriggerMovingPlatforme.h"
#include "game/track/TurnZone.h"
#include "game/track/WinZone.h"

namespace game {

// Taking a method's address needs the complete class, so forward declarations would not be enough
// for the types registered here.
void RegisterTrackTypes(engine::TypeRegistry& registry) {
    registry.RegisterComponent<PickUpItem>("PickUpItem")
        .Method("UseItem", &PickUpItem::UseItem)
        .Method("ResetItem", &PickUpItem::ResetItem)
        .Method("ReviveDependenceItem", &PickUpItem::ReviveDependenceItem)
        .Method("ApplySkin", &PickUpItem::ApplySkin);
    // A method is registered as a name paired with a member pointer; the string and the pointer
    // have to be kept in step by hand.
    registry.RegisterComponent<Doors>("Doors").Method("DisableDoors", &Doors::DisableDoors);
    registry.RegisterComponent<ConutinuePickUpZone>("ConutinuePickUpZone");
    // TryTakeThePass needs the verdict as an argument and gets no registered name, so this gate is
    // known by type alone.
    registry.RegisterComponent<ThresholdRichZone>("ThresholdRichZone");
    registry.RegisterComponent<DisableObjectOnTrigger>("DisableObjectOnTrigger");
    registry.RegisterComponent<DisableObjectOnTriggerHandler>("DisableObjectOnTriggerHandler");
    // DisableAllObject takes no arguments. UseSlotMachine needs the player and returns the result,
    // and it is not registered by name.
    registry.RegisterComponent<SlotMachine>("SlotMachine").Method("DisableAllObject", &SlotMachine::DisableAllObject);
    // The reels need no named method: they follow the machine by polling it.
    registry.RegisterComponent<SlotReels>("SlotReels");
    registry.RegisterComponent<WinZone>("WinZone").Method("Pass", &WinZone::Pass);
    registry.RegisterComponent<EndAnimBool>("EndAnimBool");

    // Turns, platforms and figures.
    registry.RegisterComponent<TurnZone>("TurnZone").Method("UseTurn", &TurnZone::UseTurn);
    registry.RegisterComponent<MovingPlatforme>("MovingPlatforme")
        .Method("ResetMovingPlatform", &MovingPlatforme::ResetMovingPlatform)
        .Method("StopAllAI", &MovingPlatforme::StopAllAI);
    registry.RegisterComponent<TriggerMovingPlatforme>("TriggerMovingPlatforme")
        .Method("ActiveObstacle", &TriggerMovingPlatforme::ActiveObstacle);
    // The character's side of the platform trigger lives with the character's
    // other handlers but belongs to this family.
    registry.RegisterComponent<TriggerMovingPlatformeHandler>("TriggerMovingPlatformeHandler");
    registry.RegisterComponent<AIBase>("AIBase").Method("StopAI", &AIBase::StopAI);

    // Spawners and keys.
    registry.RegisterComponent<PrefabSpawner>("PrefabSpawner")
        .Method("Spawn", &PrefabSpawner::Spawn)
        .Method("Clean", &PrefabSpawner::Clean)
        .Method("RecursiveSpawn", &PrefabSpawner::RecursiveSpawn);
    // Declares PrefabSpawner as the base, which is registered just above with its Spawn, Clean and
    // RecursiveSpawn methods; keep the base first.
    registry.RegisterComponent<AmbiancePrefabSpawner>("AmbiancePrefabSpawner").InheritsFrom<PrefabSpawner>();
    registry.RegisterComponent<RandomSpawnItems>("RandomSpawnItems");
    registry.RegisterComponent<ChestRoomKey>("ChestRoomKey").Method("UseKey", &ChestRoomKey::UseKey);
}

}  // namespace game
