/*
 * Tells the engine's type registry which run classes exist and by what text name each is known.
 * The data assets come first, then the components, some of which also list methods to be reached
 * by name. The names are plain strings, separate from the C++ identifiers, so renaming a class or
 * method in code leaves its registered name as it was.
 */
#include "game/run/RunTypes.h"

#include "engine/serial/TypeRegistry.h"
#include "game/run/Checkpoints.h"
#include "game/run/ChestRoomController.h"
#include "game/run/CoreController.h"
#include "game/run/CoreDef.h"
#include "game/run/CoreDefProvider.h"
#include "game/run/PickupSkinProvider.h"
#include "game/run/ProgressionDef.h"
#include "game/run/SampleTarget.h"
#include "game/run/ScoreController.h"
#include "game/run/Section.h"

namespace game {

void RegisterRunTypes(engine::TypeRegistry& registry) {
    registry.RegisterAsset<CoreDef>("CoreDef");
    registry.RegisterAsset<ProgressionDef>("ProgressionDef");

    registry.RegisterComponent<CoreDefProvider>("CoreDefProvider");
    // Each .Method in the chain ties a text name to a member function of the component at the head
    // of the chain; a method left out gets no name here.
    registry.RegisterComponent<CoreController>("CoreController")
        .Method("Go", &CoreController::Go)
        .Method("Revive", &CoreController::Revive)
        .Method("WinCurrencies", &CoreController::WinCurrencies)
        .Method("ChangeRichValueStartRV", &CoreController::ChangeRichValueStartRV)
        .Method("GenerateLevel", &CoreController::GenerateLevel)
        .Method("EndSection", &CoreController::EndSection)
        .Method("GameOver", &CoreController::GameOver);
    registry.RegisterComponent<ScoreController>("ScoreController");
    registry.RegisterComponent<Section>("Section").Method("Test", &Section::Test);
    registry.RegisterComponent<Checkpoints>("Checkpoints")
        .Method("PassCheckpoint", &Checkpoints::PassCheckpoint)
        .Method("InstantiatePrefab", &Checkpoints::InstantiatePrefab);
    registry.RegisterComponent<ChestRoomController>("ChestRoomController");
    registry.RegisterComponent<PickupSkinProvider>("PickupSkinProvider");
    registry.RegisterComponent<SampleTarget>("SampleTarget");
}

}  // namespace game
