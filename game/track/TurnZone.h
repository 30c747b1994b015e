#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {
struct AssetProblems;
}

namespace game {

class CoreController;
class Section;

// The entry of a turn section: entering its trigger volume starts the turn
// once. Under "Checkpoints" a revive makes it usable again, so a character
// brought back before the turn takes it again.
class TurnZone : public engine::Component {
public:
    TurnZone() = default;
    TurnZone(const TurnZone& other);

    void Visit(engine::FieldVisitor& v) override;

    void UseTurn() { isTurn_ = true; }
    bool IsTurn() const { return isTurn_; }
    void OnRevive();

    // The section this zone starts: the designer's, else the nearest one above.
    Section* GetSection() const;

    // Load check for a turn template (progression GroundLeft / GroundRight):
    // refused without its end node; a warning when no zone starts it.
    static void CheckTurnSection(const Section* turn, const std::string& field, engine::AssetProblems& problems);

    // Designer fields.
    engine::Ref<Section> section;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    bool isTurn_ = false;
    engine::Ref<CoreController> coreController_;
    engine::ListenerId reviveListener_ = 0;
};

}  // namespace game
