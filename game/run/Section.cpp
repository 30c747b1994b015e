/*
 * Turns the character through a bend and lets a developer try out a single section. The turn
 * blends the yaw by how far the character has come between this section's own position and its
 * endLevel node, then tells the character that the turn is over. The test action leaves the forced
 * level with the run controller and asks the application for a restart.
 */
#include "game/run/Section.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/platform/Log.h"
#include "engine/serial/FieldVisitor.h"
#include "game/app/AppController.h"
#include "game/player/MovePlayer.h"
#include "game/player/Player.h"
#include "game/run/CoreController.h"


namespace game {

void Section::Visit(engine::FieldVisitor& v) {
    engine::Field(v, "difficulty", difficulty);
    engine::Field(v, "endLevel", endLevel);
    engine::Field(v, "differentPath", differentPath);
    engine::Field(v, "V_1_1", V_1_1);
    engine::Field(v, "V_1_6", V_1_6);
    engine::Field(v, "sectionCountNormalSection", sectionCountNormalSection);
}

void Section::Setup(CoreDef&) {}

float Section::WrapAngle(float angle) {
    // fmod keeps the sign of its input; 270 becomes -90, so a blend from 0 makes a quarter turn
    // and not three quarters.
    float a = std::fmod(angle, 360.0f);
    if (a > 180.0f) a -= 360.0f;
    return a;
}

namespace {
float InverseLerpClamped(float a, float b, float value) {
    // Equal ends would divide by zero. Descending ranges work too: from 30 to 10, the value 25
    // gives 0.25.
    if (a == b) return 0.0f;
    return std::clamp((value - a) / (b - a), 0.0f, 1.0f);
}
float WorldYaw(const engine::Transform& t) { return t.EulerAngles().y; }
}  // namespace

float Section::GetYRotationTurnSection(const glm::vec3& pos, float curYRot, MovePlayer& moveP) {
    if (!endLevel) return curYRot;
    const glm::vec3 start = GetTransform().Position();
    const glm::vec3 end = endLevel->Position();
    // Progress along the axis the track ran on before the turn.
    const float t = moveP.Verti() ? InverseLerpClamped(start.z, end.z, pos.z) : InverseLerpClamped(start.x, end.x, pos.x);
    const float endYaw = WrapAngle(WorldYaw(*endLevel));
    // The last hundredth counts as done, so the character need not land exactly on the end. From z
    // 0 to 20, position 19.9 gives 0.995: the turn ends and the exact end yaw is returned.
    if (t >= 0.99f) {
        moveP.EndTurn();
        return endYaw;
    }
    // With curYRot 0, an end yaw of 90 and t 0.5 this gives 45.
    return curYRot + (endYaw - curYRot) * t;
}

void Section::Test() {
    if (!HasOwner()) return;
    engine::Scene* scene = engine::Scene::Active();
    if (!scene) return;
    CoreController* core = scene->FindFirst<CoreController>(engine::Search{true, true});
    if (!core) {
        engine::Log::Warning("Section test: no run controller in the scene", this);
        return;
    }
    // Replaces the whole forced list, and is set before the restart is requested so that the
    // restart can find it.
    core->debugForcedLevel = {engine::Ref<Section>(this)};
    if (AppController* app = scene->FindFirst<AppController>(engine::Search{true, true})) app->needRestart = true;
}

}  // namespace game
