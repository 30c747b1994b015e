/*
 * Shows one room of the house as it is told to. SetLevel switches the furniture, ToggleVisibility
 * shows the room or starts the delayed Hide routine, and UpdatePrice chooses between the buy badge
 * and the upgrade marker. They share Visible and currentLevel: a level set while the room is
 * hidden is only stored, and takes effect when the room is shown again. CheckTemplate refuses
 * templates whose ids, level lists or camera node are unusable.
 */
#include "game/meta/Room.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/serial/Asset.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/Button.h"
#include "game/meta/Furniture.h"
#include "toolkit/fx/FX.h"
#include "toolkit/ui/UIIncrementableCounter.h"

namespace game {

// Members left out here start at their defaults. That matters for the furniture cache, which would
// otherwise point at the pieces of the original room. A new designer field must be added to this
// list by hand, or copies lose its value.
Room::Room(const Room& other)
    : engine::Component(other),
      id(other.id),
      levels(other.levels),
      levels_ABTest(other.levels_ABTest),
      camPos(other.camPos),
      selectButton(other.selectButton),
      border(other.border),
      buyCont(other.buyCont),
      buyPriceCont(other.buyPriceCont),
      buyPrice(other.buyPrice),
      buyRV(other.buyRV),
      upgrade(other.upgrade),
      upgradeFx(other.upgradeFx),
      upgradeSFX(other.upgradeSFX),
      fxScale(other.fxScale),
      testLevel(other.testLevel),
      onTryUpgrade(other.onTryUpgrade),
      onForceUpgrade(other.onForceUpgrade),
      onSelect(other.onSelect) {}

void Room::Visit(engine::FieldVisitor& v) {
    engine::Field(v, "id", id);
    engine::Field(v, "levels", levels);
    engine::Field(v, "levels_ABTest", levels_ABTest);
    engine::Field(v, "camPos", camPos);
    engine::Field(v, "selectButton", selectButton);
    engine::Field(v, "border", border);
    engine::Field(v, "buyCont", buyCont);
    engine::Field(v, "buyPriceCont", buyPriceCont);
    engine::Field(v, "buyPrice", buyPrice);
    engine::Field(v, "buyRV", buyRV);
    engine::Field(v, "upgrade", upgrade);
    engine::Field(v, "upgradeFx", upgradeFx);
    engine::Field(v, "upgradeSFX", upgradeSFX);
    engine::Field(v, "fxScale", fxScale);
    engine::Field(v, "testLevel", testLevel);
    engine::Field(v, "onTryUpgrade", onTryUpgrade);
    engine::Field(v, "onForceUpgrade", onForceUpgrade);
    engine::Field(v, "onSelect", onSelect);
}

void Room::CheckTemplate(engine::AssetProblems& problems) const {
    if (id.empty()) problems.Fail("id", "expected the room's id (the key of its saved record)");
    // Level 0 is "not bought": a room needs a first purchase to exist at all.
    if (levels.empty()) problems.Fail("levels", "expected at least one level");
    // HighestLevel counts levels alone, so a shorter test list would lack entries for levels it
    // promises.
    if (levels_ABTest.size() != levels.size())
        problems.Fail("levels_ABTest", "expected as many levels as levels (" + std::to_string(levels.size()) +
                                           "), got " + std::to_string(levels_ABTest.size()));
    auto costs = [&](const std::vector<RoomLevel>& list, const std::string& field) {
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i].upgradeCost < 0)
                problems.Fail(field + "[" + std::to_string(i) + "].upgradeCost",
                              "expected 0 or more coins, got " + std::to_string(list[i].upgradeCost));
    };
    costs(levels, "levels");
    costs(levels_ABTest, "levels_ABTest");
    if (!camPos) problems.Fail("camPos", "expected the node the camera goes to while the room is selected");
}

