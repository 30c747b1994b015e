#pragma once

#include "engine/core/Component.h"

namespace game {

// One piece of a room's furniture, shown while the room's level lies in
// [levelMin, levelMax].
class Furniture : public engine::Component {
public:
    int levelMin = 0;
    int levelMax = 0;

    void Visit(engine::FieldVisitor& v) override;
    // The range must be a real one and stay within the levels of the room
    // above: a piece no level reaches is a designer slip.
    void CheckTemplate(engine::AssetProblems& problems) const override;

    bool ShownAt(int level) const { return levelMin <= level && level <= levelMax; }
};

}  // namespace game
