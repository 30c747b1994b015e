/*
 * Plain tuning values for the house, held by value inside MetaDef: Visit gives the serializer a
 * name for each, and MetaDef::AfterLoad checks only housePrefab, so the four numbers reach their
 * users as they were written.
 */
#pragma once

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/serial/FieldVisitor.h"

namespace game {

// House tuning, held by MetaDef.
struct HouseBuildingDef {
    engine::Ref<engine::SceneObject> housePrefab;  // created under the application's house container
    float hideRoomDelay = 0.0f;
    int minimumLevel = 0;
    float popupMinDelay = 0.0f;
    int popupEveryXGames = 0;

    void Visit(engine::FieldVisitor& v) {
        engine::Field(v, "housePrefab", housePrefab);
        engine::Field(v, "hideRoomDelay", hideRoomDelay);
        engine::Field(v, "minimumLevel", minimumLevel);
        engine::Field(v, "popupMinDelay", popupMinDelay);
        engine::Field(v, "popupEveryXGames", popupEveryXGames);
    }
};

}  // namespace game
