/*
 * Binds three component types, and those of their methods that can be called by name, to string
 * names in the type registry.
 */
#include "game/app/AppTypes.h"

#include "engine/serial/TypeRegistry.h"
#include "game/app/AppController.h"
#include "game/app/AppSettings.h"
#include "game/app/SavedDataController.h"

namespace game {

void RegisterAppTypes(engine::TypeRegistry& registry) {
    // The listed methods take no arguments; ResetData, which needs two here, is left out. The
    // strings are separate literals, so renaming a C++ method does not change its registered name.
    registry.RegisterComponent<AppController>("AppController")
        .Method("Go", &AppController::Go)
        .Method("Quit", &AppController::Quit)
        .Method("Restart", &AppController::Restart)
        .Method("OnChestRoomKeyCountDidChange", &AppController::OnChestRoomKeyCountDidChange)
        .Method("ShowHouse", &AppController::ShowHouse)
        .Method("HideHouse", &AppController::HideHouse)
        .Method("InverseSdkLogLevel", &AppController::InverseSdkLogLevel)
        .Method("DebugNextLevel", &AppController::DebugNextLevel)
        .Method("DebugRich", &AppController::DebugRich)
        .Method("DebugPoor", &AppController::DebugPoor);
    registry.RegisterComponent<AppSettings>("AppSettings").Method("Apply", &AppSettings::Apply);
    // SaveData is the one registered method that returns a value. ResetData here takes no
    // arguments and replaces the whole record.
    registry.RegisterComponent<SavedDataController>("SavedDataController")
        .Method("SaveData", &SavedDataController::SaveData)
        .Method("ResetData", &SavedDataController::ResetData)
        .Method("ClearData", &SavedDataController::ClearData);
}

}  // namespace game
