#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/meta/RoomLevel.h"
#include "toolkit/audio/SFX.h"

namespace engine {
class Button;
class SceneObject;
class Transform;
}  // namespace engine
namespace toolkit {
class FX;
class UIIncrementableCounter;
}  // namespace toolkit

namespace game {

class Furniture;

// One room of the house model: its purchasable levels, the furniture each
// level shows, its tap target and the badges over it in the whole-house view.
// The rules (prices, saved levels, purchases) are HouseBuildingController's;
// a room only shows what it is told and passes taps on.
// Wireable: Select, PayUpgrade, ForceUpgrade, TestLevel.
class Room : public engine::Component {
public:
    Room() = default;
    // Designer fields only: a copy starts visible, unselected, at level 0.
    Room(const Room& other);

    // Designer fields.
    std::string id;  // key of the room's saved record, unique within the house
    std::vector<RoomLevel> levels;
    std::vector<RoomLevel> levels_ABTest;  // instead of levels under "Balancing_House_Building"
    engine::Ref<engine::Transform> camPos;  // where the camera goes while the room is selected
    engine::Ref<engine::Button> selectButton;
    engine::Ref<engine::SceneObject> border;  // outline: unbought or hidden
    engine::Ref<engine::SceneObject> buyCont;
    engine::Ref<engine::SceneObject> buyPriceCont;
    engine::Ref<toolkit::UIIncrementableCounter> buyPrice;
    engine::Ref<engine::SceneObject> buyRV;
    engine::Ref<engine::SceneObject> upgrade;  // marker: bought, with a further level
    engine::Ref<toolkit::FX> upgradeFx;       // an effect template played at every purchase
    toolkit::SFX upgradeSFX;
    glm::vec2 fxScale{1.0f, 1.0f};  // footprint of the purchase effect (width, depth)
    int testLevel = 0;              // not saved: the level TestLevel shows

    engine::Event onTryUpgrade, onForceUpgrade, onSelect;

    // State.
    bool Visible = true;
    engine::Ref<Room> currentSelection;  // the controller's selection, copied into every room
    int currentLevel = 0;                // the level shown
    bool Current() const { return currentSelection.Get() == this; }

    void Visit(engine::FieldVisitor& v) override;
    void CheckTemplate(engine::AssetProblems& problems) const override;

    // The most levels either list gives (both must be as long).
    int HighestLevel() const { return static_cast<int>(levels.size()); }

    void SetLevel(int level);
    // Shows the room at once, or hides it after `delay` seconds of game time;
    // either way a pending hide is cancelled first.
    void ToggleVisibility(bool visible, float delay);
    void UpdatePrice(bool buyVisible, std::int64_t price, bool canBuy, bool hasUpgrade);
    void SetCurrentSelection(Room* room) { currentSelection = room; }
    // A purchase: the effect, flattened to the room's footprint, and the sound.
    void OnUpgrade();

    // Tap entry points.
    void Select() { onSelect.Invoke(); }
    void PayUpgrade() { onTryUpgrade.Invoke(); }
    void ForceUpgrade() { onForceUpgrade.Invoke(); }
    // Editor aid: shows testLevel.
    void TestLevel() { SetLevel(testLevel); }

    // Every piece of furniture below the room, inactive ones included.
    const std::vector<engine::Ref<Furniture>>& allFurnitures();

    // What OnUpgrade played last (tests, tools).
    toolkit::FX* LastUpgradeFx() const;

private:
    engine::Routine Hide(float delay);
    void SetInteractable(bool interactable);
    static void SetActive(const engine::Ref<engine::SceneObject>& object, bool active);

    std::vector<engine::Ref<Furniture>> furnitures_;
    engine::Ref<toolkit::FX> lastFx_;
};

}  // namespace game
