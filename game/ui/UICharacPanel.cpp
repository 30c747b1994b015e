/*
 * Lists the skins of one rarity and plays a draw as a timed routine over their slots. DrawGacha
 * gets the prize from the application first; DrawRoutine then only acts out a result already
 * decided, and confirms it once the highlight has landed. drawing_ ties the two to the rest of the
 * panel: while it is set, slot clicks are dropped and the refresh methods keep the purchase,
 * apply, gacha and free-coins buttons hidden.
 */
#include "game/ui/UICharacPanel.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Random.h"
#include "engine/serial/FieldVisitor.h"
#include "game/app/AppController.h"
#include "game/meta/GachaDef.h"
#include "game/meta/MetaDef.h"
#include "game/ui/FreeCoinsRVButton.h"
#include "toolkit/util/RandomExtensions.h"

namespace game {

void UICharacPanel::Visit(engine::FieldVisitor& v) {
    UISkinsSubPanel::Visit(v);
    engine::Field(v, "rarity", rarity);
    engine::Field(v, "gachaButton", gachaButton);
    engine::Field(v, "gachaButtonAnim", gachaButtonAnim);
    engine::Field(v, "gachaCost", gachaCost);
    engine::Field(v, "freeCoinsRVButton", freeCoinsRVButton);
    engine::Field(v, "gachaSfx", gachaSfx);
    engine::Field(v, "gachaTick", gachaTick);
}

UICharacPanel::Controller* UICharacPanel::GetController() const {
    AppController* app = App();
    return app ? &app->GetPlayerSkinController() : nullptr;
}

UICharacPanel::DefList UICharacPanel::GetSkinList() const {
    DefList out;
    for (const DefPtr& skin : UISkinsSubPanel::GetSkinList())
        if (skin && skin->rarity == rarity) out.push_back(skin);
    return out;
}

std::string UICharacPanel::NameKey(const PlayerSkinDef& def) const { return "skin_" + def.Id(); }

void UICharacPanel::Setup(AppController* application) {
    UISkinsSubPanel::Setup(application);
    if (FreeCoinsRVButton* offer = freeCoinsRVButton.Get()) offer->Setup(application);
}

void UICharacPanel::Refresh(bool full) {
    // An inactive panel is left as it was, so a refresh has to come after it is activated.
    if (!Owner().ActiveInHierarchy()) return;
    UISkinsSubPanel::Refresh(full);
    RefreshGachaButton();
}

void UICharacPanel::OnSlotClick(const DefPtr& skin) {
    // The highlight owns the grid until it lands.
    if (drawing_) return;
    UISkinsSubPanel::OnSlotClick(skin);
}

void UICharacPanel::RefreshSelection() {
    // The base sets the buttons for the selected skin first; the lines below can then overrule it
    // during a draw.
    UISkinsSubPanel::RefreshSelection();
    if (!drawing_) return;
    SetShown(purchaseButton.Get(), false);
    SetShown(applyButton.Get(), false);
}

void UICharacPanel::RefreshGachaButton() {
    AppController* app = App();
    FreeCoinsRVButton* offer = freeCoinsRVButton.Get();
    // An empty pool means there is no skin of this rarity left to draw.
    const bool left = app && !app->GetGachaPool(rarity).empty();
    if (!left || drawing_) {
        SetShown(gachaButton.Get(), false);
        if (offer) SetShown(&offer->Owner(), false);
        return;
    }
    SetShown(gachaButton.Get(), true);
    if (offer) SetShown(&offer->Owner(), offer->CanShow());
    if (gachaCost) gachaCost->Init(app->GetGachaCost(rarity));
}

void UICharacPanel::DrawGacha() {
    AppController* app = App();
    if (!app || drawing_) return;
    std::shared_ptr<PlayerSkinDef> result = app->DrawGacha(rarity);
    if (result) {
        // Set before the routine starts: its call to RefreshSelection relies on the flag to hide
        // the buttons, and a second tap returns above.
        drawing_ = true;
        StartRoutine(DrawRoutine(std::move(result)));
        return;
    }
    // No prize came back, so nothing starts: the button is brought up to date and its animator
    // plays the refusal.
    RefreshGachaButton();
    if (engine::Animator* anim = gachaButtonAnim.Get()) anim->SetTrigger(kTooExpensive);
}

engine::Routine UICharacPanel::DrawRoutine(std::shared_ptr<PlayerSkinDef> result) {
    AppController* app = App();
    const GachaDef tuning = app && app->metaDef ? app->metaDef->gachaDef : GachaDef{};
    SetShown(freeCoinsRVButton ? &freeCoinsRVButton->Owner() : nullptr, false);
    SetShown(gachaButton.Get(), false);
    RefreshSelection();
    // The show's own generator: the application's one decides the prize alone.
    engine::Random random(engine::Random::SeedFor("gacha show"));
    std::vector<engine::Ref<UICharacSlot>> locked;
    for (const auto& ref : slots)
        if (UICharacSlot* slot = ref.Get(); slot && slot->skinDef && !slot->IsUnlocked()) locked.push_back(ref);
    engine::Ref<UICharacSlot> highlighted;
    gachaSfx.Play(&GetTransform());
    float delay = tuning.stepStartDuration;

    // The highlight needs two locked slots to move between; with one it goes straight to the
    // landing. Each wait is longer by stepIncDuration: a start of 0.1 and an increase of 0.05 give
    // 0.1, 0.15, 0.2, and after three steps the landing below waits 0.25.
    for (int i = 0; i < tuning.stepCount && locked.size() > 1; ++i) {
        // The lit slot is left out so that each step visibly moves.
        std::vector<engine::Ref<UICharacSlot>> candidates;
        for (const auto& ref : locked)
            if (ref.Get() != highlighted.Get()) candidates.push_back(ref);
        engine::Ref<UICharacSlot>* pick = toolkit::RandomExtensions::ListElem(random, candidates);
        if (!pick) break;
        if (UICharacSlot* slot = pick->Get()) slot->SetGachaHighlight(true);
        if (UICharacSlot* previous = highlighted.Get()) previous->SetGachaHighlight(false);
        highlighted = *pick;
        gachaTick.Play(&GetTransform());
        co_await engine::WaitSeconds(delay);
        delay += tuning.stepIncDuration;
    }

    // Stays null when no slot shows the prize; the draw is still confirmed and only the highlight
    // is missing.
    UICharacSlot* won = nullptr;
    for (const auto& ref : slots)
        if (UICharacSlot* slot = ref.Get(); slot && slot->skinDef == result) {
            won = slot;
            break;
        }
    // Off before on, unlike in the loop: the last lit slot may be the won one, and the other order
    // would leave it dark.
    if (UICharacSlot* previous = highlighted.Get()) previous->SetGachaHighlight(false);
    if (won) won->SetGachaHighlight(true);
    gachaTick.Play(&GetTransform());
    co_await engine::WaitSeconds(delay);

    if (won) won->SetAsGachaResult();
    // Cleared before the calls below, which would otherwise still hide the buttons.
    drawing_ = false;
    if (app) app->ConfirmGacha(result);
    RefreshGachaButton();
    SelectSkin(result);
    onGachaComplete.Invoke();
}

}  // namespace game
