#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "game/run/RandomPoolUtils.h"

namespace engine {
class FieldVisitor;
}

namespace game {

class Section;

// How one range of levels is built.
struct LevelDef {
    int levelCount = 0;           // consecutive level indices this record covers
    int sectionCount = 0;         // slots of the whole level, opening and finish included
    int maxSectionYPerLevel = 1;  // different-path sections drawn before their difficulties are held back
    std::vector<DifficultyPoolElem> randomDiffPool;
    std::vector<DifficultyPoolElem> randomDiffPoolAlt;  // when not empty: odd slots
    std::vector<engine::Ref<Section>> forcedSections;   // when not empty: exactly these, nothing drawn

    void Visit(engine::FieldVisitor& v);
};

}  // namespace game
