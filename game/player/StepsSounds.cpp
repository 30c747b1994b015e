/*
 * Picks the footstep clips from the character's current richness and asks the audio player for the
 * next one on each update while the character moves.
 */
#include "game/player/StepsSounds.h"

#include "engine/audio/AudioClip.h"
#include "engine/serial/FieldVisitor.h"
#include "game/player/MovePlayer.h"
#include "game/player/Player.h"
#include "game/player/RichManagePlayer.h"
#include "game/run/CoreDef.h"
#include "toolkit/audio/RandomAudioWithDelay.h"

namespace game {

// Copies the designer fields; the references still point to the same player and audio object until
// they are rebound.
StepsSounds::StepsSounds(const StepsSounds& other)
    : CoreBehaviour(other),
      player(other.player),
      randomAudio(other.randomAudio),
      minLevelHeelsSound(other.minLevelHeelsSound),
      normalSteps(other.normalSteps),
      HeelsSteps(other.HeelsSteps) {}

void StepsSounds::Visit(engine::FieldVisitor& v) {
    engine::Field(v, "player", player);
    engine::Field(v, "randomAudio", randomAudio);
    engine::Field(v, "minLevelHeelsSound", minLevelHeelsSound);
    engine::Field(v, "normalSteps", normalSteps);
    engine::Field(v, "HeelsSteps", HeelsSteps);
}

void StepsSounds::OnUpdate() {
    Player* p = player.Get();
    toolkit::RandomAudioWithDelay* audio = randomAudio.Get();
    // Below 0.01 the character counts as standing, so no step is requested.
    if (!p || !audio || !p->movePlayer || p->movePlayer->Speed() < 0.01f) return;
    CoreDef* def = GetCoreDef();
    const int rich = p->richManagePlayer ? p->richManagePlayer->RichPoor() : 0;
    // Without a def the normal steps play; without a richness manager the level is judged at 0.
    const bool heels = def && def->HaveMinLevelRich(minLevelHeelsSound, rich);
    audio->randomClips = heels ? HeelsSteps : normalSteps;
    audio->PlayNext();
}

}  // namespace game
