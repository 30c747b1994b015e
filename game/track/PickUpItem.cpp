/*
 * Runs one pickup on the track: chooses its model, spins it, hides it when used and brings it back
 * on a revive. OnCreate hooks it to a skin provider and a CoreController found among its parents,
 * and joins its Doors group. isUse_ is the state the rest turns on: UseItem sets it, ResetItem
 * clears it, and both switch the same designer nodes. ApplySkin can run again at each skin change
 * and replaces the model it made before.
 */
#include "game/track/PickUpItem.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/serial/Asset.h"
#include "engine/serial/FieldVisitor.h"
#include "game/run/CoreController.h"
#include "game/run/PickupSkinProvider.h"
#include "game/run/RunFeatures.h"
#include "game/track/Doors.h"
#include "toolkit/ab/ABFeatures.h"

namespace game {

engine::SceneObject* PickUpItem::VisualInstance() const { return visualInstance_.Get(); }

// isUse_, the made model and the listener ids are left out: a copy begins unused and gets its own
// in OnCreate.
PickUpItem::PickUpItem(const PickUpItem& other)
    : engine::Component(other),
      specialPickupEnd(other.specialPickupEnd),
      skinnable(other.skinnable),
      rotationObject(other.rotationObject),
      visual(other.visual),
      visual_ABTest(other.visual_ABTest),
      door(other.door),
      doorsScript(other.doorsScript),
      rdmVisual(other.rdmVisual),
      rdmVisualSafe(other.rdmVisualSafe),
      rotationSpeed(other.rotationSpeed),
      dependenceItem(other.dependenceItem),
      hasItemsNoSafe(other.hasItemsNoSafe),
      instanceCont(other.instanceCont),
      typeItem(other.typeItem),
      valueChange(other.valueChange) {}

void PickUpItem::Visit(engine::FieldVisitor& v) {
    engine::Field(v, "specialPickupEnd", specialPickupEnd);
    engine::Field(v, "skinnable", skinnable);
    engine::Field(v, "rotationObject", rotationObject);
    engine::Field(v, "visual", visual);
    engine::Field(v, "visual_ABTest", visual_ABTest);
    engine::Field(v, "door", door);
    engine::Field(v, "doorsScript", doorsScript);
    engine::Field(v, "rdmVisual", rdmVisual);
    engine::Field(v, "rdmVisualSafe", rdmVisualSafe);
    engine::Field(v, "rotationSpeed", rotationSpeed);
    engine::Field(v, "dependenceItem", dependenceItem);
    engine::Field(v, "hasItemsNoSafe", hasItemsNoSafe);
    engine::Field(v, "instanceCont", instanceCont);
    engine::Field(v, "typeItem", typeItem);
    engine::Field(v, "valueChange", valueChange);
}

void PickUpItem::CheckTemplate(engine::AssetProblems& problems) const {
    if (!rdmVisual.empty() && rdmVisualSafe.empty() && !hasItemsNoSafe)
        problems.Fail("rdmVisualSafe",
                      "expected at least one model: rdmVisual is set and hasItemsNoSafe is off, so the safe list is "
                      "the one drawn from");
}

void PickUpItem::OnCreate() {
    if (skinnable) {
        if (PickupSkinProvider* provider = Owner().GetComponentInParent<PickupSkinProvider>()) {
            skinProvider_ = provider;
            skinListener_ = provider->onSkinChanged.AddListener(this, [this] { ApplySkin(); });
        }
    }
    // Comes after the provider lookup because ApplySkin asks skinProvider_ first. It also runs
    // without a provider, so that a random model can be chosen.
    ApplySkin();
    if (CoreController* core = Owner().GetComponentInParent<CoreController>()) {
        coreController_ = core;
        reviveListener_ = core->onRevive.AddListener(this, [this] { OnRevive(); });
    }
    // Joining here is what lets Doors::DisableDoors reach this pickup.
    if (doorsScript) doorsScript->AddDoor(*this);
    if (visual_ABTest && IsRunFeatureActive(toolkit::ABFeatures::Visual_item)) visual_ABTest->SetActive(true);
}

void PickUpItem::OnDestroy() {
    // The listeners capture this pickup, so they must not outlive it. An empty reference means
    // there is nothing left to unhook.
    if (PickupSkinProvider* provider = skinProvider_.Get()) provider->onSkinChanged.RemoveListener(skinListener_);
    if (CoreController* core = coreController_.Get()) core->onRevive.RemoveListener(reviveListener_);
}

void PickUpItem::ApplySkin() {
    // The earlier model goes first, so repeated skin changes do not stack models on the node.
    if (engine::SceneObject* old = visualInstance_.Get()) GetScene().Destroy(old);
    visualInstance_.Reset();

    engine::SceneObject* model = nullptr;
    // The provider's skin wins; when it has none for typeItem, the random lists below are tried.
    if (skinnable && skinProvider_) model = skinProvider_->GetSkin(typeItem);
    if (!model && !rdmVisual.empty()) {
        // The full list needs both the global switch and this pickup's own flag; otherwise the
        // draw is from the safe list.
        const bool full = DebugItemNoSafeEnabled && hasItemsNoSafe;
        const auto& list = full ? rdmVisual : rdmVisualSafe;
        if (!list.empty()) {
            // One_Collectible takes the first entry and makes no random draw. Otherwise a list of
            // 4 gives an index from 0 to 3.
            const int index = IsRunFeatureActive(toolkit::ABFeatures::One_Collectible)
                                  ? 0
                                  : engine::Random::Shared().Next(static_cast<int>(list.size()));
            model = list[static_cast<std::size_t>(index)].Get();
        }
    }
    if (model) visualInstance_ = GetScene().Instantiate(*model, instanceCont ? instanceCont.Get() : &GetTransform());
}

void PickUpItem::OnUpdate() {
    if (isUse_ || !rotationObject || !visual) return;
    // Scaled by the frame time, so the spin does not depend on the frame rate: a speed of 90 over
    // 0.02 turns by 1.8.
    visual->GetTransform().Rotate(glm::vec3(0.0f, rotationSpeed * engine::Time::DeltaTime(), 0.0f));
}

// Hides nodes but destroys nothing, so ResetItem can undo it. It neither applies Value() nor
// spends the rest of the Doors group.
void PickUpItem::UseItem() {
    isUse_ = true;
    if (visual) visual->SetActive(false);
    if (visual_ABTest) visual_ABTest->SetActive(false);
    if (door) door->SetActive(false);
}

// Called by Doors::DisableDoors for each member. It does not call back into Doors, so spending a
// group cannot recurse.
void PickUpItem::UseDependenceItem() { UseItem(); }

void PickUpItem::ResetItem() {
    isUse_ = false;
    if (visual) visual->SetActive(true);
    // Checked again here, so the test visual stays hidden in runs without the feature.
    if (visual_ABTest && IsRunFeatureActive(toolkit::ABFeatures::Visual_item)) visual_ABTest->SetActive(true);
    if (door) door->SetActive(true);
}

void PickUpItem::ReviveDependenceItem() {
    if (isUse_) ResetItem();
}

void PickUpItem::OnRevive() {
    if (!IsRunFeatureActive(toolkit::ABFeatures::Checkpoints)) return;
    // Back along the chain of linked pickups, up to the first one still there.
    // The count bound keeps a designer's loop of links from spinning forever.
    PickUpItem* current = this;
    // With A linked to B and B to C, A and B used and C not, A and B are restored and the walk
    // stops at C. ResetItem clears isUse_, so coming back to a restored pickup ends it too.
    for (int guard = 0; current && current->isUse_ && guard < 1024; ++guard) {
        current->ResetItem();
        current = current->dependenceItem.Get();
    }
}

}  // namespace game
