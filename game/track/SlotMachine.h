#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/run/CoreBehaviour.h"
#include "toolkit/audio/SFX.h"

namespace engine {
class SceneObject;
class Transform;
}
namespace toolkit {
class FX;
}

namespace game {

class CoreController;
class RichManagePlayer;

// A slot machine on the track: the character stops at it, it draws win or
// lose and pays or takes a random amount. prctWin is the share of draws that
// lose (designers author it that way).
class SlotMachine : public CoreBehaviour {
public:
    SlotMachine() = default;
    SlotMachine(const SlotMachine& other);

    void Visit(engine::FieldVisitor& v) override;
    // The variant lists are walked in step: the win and loss lists must be
    // at least as long as listVisual.
    void CheckTemplate(engine::AssetProblems& problems) const override;

    // Draws the result, shows it and pays or takes the money; true on a win.
    bool UseSlotMachine(RichManagePlayer& richManagePlayer);
    void DisableAllObject();
    void OnRevive();

    bool IsUse() const { return isUse_; }
    // Uniform integer in [x, y) with x, y truncated toward zero; x when the
    // range is empty (a designer warning when y < x).
    static int DrawAmount(const glm::vec2& range);

    // Designer fields.
    float TimeWaitBeforeMove = 1.0f;
    float prctWin = 50.0f;
    glm::vec2 minMaxWin{0.0f};
    glm::vec2 minMaxLoose{0.0f};
    engine::Ref<engine::SceneObject> visual;
    engine::Ref<engine::SceneObject> visualWin, visualLoose;
    std::vector<engine::Ref<engine::SceneObject>> listVisual, listVisualWin, listVisualLoose;
    toolkit::SFX winFX, LooseFX;
    // Effects shown with the result (pooled copies), at spawnFx or the machine.
    engine::Ref<toolkit::FX> fxWin, fxLoose;
    engine::Ref<engine::Transform> spawnFx;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    bool isUse_ = false;
    engine::Ref<CoreController> coreController_;
    engine::ListenerId reviveListener_ = 0;
    engine::DelayedCallId hideCall_ = 0;
};

}  // namespace game
