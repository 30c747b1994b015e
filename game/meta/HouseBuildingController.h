#pragma once

#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace game {

class AppController;

// The house's rules and saved state. For now it builds the house model at
// each return to the menu and counts started runs toward the house popup;
// rooms, purchases and the onboarding come with the house screens.
class HouseBuildingController {
public:
    explicit HouseBuildingController(AppController& app);

    AppController& app;
    engine::Ref<engine::SceneObject> CurrentHouse;  // the house model in the scene, or none
    engine::Callback<> onRoomChanged;
    engine::Callback<> onRoomUpgraded;

    static bool IsFeatureActive();     // "House_Building"
    static bool IsOnboardingActive();  // "House_Onboarding"

    // (Re)creates the house under `parent`; without the feature there is none.
    void Init(engine::Transform* parent);
    // Counts a started run toward the house popup.
    void OnGameStart();
    // Whole-house view (the only one until rooms come).
    void SelectRoom(std::nullptr_t);
    void QuitRoom() { SelectRoom(nullptr); }
};

}  // namespace game
