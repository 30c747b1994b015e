#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/meta/CustomizableData.h"
#include "game/meta/PlayerSkinController.h"
#include "game/meta/PlayerSkinDef.h"
#include "game/ui/UICharacSlot.h"
#include "game/ui/UISkinsSubPanel.h"
#include "toolkit/audio/SFX.h"

namespace engine {
class Animator;
class SceneObject;
}  // namespace engine

namespace game {

class FreeCoinsRVButton;

// The player skins of one rarity, and the gacha: a draw lights the skins not
// owned yet one after another, each step a little longer than the one
// before, lands on the won skin, and only then pays for it, unlocks it and
// equips it. The gacha and free-coins buttons go once every skin is owned.
// Wireable: DrawGacha.
class UICharacPanel : public UISkinsSubPanel<PlayerSkinDef, PlayerSkinData, UICharacSlot> {
public:
    PlayerSkinRarity rarity = PlayerSkinRarity::COMMON;
    engine::Ref<engine::SceneObject> gachaButton;
    engine::Ref<engine::Animator> gachaButtonAnim;  // trigger "TooExpensive"
    engine::Ref<toolkit::UIIncrementableCounter> gachaCost;
    engine::Ref<FreeCoinsRVButton> freeCoinsRVButton;
    toolkit::SFX gachaSfx;   // when a draw starts
    toolkit::SFX gachaTick;  // optional: each step of the highlight
    engine::Callback<> onGachaComplete;

    static constexpr const char* kTooExpensive = "TooExpensive";

    void Visit(engine::FieldVisitor& v) override;

    Controller* GetController() const override;
    DefList GetSkinList() const override;
    void Setup(AppController* application) override;
    void Refresh(bool full) override;
    void OnSlotClick(const DefPtr& skin) override;
    // While a draw lands, nothing else is bought or worn.
    void RefreshSelection() override;

    void RefreshGachaButton();
    void DrawGacha();
    // A draw's highlight is running; nothing is paid until it lands.
    bool Drawing() const { return drawing_; }

protected:
    std::string NameKey(const PlayerSkinDef& def) const override;
    // A draw cut short by the panel going away is dropped unpaid.
    void OnDisable() override { drawing_ = false; }

private:
    engine::Routine DrawRoutine(std::shared_ptr<PlayerSkinDef> result);

    bool drawing_ = false;
};

}  // namespace game
