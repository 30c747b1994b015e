#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/track/TypeItem.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace game {

class Doors;
class CoreController;
class PickupSkinProvider;

// Money or a good / bad item on the track, used once by touching it. Comes
// back at a revive under "Checkpoints", with the pickups linked to it.
class PickUpItem : public engine::Component {
public:
    PickUpItem() = default;
    PickUpItem(const PickUpItem& other);

    void Visit(engine::FieldVisitor& v) override;
    // Random models: a pickup kept to the safe list (hasItemsNoSafe off)
    // must have one.
    void CheckTemplate(engine::AssetProblems& problems) const override;

    void UseItem();
    void UseDependenceItem();
    void ResetItem();
    void ReviveDependenceItem();
    void ApplySkin();
    void OnRevive();

    bool IsUse() const { return isUse_; }
    engine::SceneObject* VisualInstance() const;
    // The money this pickup applies: valueChange truncated toward zero.
    int Value() const { return static_cast<int>(valueChange); }

    // Designer fields.
    bool specialPickupEnd = false;
    bool skinnable = true;
    bool rotationObject = true;
    engine::Ref<engine::SceneObject> visual;
    engine::Ref<engine::SceneObject> visual_ABTest;
    engine::Ref<engine::SceneObject> door;
    engine::Ref<Doors> doorsScript;
    std::vector<engine::Ref<engine::SceneObject>> rdmVisual;
    std::vector<engine::Ref<engine::SceneObject>> rdmVisualSafe;
    float rotationSpeed = 0;
    engine::Ref<PickUpItem> dependenceItem;
    bool hasItemsNoSafe = true;
    engine::Ref<engine::Transform> instanceCont;
    TypeItem typeItem = TypeItem::Poor;
    float valueChange = 0;

    static inline bool DebugItemNoSafeEnabled = true;

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    bool isUse_ = false;
    engine::Ref<engine::SceneObject> visualInstance_;
    engine::Ref<PickupSkinProvider> skinProvider_;
    engine::Ref<CoreController> coreController_;
    engine::ListenerId skinListener_ = 0, reviveListener_ = 0;
};

}  // namespace game
