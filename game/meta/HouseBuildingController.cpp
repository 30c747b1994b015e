#include "game/meta/HouseBuildingController.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/app/AppController.h"
#include "game/app/SavedData.h"
#include "game/meta/MetaDef.h"
#include "toolkit/ab/ABFeatures.h"
#include "toolkit/ab/ABFeaturesController.h"

namespace game {

namespace {
bool Feature(const char* name) {
    toolkit::ABFeaturesController* features = toolkit::ABFeaturesController::Instance();
    return features && features->IsFeatureActive(name, true);
}
}  // namespace

HouseBuildingController::HouseBuildingController(AppController& owner) : app(owner) {}

bool HouseBuildingController::IsFeatureActive() { return Feature(toolkit::ABFeatures::House_Building); }
bool HouseBuildingController::IsOnboardingActive() { return Feature(toolkit::ABFeatures::House_Onboarding); }

void HouseBuildingController::Init(engine::Transform* parent) {
    if (engine::SceneObject* house = CurrentHouse.Get()) engine::Destroy(house);
    CurrentHouse = nullptr;
    if (!IsFeatureActive()) return;
    engine::SceneObject* prefab = app.metaDef ? app.metaDef->house.housePrefab.Get() : nullptr;
    if (prefab && parent) CurrentHouse = parent->Owner().GetScene().Instantiate(*prefab, parent);
    SelectRoom(nullptr);
    HouseBuildingData& house = app.Data().houseData;
    if (house.remainingGamesToShowPopup < 0 && app.metaDef) {
        house.remainingGamesToShowPopup = app.metaDef->house.popupEveryXGames;
        app.SaveData();
    }
}

void HouseBuildingController::OnGameStart() {
    HouseBuildingData& house = app.Data().houseData;
    if (house.remainingGamesToShowPopup <= 0) return;
    --house.remainingGamesToShowPopup;
    app.SaveData();
}

void HouseBuildingController::SelectRoom(std::nullptr_t) { onRoomChanged.Invoke(); }

}  // namespace game
