/*
 * Declares the visual side of richness, fed with values from outside. It remembers the last level
 * and the value at which it changed, which lets it tell a rise from a fall.
 */
#pragma once

#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/run/CoreBehaviour.h"
#include "game/run/CoreDef.h"

namespace game {

class PlayerGauge;
class RichLevelObject;

// Shows the character's richness level: the outfit objects of the level, the
// gauge's label, and the level-change events.
class VisualPlayerRichPoor : public CoreBehaviour {
public:
    VisualPlayerRichPoor() = default;
    VisualPlayerRichPoor(const VisualPlayerRichPoor& other);

    void Visit(engine::FieldVisitor& v) override;

    void UpdateRichPoorValue(int v, bool init, bool isForce);
    void ForceGaugeValue(int v);
    void ChangeStatus(int v, bool force);

    const std::vector<engine::Ref<RichLevelObject>>& LevelsObjets();
    const TypeRich& LastTypeRich() const { return lastTypeRich_; }
    int LastChange() const { return lastChange_; }

    engine::Ref<PlayerGauge> playerGauge;

    engine::Callback<const TypeRich&, glm::vec4> onChangeStatus;
    // True when the value is at or above the one at the previous level change.
    engine::Callback<bool> onChangeCloth;

private:
    TypeRich lastTypeRich_;
    // False until a level is recorded, so a first unforced update counts as a change.
    bool hasLastTypeRich_ = false;
    int lastChange_ = 0;
    std::vector<engine::Ref<RichLevelObject>> levelsObjets_;
    bool levelsGathered_ = false;
};

}  // namespace game
