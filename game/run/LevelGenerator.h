#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Random.h"

namespace game {

class CoreDef;
struct LevelDef;
class Section;

// Turns the progression into the ordered section templates of one level. It
// keeps no state: the same generator state and inputs give the same level.
class LevelGenerator {
public:
    using SectionList = std::vector<engine::Ref<Section>>;

    // The whole level: opening, body (forceLevel when not empty, else drawn),
    // finish. previousSections are avoided while they last.
    static SectionList GenerateLevel(const CoreDef& def, std::int64_t levelIdx, engine::Random& random,
                                     const SectionList& forceLevel, const SectionList& previousSections,
                                     bool isBonusLevel);
    // The sections between the opening and the finish.
    static SectionList GetLevelSectionList(const CoreDef& def, std::int64_t levelIdx, engine::Random& random,
                                           const SectionList& sectionsToAvoid, bool isBonusLevel);
    // One drawn section for slot `index`; null only when the progression has
    // no section at all.
    static Section* DrawSection(const LevelDef& level, const CoreDef& coreDef, int index, std::int64_t levelIdx,
                                SectionList& currentSectionsPool, engine::Random& random, int maxSectionYPerLevel);
};

}  // namespace game
