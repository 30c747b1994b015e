/*
 * Handles the character touching a checkpoint that is not yet passed: it becomes the last
 * checkpoint, is marked as passed and is given the road axis and yaw for a later revive. Sound,
 * vibration, the publisher services and the onCheckpoints callback follow.
 */
#include "game/player/CheckpointsHandler.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/serial/FieldVisitor.h"
#include "game/player/MovePlayer.h"
#include "game/player/Player.h"
#include "game/run/Checkpoints.h"
#include "game/services/PublisherServices.h"
#include "toolkit/haptics/VibrationManager.h"

namespace game {

Checkpoints* CheckpointsHandler::LastCheckpoint() const { return lastCheckpoint_.Get(); }

// The last checkpoint and the callback are not copied, so a copy starts with no checkpoint and no
// listener.
CheckpointsHandler::CheckpointsHandler(const CheckpointsHandler& other)
    : engine::Component(other), passCheckpoint(other.passCheckpoint) {}

void CheckpointsHandler::Visit(engine::FieldVisitor& v) { engine::Field(v, "passCheckpoint", passCheckpoint); }

void CheckpointsHandler::SetLastCheckpoint(Checkpoints* checkpoint) { lastCheckpoint_ = checkpoint; }

void CheckpointsHandler::OnTriggerEnter(engine::Collider& other) {
    Checkpoints* checkpoint = other.Owner().GetComponentInParent<Checkpoints>();
    // Keeps a checkpoint passed earlier from becoming the last one again when the character
    // touches it once more.
    if (!checkpoint || checkpoint->IsPass()) return;
    lastCheckpoint_ = checkpoint;
    checkpoint->PassCheckpoint();
    // The road's axis and heading here, for a revive after a later turn.
    if (Player* player = Owner().GetComponentInParent<Player>(engine::Search{true, true})) {
        // Without a mover the axis falls back to true.
        const bool verti = player->movePlayer ? player->movePlayer->Verti() : true;
        checkpoint->RememberPassPose(verti, player->GetTransform().EulerAngles().y);
    }
    passCheckpoint.Play(&GetTransform());
    toolkit::VibrationManager::Vibrate(toolkit::VibrationType::MEDIUM);
    PublisherServices::Instance().OnGamePlayed();
    // Comes last, so the listener finds the last checkpoint and its pass pose already stored.
    onCheckpoints(*checkpoint);
}

void CheckpointsHandler::UnPause() { engine::Time::SetTimeScale(1.0f); }

}  // namespace game
