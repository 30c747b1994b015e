#pragma once

#include <cstdint>

#include <glm/vec4.hpp>

#include "engine/core/Object.h"
#include "game/run/ScoreController.h"
#include "game/ui/UIMenu.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace toolkit {
class UIIncrementableCounter;
}

namespace game {

class Player;
class SizePrefabUI;
class UIConfirmPopup;
class UILevelSectionsProgression;
struct TypeRich;

// The in-run screen: the level number, the score, the section bar, popups of
// the money gained or lost (changes within reuseSizeUpDelay of each other add
// up in one popup that counts to the total; a total of 1 or less never
// shows), the richness status popping up (a new status replaces the one
// still on screen), and the quit button that stops the
// game clock while it asks for a confirmation.
// Data: see ui/CoreGame.json. The quit button calls UICoreGame.TryQuit.
class UICoreGame : public UIMenu {
public:
    engine::Ref<toolkit::UIIncrementableCounter> level;
    engine::Ref<toolkit::UIIncrementableCounter> score;
    engine::Ref<UILevelSectionsProgression> sectionsProgression;  // optional
    engine::Ref<SizePrefabUI> poppingStatusPrefab;                 // template
    engine::Ref<toolkit::UIIncrementableCounter> poppingGainPrefab;  // pooled template
    engine::Ref<toolkit::UIIncrementableCounter> poppingLosePrefab;  // pooled template
    float reuseSizeUpDelay = 0.5f;
    engine::Ref<engine::Transform> spawnCont;  // parent of the popups
    engine::Ref<UIConfirmPopup> quitConfirmPopup;

    // Run-time.
    engine::Ref<SizePrefabUI> sizeTxt;
    engine::Ref<toolkit::UIIncrementableCounter> poppingSizeUp;
    float sizeUpTime = 0.0f;
    float sizeUpValue = 0.0f;
    engine::Ref<toolkit::UIIncrementableCounter> poppingSizeDown;
    float sizeDownTime = 0.0f;
    float sizeDownValue = 0.0f;

    UICoreGame() = default;
    // Designer fields only.
    UICoreGame(const UICoreGame& other);

    void Visit(engine::FieldVisitor& v) override;

    void OnSetup() override;
    void Show() override;
    // Removes every popup at once (pooled ones go back to their pool).
    void CleanUI();
    void OnScore(int s, engine::Transform* obj, ScoreController::ScoreType type);
    void OnChangeStatus(const TypeRich& typeRich, const glm::vec4& color);
    void OnChangeMoney(float value);
    // Stops the game clock and asks; confirming leaves the level.
    void TryQuit();

private:
    void SubscribeToPlayer();
    // One group of money changes (gains or losses).
    struct Group {
        engine::Ref<toolkit::UIIncrementableCounter>& popup;
        float& time;
        float& value;
        toolkit::UIIncrementableCounter* prefab;
    };
    void AddToGroup(Group group, float value);
    toolkit::UIIncrementableCounter* TakePopup(toolkit::UIIncrementableCounter* prefab);
    bool StillOurs(toolkit::UIIncrementableCounter* popup) const;

    engine::Ref<Player> subscribedPlayer_;
};

}  // namespace game