const std::vector<engine::Ref<Furniture>>& Room::allFurnitures() {
    // Searched on the first call and kept, so furniture added later is not noticed; a room without
    // furniture searches again each time.
    if (furnitures_.empty())
        for (Furniture* f : Owner().GetComponentsInChildren<Furniture>({.includeInactive = true}))
            furnitures_.push_back(f);
    return furnitures_;
}

// A missing object is skipped, which makes the badges optional, and an object already in the
// wanted state is left alone.
void Room::SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
    if (engine::SceneObject* o = object.Get(); o && o->ActiveSelf() != active) o->SetActive(active);
}

void Room::SetInteractable(bool interactable) {
    if (engine::Button* button = selectButton.Get()) button->interactable = interactable;
}

void Room::SetLevel(int level) {
    currentLevel = level;
    // A hidden room only records its level; showing it again applies it.
    if (!Visible) return;
    for (const engine::Ref<Furniture>& f : allFurnitures())
        if (Furniture* piece = f.Get()) {
            engine::SceneObject& o = piece->Owner();
            if (o.ActiveSelf() != piece->ShownAt(level)) o.SetActive(piece->ShownAt(level));
        }
    SetActive(border, currentLevel == 0);
}

void Room::ToggleVisibility(bool visible, float delay) {
    // A Hide still waiting would otherwise wake up later and hide a room that has been shown in
    // the meantime.
    StopAllRoutines();
    if (!visible) {
        // An inactive room starts no routine, so its Visible flag stays as it was.
        if (Owner().ActiveInHierarchy()) StartRoutine(Hide(delay));
        return;
    }
    // Must be set before SetLevel, which returns early for a hidden room and would leave the
    // furniture off.
    Visible = true;
    SetLevel(currentLevel);
    SetInteractable(true);
    SetActive(border, currentLevel == 0);
}

// Visible stays true until the wait is over, so level and price changes still show during the
// delay. Afterwards the furniture, badges and tap target go off and only the border is left on.
engine::Routine Room::Hide(float delay) {
    co_await engine::WaitSeconds(delay);
    Visible = false;
    for (const engine::Ref<Furniture>& f : allFurnitures())
        if (Furniture* piece = f.Get()) SetActive(engine::Ref<engine::SceneObject>(&piece->Owner()), false);
    SetInteractable(false);
    SetActive(border, true);
    SetActive(buyCont, false);
    SetActive(upgrade, false);
}

// Badges belong to the whole-house view, so any selected room turns them off in every room given
// that selection. Example: nothing selected, room visible, buyVisible true, price 500 and canBuy
// false show buyCont with buyRV, while buyPriceCont stays off although its counter still gets 500;
// the upgrade marker is off because buyVisible is true.
void Room::UpdatePrice(bool buyVisible, std::int64_t price, bool canBuy, bool hasUpgrade) {
    const bool selected = currentSelection.Get() != nullptr;
    if (selected || !buyVisible || !Visible) {
        SetActive(buyCont, false);
    } else {
        SetActive(buyCont, true);
        SetActive(buyPriceCont, canBuy);
        if (toolkit::UIIncrementableCounter* counter = buyPrice.Get()) counter->SetTargetValue(price);
        SetActive(buyRV, !canBuy);
    }
    if (selected)
        SetActive(upgrade, false);
    else
        SetActive(upgrade, hasUpgrade && !buyVisible && !Current());
}

toolkit::FX* Room::LastUpgradeFx() const { return lastFx_.Get(); }

void Room::OnUpgrade() {
    engine::Transform& node = GetTransform();
    // When no effect could be played, lastFx_ keeps the earlier one and the sound below still
    // plays. The y of fxScale becomes the z scale: (3, 2) gives (3, 0, 2).
    if (toolkit::FX* played = toolkit::FX::TryPlayInstance(upgradeFx.Get(), &node, &node)) {
        // Flat on the floor: the footprint is the room's, the height none.
        played->GetTransform().SetLocalScale(glm::vec3(fxScale.x, 0.0f, fxScale.y));
        lastFx_ = played;
    }
    upgradeSFX.Play(&node);
}

}  // namespace game
