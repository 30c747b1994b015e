#pragma once

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace automation {

class GameHost;

// What one run looked like, for balancing: the level, the result, the finish
// zone and multiplier, the richness at each section end, the track elements
// the character met by kind, and whether a revive was used. One JSON object
// per run, with the skill of the bot that played it.
class RunReport {
public:
    void BeginRun(GameHost& host, std::int64_t levelNumber);
    void Frame(GameHost& host);
    nlohmann::json EndRun(GameHost& host, bool won);
    // The skill of the bot that played, written in every run's line.
    void SetSkill(float skill) { skill_ = skill; }

    // The kind of track element a component is, or "" when it is none.
    static std::string KindOf(const engine::Component& c);
    // Half the width across the road of an element's volume (0.5 without one).
    static float HalfWidthOf(const engine::SceneObject& element);

private:
    struct Tracked {
        engine::Ref<engine::Component> element;
        std::string kind;
        float halfWidth = 0.5f;
        bool done = false;
    };
    struct SectionEnd {
        engine::Ref<engine::Transform> end;
        bool done = false;
    };
    std::int64_t level_ = 0;
    float skill_ = 1.0f;
    std::vector<Tracked> elements_;
    std::vector<SectionEnd> sectionEnds_;
    std::vector<int> richnessAtEnds_;
    std::map<std::string, int> met_;
};

}  // namespace automation
