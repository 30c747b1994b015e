/*
 * Enters the character's components in the engine's type registry under fixed names, so that data
 * naming a type, as the sample in PlayerGauge.h does, can be matched to its class. It holds no
 * state of its own; RegisterPlayerTypes has to run before such data is loaded. Some entries also
 * attach methods under a name, for callers that know only the name.
 */
#include "game/player/PlayerTypes.h"

#include "game/run/Checkpoints.h"
#include "game/track/ConutinuePickUpZone.h"
#include "game/track/PickUpItem.h"
#include "game/track/SlotMachine.h"
#include "game/track/ThresholdRichZone.h"
#include "game/track/WinZone.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Rigidbody.h"
#include "engine/core/SceneObject.h"
#include "game/run/Section.h"
#include "toolkit/fx/FX.h"
#include "engine/serial/TypeRegistry.h"
#include "game/player/AIHandler.h"
#include "game/player/CamController.h"
#include "game/player/CharacterPose.h"
#include "game/player/CheckpointsHandler.h"
#include "game/player/ContinuePickUpHandler.h"
#include "game/player/InputController.h"
#include "game/player/MovePlayer.h"
#include "game/player/PickUpItemHandler.h"
#include "game/player/Player.h"
#include "game/player/PlayerGauge.h"
#include "game/player/RichLevelObject.h"
#include "game/player/RichManagePlayer.h"
#include "game/player/SlotMachineHandler.h"
#include "game/player/StepsSounds.h"
#include "game/player/SwerveXInputHandler.h"
#include "game/player/SwerveXSmoothMover.h"
#include "game/player/ThresholdRichHandler.h"
#include "game/player/TurnZoneHandler.h"
#include "game/player/VisualPlayerRichPoor.h"
#include "game/player/WinHandler.h"

namespace game {

void RegisterPlayerTypes(engine::TypeRegistry& registry) {
    // The string is the key and is separate from the C++ name: renaming the class does not change
    // it, while changing the string breaks data that still uses the old one. WinMillionaire and
    // the contact reactions are public but not listed, so this entry does not offer them by name.
    registry.RegisterComponent<Player>("Player")
        .Method("Go", &Player::Go)
        .Method("Revive", &Player::Revive)
        .Method("ShopSkinMode", &Player::ShopSkinMode)
        .Method("ExitShopSkinMode", &Player::ExitShopSkinMode);
    // The mover's Go and Revive are not listed, and Player::Go and Player::Revive forward to them;
    // EndTurn has no such forwarding in Player.
    registry.RegisterComponent<MovePlayer>("MovePlayer").Method("EndTurn", &MovePlayer::EndTurn);
    registry.RegisterComponent<RichManagePlayer>("RichManagePlayer");
    registry.RegisterComponent<CharacterPose>("CharacterPose");
    registry.RegisterComponent<VisualPlayerRichPoor>("VisualPlayerRichPoor");
    registry.RegisterComponent<PlayerGauge>("PlayerGauge");
    registry.RegisterComponent<RichLevelObject>("RichLevelObject");
    registry.RegisterComponent<StepsSounds>("StepsSounds");

    registry.RegisterComponent<SwerveXInputHandler>("SwerveXInputHandler");
    registry.RegisterComponent<SwerveXSmoothMover>("SwerveXSmoothMover");
    registry.RegisterComponent<InputController>("InputController");

    registry.RegisterComponent<PickUpItemHandler>("PickUpItemHandler");
    registry.RegisterComponent<ContinuePickUpHandler>("ContinuePickUpHandler");
    registry.RegisterComponent<ThresholdRichHandler>("ThresholdRichHandler");
    registry.RegisterComponent<WinHandler>("WinHandler");
    registry.RegisterComponent<SlotMachineHandler>("SlotMachineHandler");
    registry.RegisterComponent<CheckpointsHandler>("CheckpointsHandler").Method("UnPause", &CheckpointsHandler::UnPause);
    registry.RegisterComponent<AIHandler>("AIHandler");
    registry.RegisterComponent<TurnZoneHandler>("TurnZoneHandler");

    // Player::Go and Player::Revive make no direct call to the camera, so its own Go and Revive
    // are listed here as separate entries.
    registry.RegisterComponent<CamController>("CamController")
        .Method("Go", &CamController::Go)
        .Method("GameOver", &CamController::GameOver)
        .Method("Revive", &CamController::Revive)
        .Method("ExitHouse", &CamController::ExitHouse)
        .Method("ExitShop", &CamController::ExitShop);
}

}  // namespace game
