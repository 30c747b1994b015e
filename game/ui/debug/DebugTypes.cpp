/*
 * Makes the debug panel, its toggle and the frame counter known to the type registry, each under
 * the string that data uses for its type. Every chained Method call pairs a string with a member
 * function, so that data can wire a control to it by name. The strings are a contract with the
 * data: renaming a C++ method leaves the data valid as long as its string stays.
 */
#include "game/ui/debug/DebugTypes.h"

#include "engine/serial/TypeRegistry.h"
#include "game/ui/debug/FpsCounter.h"
#include "game/ui/debug/UIDebug.h"
#include "game/ui/debug/UIDebugToggle.h"

namespace game {

void RegisterDebugTypes(engine::TypeRegistry& registry) {
    // ResetData, ToggleUI and ToggleItemsNoSafe take a bool and are not registered: two wrappers
    // fix the argument of the first, and OnCreate binds the switches to the others.
    registry.RegisterComponent<UIDebug>("UIDebug")
        .Method("UpdateInfo", &UIDebug::UpdateInfo)
        .Method("ResetDataClearCohort", &UIDebug::ResetDataClearCohort)
        .Method("ResetDataKeepCohort", &UIDebug::ResetDataKeepCohort)
        .Method("ClearDataAndQuit", &UIDebug::ClearDataAndQuit)
        .Method("RestartLevel", &UIDebug::RestartLevel)
        .Method("QuitLevel", &UIDebug::QuitLevel)
        .Method("Finish", &UIDebug::Finish)
        .Method("Rich", &UIDebug::Rich)
        .Method("Poor", &UIDebug::Poor)
        .Method("LevelUp", &UIDebug::LevelUp)
        .Method("Gain1ChestRoomKey", &UIDebug::Gain1ChestRoomKey)
        .Method("InverseSdkLogLevel", &UIDebug::InverseSdkLogLevel)
        .Method("OpenLevels", &UIDebug::OpenLevels)
        .Method("OpenAbCohorts", &UIDebug::OpenAbCohorts)
        .Method("OpenAmbiances", &UIDebug::OpenAmbiances)
        .Method("ClearSearchResult", &UIDebug::ClearSearchResult)
        .Method("CloseSearchResult", &UIDebug::CloseSearchResult)
        .Method("NextPage", &UIDebug::NextPage)
        .Method("PreviousPage", &UIDebug::PreviousPage);
    registry.RegisterComponent<UIDebugToggle>("UIDebugToggle")
        .Method("ToggleClicked", &UIDebugToggle::ToggleClicked)
        .Method("SubmitPassword", &UIDebugToggle::SubmitPassword)
        .Method("Open", &UIDebugToggle::Open)
        .Method("Close", &UIDebugToggle::Close);
    registry.RegisterComponent<FpsCounter>("FpsCounter").Method("ToggleVisibility", &FpsCounter::ToggleVisibility);
}

}  // namespace game
