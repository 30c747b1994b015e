#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Object.h"
#include "game/run/CoreBehaviour.h"

namespace engine {
class FieldVisitor;
class Transform;
}  // namespace engine

namespace game {

class CoreDef;
class MovePlayer;

// One piece of track, made by the designers as a template. Sections chain end
// to start: the next one is placed at this one's endLevel node.
class Section : public CoreBehaviour {
public:
    int difficulty = 0;
    engine::Ref<engine::Transform> endLevel;
    bool differentPath = false;
    bool V_1_1 = false;
    bool V_1_6 = false;  // only drawn under "V_1_6_Section"
    int sectionCountNormalSection = 1;  // slots this section fills; at least 1

    void Visit(engine::FieldVisitor& v) override;

    // Called right after the copy is created; nothing to set up yet.
    void Setup(CoreDef& def);

    // The character's yaw at `pos` inside this turn section; ends the turn on
    // the character once it is through.
    float GetYRotationTurnSection(const glm::vec3& pos, float curYRot, MovePlayer& moveP);
    glm::vec3 GetPosTurnSection() const { return glm::vec3(0.0f); }
    static float WrapAngle(float angle);

    // Development action: restart the running game on a level made of the
    // opening, this section and the finish.
    void Test();
};

}  // namespace game
