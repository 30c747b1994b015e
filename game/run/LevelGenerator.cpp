/*
 * Builds a level as an ordered list of section templates: the opening and the finish where the
 * progression has them, and a body between. The body is the caller's list, the forced sections of
 * the level record, or a series of draws that fills the free slots. Each draw picks a difficulty
 * by weight, then a section of that difficulty, and takes it out of a pool that lives as long as
 * the call. All randomness comes from the generator passed in, so adding or dropping a draw
 * changes the sections that follow.
 */
#include "game/run/LevelGenerator.h"

#include <algorithm>
#include <string>

#include "engine/platform/Log.h"
#include "game/run/CoreDef.h"
#include "game/run/RunFeatures.h"
#include "game/run/Section.h"
#include "toolkit/ab/ABFeatures.h"
#include "toolkit/util/RandomExtensions.h"

namespace game {

namespace {

bool Contains(const LevelGenerator::SectionList& list, const Section* s) {
    return std::any_of(list.begin(), list.end(), [s](const engine::Ref<Section>& e) { return e.Get() == s; });
}

// Shared by GenerateLevel, which appends the finish, and GetLevelSectionList, which keeps a slot
// free for it, so that both go by the same choice.
const engine::Ref<Section>& FinishOf(const ProgressionDef& prog) {
    return IsRunFeatureActive(toolkit::ABFeatures::Final_Momentum) ? prog.finalSectionABTest : prog.finalSection;
}

}  // namespace

LevelGenerator::SectionList LevelGenerator::GenerateLevel(const CoreDef& def, std::int64_t levelIdx,
                                                          engine::Random& random, const SectionList& forceLevel,
                                                          const SectionList& previousSections, bool isBonusLevel) {
    SectionList result;
    const ProgressionDef* prog = def.GetProgression();
    if (!prog) {
        engine::Log::Error("No progression in the run tuning: the level is empty");
        return result;
    }
    if (prog->initialSection) result.push_back(prog->initialSection);
    // A forced level replaces only the body, still gets its opening and finish, and leaves the
    // generator untouched.
    SectionList body = forceLevel.empty() ? GetLevelSectionList(def, levelIdx, random, previousSections, isBonusLevel)
                                          : forceLevel;
    result.insert(result.end(), body.begin(), body.end());
    if (const engine::Ref<Section>& finish = FinishOf(*prog)) result.push_back(finish);
    return result;
}

LevelGenerator::SectionList LevelGenerator::GetLevelSectionList(const CoreDef& def, std::int64_t levelIdx,
                                                                engine::Random& random,
                                                                const SectionList& sectionsToAvoid,
                                                                bool isBonusLevel) {
    SectionList result;
    const ProgressionDef* prog = def.GetProgression();
    if (!prog) return result;
    const LevelDef* level = isBonusLevel ? &prog->levelBonus : def.GetLevel(levelIdx);
    if (!level) {
        engine::Log::Error("No level record for level " + std::to_string(levelIdx) + ": the level list is empty");
        return result;
    }
    // Returns before any draw: sectionCount and sectionsToAvoid have no say here, and the
    // generator doesn't advance.
    if (!level->forcedSections.empty()) return level->forcedSections;

    // A copy, because the filters and draws below erase from it while the progression is shared.
    SectionList pool = prog->sections;
    int y = level->maxSectionYPerLevel;
    // Avoided sections may still return: DrawSection refills a difficulty that has run out from
    // the full progression.
    if (!sectionsToAvoid.empty())
        std::erase_if(pool, [&](const engine::Ref<Section>& s) { return Contains(sectionsToAvoid, s.Get()); });
    if (!IsRunFeatureActive(toolkit::ABFeatures::V_1_6_Section))
        std::erase_if(pool, [](const engine::Ref<Section>& s) { return s && s->V_1_6; });

    // The opening counts as one slot, whatever its own size. With sectionCount 6, an opening and a
    // finish, the draws fill slots 1 to 4. A section worth two slots drawn at slot 4 is kept, so
    // the level can run over its count.
    int slot = prog->initialSection ? 1 : 0;
    const int end = level->sectionCount - (FinishOf(*prog) ? 1 : 0);
    while (slot < end) {
        Section* s = DrawSection(*level, def, slot, levelIdx, pool, random, y);
        if (!s) break;
        // DrawSection gets y by value, so the budget is counted here. With a budget of 1, the
        // first different path brings it to 0 and later draws hold such difficulties back.
        if (s->differentPath) --y;
        result.push_back(s);
        // The loader refuses sections under one slot; one built in code must
        // still not hold the level open for ever.
        slot += std::max(1, s->sectionCountNormalSection);
    }
    return result;
}

Section* LevelGenerator::DrawSection(const LevelDef& level, const CoreDef& coreDef, int index, std::int64_t levelIdx,
                                     SectionList& currentSectionsPool, engine::Random& random,
                                     int maxSectionYPerLevel) {
    const ProgressionDef* prog = coreDef.GetProgression();
    if (!prog) return nullptr;
    const bool useAlt = !level.randomDiffPoolAlt.empty() && index % 2 == 1;
    std::vector<DifficultyPoolElem> weights = useAlt ? level.randomDiffPoolAlt : level.randomDiffPool;

    if (maxSectionYPerLevel <= 0) {
        // The level had its share of different paths: hold back the
        // difficulties that open with one.
        const std::vector<DifficultyPoolElem>& chosen = useAlt ? level.randomDiffPoolAlt : level.randomDiffPool;
        // Walks the untouched pool because weights shrinks on the way. The first section of a
        // difficulty, in progression order, speaks for the whole difficulty.
        for (const DifficultyPoolElem& elem : chosen) {
            auto first = std::find_if(prog->sections.begin(), prog->sections.end(), [&](const engine::Ref<Section>& s) {
                return s && s->difficulty == elem.element;
            });
            if (first != prog->sections.end() && (*first)->differentPath) {
                auto it = std::find_if(weights.begin(), weights.end(), [&](const DifficultyPoolElem& w) {
                    return w.element == elem.element && w.weight == elem.weight;
                });
                if (it != weights.end()) weights.erase(it);
            }
        }
    }

    // If every difficulty was held back, the draw gives 0 without using the generator, and the
    // search goes on with difficulty 0.
    const int diff = RandomPoolUtils::DrawElementFromPool(random, weights);
    SectionList candidates;
    for (const engine::Ref<Section>& s : currentSectionsPool)
        if (s && s->difficulty == diff) candidates.push_back(s);

    if (candidates.empty()) {
        engine::Log::Info("No more section with diff " + std::to_string(diff));
        for (const engine::Ref<Section>& s : prog->sections)
            if (s && s->difficulty == diff) candidates.push_back(s);
        if (!candidates.empty()) {
            // Puts the whole difficulty back and lets the code below remove the one picked. Once
            // both of two sections are used, the third draw restores both and leaves one for the
            // fourth.
            currentSectionsPool.insert(currentSectionsPool.end(), candidates.begin(), candidates.end());
        } else {
            engine::Log::Warning("No section with difficulty " + std::to_string(diff) + " found, referenced in level " +
                                 std::to_string(levelIdx) + ". Will use random other difficulty");
            for (const engine::Ref<Section>& s : prog->sections)
                if (s) candidates.push_back(s);
        }
    }

    // There is nothing to pick only when the progression holds no section, as the fallback above
    // takes any difficulty.
    engine::Ref<Section>* picked = toolkit::RandomExtensions::ListElem(random, candidates);
    if (!picked) return nullptr;
    Section* s = picked->Get();
    auto it = std::find_if(currentSectionsPool.begin(), currentSectionsPool.end(),
                           [s](const engine::Ref<Section>& e) { return e.Get() == s; });
    // A section from the fallback to any difficulty may already have left the pool.
    if (it != currentSectionsPool.end()) currentSectionsPool.erase(it);
    return s;
}

}  // namespace game
