#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {
class Image;
class SceneObject;
class Transform;
}  // namespace engine
namespace toolkit {
class TextWrapper;
class UIIncrementableGauge;
}  // namespace toolkit

namespace game {

class AmbianceController;
class AppController;
class UIAmbiancesProgressionLevel;

// The strip that shows how far the player is in the current block of levels
// sharing one ambiance: this world's thumbnail and the next one's at either
// end, a gauge between them with one marker per level of the block (the
// bonus level's with its icon while it is still ahead) and the first level
// numbers of this block and the next.
//
// Rebuilt at every Refresh (the screen that holds it calls it when it shows)
// and at every ambiance change; the block is the current level's (the
// controller's own block index stands still on bonus levels). Victory moves the gauge on by the level just
// won and, when it closed the block, shows the unlock object: designers fire
// it from an animation event while CurrentLevelIdx is still that level's.
// Wireable: Refresh, Victory.
class UIAmbiancesProgression : public engine::Component {
public:
    engine::Ref<toolkit::UIIncrementableGauge> progression;
    engine::Ref<engine::Image> thumbCurrent;
    engine::Ref<engine::Image> thumbAfter;
    engine::Ref<toolkit::TextWrapper> levelStart;
    engine::Ref<toolkit::TextWrapper> levelEnd;
    engine::Ref<UIAmbiancesProgressionLevel> levelPrefab;  // a template
    engine::Ref<engine::Transform> levelCont;
    engine::Ref<engine::SceneObject> unlockObject;  // optional
    engine::Ref<AppController> appController;       // given by Setup
    int bonusLevelIdx = -1;
    engine::Ref<UIAmbiancesProgressionLevel> bonusLevel;

    void Visit(engine::FieldVisitor& v) override;

    void Setup(AppController* app);
    void Refresh();
    void Victory();

    // The block's ends: a full block closes at this many levels won in it.
    static constexpr int kBlockCompleteStep = 5;

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    AmbianceController* Ambiance() const;
    void Subscribe();
    std::int64_t BlockSize() const;

    engine::Ref<AmbianceController> subscribedTo_;
    engine::ListenerId listener_{};
};

}  // namespace game
