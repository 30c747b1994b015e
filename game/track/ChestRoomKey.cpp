#include "game/track/ChestRoomKey.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/serial/FieldVisitor.h"
#include "toolkit/haptics/VibrationManager.h"

namespace game {

void ChestRoomKey::Visit(engine::FieldVisitor& v) { engine::Field(v, "onPickUpKey", onPickUpKey); }

void ChestRoomKey::UseKey() {
    // The spot lingers until the end of the frame: a second volume of the
    // character touching the key in the same step must not count it twice.
    if (used_) return;
    used_ = true;
    onPickUpKey();
    toolkit::VibrationManager::Vibrate(toolkit::VibrationType::MEDIUM);
    engine::Destroy(&Owner());
}

}  // namespace game
