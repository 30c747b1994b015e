#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "game/ui/UIMenu.h"
#include "game/ui/UISkinsSubPanelBase.h"

namespace toolkit {
class FX;
}

namespace game {

class UICharacPanel;
class UIMainMenu;
class UIPickupsPanel;
class UIShopScene;

// A shop screen: one or more panels of items, the camera framing the shop
// asks for, and the character in its shop pose while it shows. Each opening
// rebuilds the panel shown last and selects the current item; any opening
// ends the shop's automatic opening after the first skin won.
// The won skin's effect plays on the stage, or without one at the character.
// Wireable: Close.
class UIShop : public UIMenu {
public:
    std::vector<engine::Ref<UICharacPanel>> characPanels;
    engine::Ref<UIPickupsPanel> vehiclePanel;
    engine::Ref<UIShopScene> worldScene;  // optional 3D stage
    engine::Ref<UIMainMenu> mainMenu;
    std::string shopCamTrigger;  // "" for none
    bool playerShopMode = false;
    engine::Ref<toolkit::FX> gachaCompleteFx;  // optional: without a stage, played at the character

    void Visit(engine::FieldVisitor& v) override;

    void OnSetup() override;
    void Show() override;
    void Show(UISkinsSubPanelBase* forcePanel);
    void OpenPanel(UISkinsSubPanelBase* panel);
    void Hide() override;
    void Close();
    // The back key closes the shop as its close button does.
    bool OnBack() override;
    void OnGachaComplete();
    void OnCharacSelectionChanged();

    const std::vector<engine::Ref<UISkinsSubPanelBase>>& AllPanels() const { return allPanels_; }
    UISkinsSubPanelBase* LastPanel() const { return lastPanel_.Get(); }
    // A draw is landing: the shop stays until it has.
    bool Drawing() const;

private:
    std::vector<engine::Ref<UISkinsSubPanelBase>> allPanels_;
    engine::Ref<UISkinsSubPanelBase> lastPanel_;
};

}  // namespace game
