/*
 * Collects the platforms that register through Init; ActiveObstacle then activates them and
 * afterwards hides the designer's listed objects. Platforms must have registered before the
 * trigger fires to be started by it.
 */
#include "game/track/TriggerMovingPlatforme.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/serial/FieldVisitor.h"
#include "game/track/MovingPlatforme.h"

namespace game {

TriggerMovingPlatforme::TriggerMovingPlatforme(const TriggerMovingPlatforme& other)
    : engine::Component(other), _ListObjectToDisable(other._ListObjectToDisable) {}

void TriggerMovingPlatforme::Visit(engine::FieldVisitor& v) {
    engine::Field(v, "_ListObjectToDisable", _ListObjectToDisable);
}

void TriggerMovingPlatforme::Init(MovingPlatforme& plateforme) {
    // Compared by address, so a platform that calls Init twice is stored once and activated once
    // per firing.
    const bool known = std::any_of(_ListPlatforme.begin(), _ListPlatforme.end(),
                                   [&](const engine::Ref<MovingPlatforme>& p) { return p.Get() == &plateforme; });
    if (!known) _ListPlatforme.emplace_back(&plateforme);
}

void TriggerMovingPlatforme::ActiveObstacle() {
    // Snapshot: a platform or a hidden object may go away meanwhile.
    const std::vector<engine::Ref<MovingPlatforme>> platformes = _ListPlatforme;
    // The references are resolved one at a time, just before use, so a platform that has gone by
    // then is skipped.
    for (const auto& p : platformes)
        if (MovingPlatforme* platforme = p.Get()) platforme->Activate(true);
    for (const auto& o : _ListObjectToDisable)
        if (engine::SceneObject* object = o.Get()) object->SetActive(false);
}

}  // namespace game
