/*
 * Fills the between-runs screen each time it is shown and turns its taps into a run, a shop, the
 * settings or the house. Show writes the texts and switches the optional parts at once, then
 * starts two routines that wait for the end of the frame before they may open the house or the
 * skin shop. Starting a run, a shop or the house depends on InWarmup, so a tap that comes once the
 * run has left that state does nothing. Show and Hide both clear richStartPending_, which the
 * rewarded video's answer must find set.
 */
#include "game/ui/UIMainMenu.h"

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/serial/FieldVisitor.h"
#include "game/app/AppController.h"
#include "game/run/ChestRoomController.h"
#include "game/run/CoreController.h"
#include "game/run/RunFeatures.h"
#include "game/services/PublisherServices.h"
#include "game/meta/House.h"
#include "game/meta/HouseBuildingController.h"
#include "game/ui/FreeCoinsRVButton.h"
#include "game/ui/UIConfirmPopup.h"
#include "game/ui/UIHouse.h"
#include "game/ui/UISettings.h"
#include "game/ui/UIShop.h"
#include "toolkit/ab/ABFeatures.h"
#include "toolkit/localization/TextWrapper.h"
#include "toolkit/ui/UIIncrementableCounter.h"
#include "toolkit/util/VersionUtils.h"

namespace game {

void UIMainMenu::Visit(engine::FieldVisitor& v) {
    UIMenu::Visit(v);
    engine::Field(v, "version", version);
    engine::Field(v, "level", level);
    engine::Field(v, "bestScore", bestScore);
    engine::Field(v, "settings", settings);
    engine::Field(v, "hasCrossPromo", hasCrossPromo);
    engine::Field(v, "StartRichButton", StartRichButton);
    engine::Field(v, "shopComingSoonAnim", shopComingSoonAnim);
    engine::Field(v, "shopPickupsButton", shopPickupsButton);
    engine::Field(v, "shopSkins", shopSkins);
    engine::Field(v, "shopPickups", shopPickups);
    engine::Field(v, "freeCoins", freeCoins);
    engine::Field(v, "houseButton", houseButton);
    engine::Field(v, "houseMenu", houseMenu);
    engine::Field(v, "houseNotif", houseNotif);
    engine::Field(v, "housePopup", housePopup);
}

// Compares the address of the current state with the controller's own GS_WARMUP member. Without a
// run controller the answer is false, which keeps the start, the shops and the house shut.
bool UIMainMenu::InWarmup() const {
    CoreController* core = Core();
    return core && core->CurrentState() == &core->GS_WARMUP;
}

void UIMainMenu::OnSetup() {
    if (FreeCoinsRVButton* offer = freeCoins.Get()) offer->Setup(appController.Get());
    // A change of currency can make a room payable or no longer so, hence the badge is worked out
    // again on each change and not just at Show.
    if (AppController* app = appController.Get())
        app->onCurrenciesChanged.AddListener(this, [this] { OnCurrencyChange(); }, "UIMainMenu.OnCurrencyChange");
}

// The pointer is borrowed from the application's smart pointer and is null without an application
// or a house controller, so callers ask again at each use and test the result.
HouseBuildingController* UIMainMenu::HouseRules() const {
    AppController* app = appController.Get();
    return app ? app->houseBuildingController.get() : nullptr;
}

void UIMainMenu::Show() {
    UIMenu::Show();
    // A new show waits for no video, so START RICH can be tapped again.
    richStartPending_ = false;
    if (toolkit::TextWrapper* text = version.Get()) {
        text->SetText(toolkit::VersionUtils::GetVersionLongName());
    }
    if (AppController* app = appController.Get()) {
        if (bestScore) bestScore->Init(app->GetBestScore());
        // The stored level plus one: with GetPlayerLevel() at 4 the counter shows 5.
        if (level) level->Init(app->GetPlayerLevel() + 1);
    }
    SetPartShown(StartRichButton.Get(), IsRunFeatureActive(toolkit::ABFeatures::Start_Rich));
    SetPartShown(shopPickupsButton.Get(), IsRunFeatureActive(toolkit::ABFeatures::Pickups_Skins));
    // The reference is tested here because Owner() is reached through it; the null test inside
    // SetPartShown would come too late.
    if (freeCoins) SetPartShown(&freeCoins->Owner(), freeCoins->CanShow());

    PublisherServices& services = PublisherServices::Instance();
    services.ShowConsentBanner();
    services.ShowBanner();

    UpdateHouseNotif();
    // ShopOnboarding reads what HouseOnboarding leaves behind, either the menu hidden by an opened
    // house or the popup on screen, so the house routine is started first.
    StartRoutine(HouseOnboarding());
    StartRoutine(ShopOnboarding());
}

engine::Routine UIMainMenu::ShopOnboarding() {
    co_await engine::EndOfFrame();
    CoreController* core = Core();
    ChestRoomController* chestRoom = core ? core->chestRoomController.Get() : nullptr;
    // The house may have opened by itself, or be offered, meanwhile: the shop
    // waits for the next show.
    const bool houseFirst = !IsShown() || (housePopup && housePopup->IsShown());
    // OpenShop applies its own checks on top: with the skin shop's feature off, this plays the
    // "coming soon" bubble instead of opening anything.
    if (chestRoom && chestRoom->ShouldAutoOpenShop() && !houseFirst) OpenShop();
}

void UIMainMenu::UpdateHouseNotif() {
    HouseBuildingController* house = HouseRules();
    // Without a house controller both conditions are false, so the badge and the button are hidden
    // together.
    SetPartShown(houseNotif.Get(), house && house->HasRoomToUpgrade());
    SetPartShown(houseButton.Get(), house && house->ShouldShowButton());
}

engine::Routine UIMainMenu::HouseOnboarding() {
    co_await engine::EndOfFrame();
    HouseBuildingController* house = HouseRules();
    if (!house) co_return;
    // The house has been rebuilt since the show: the badge follows it.
    UpdateHouseNotif();
    if (house->ShouldAutoOpenHouse()) OpenHouse();
    if (!house->ShouldShowHousePopup()) co_return;
    UIConfirmPopup* popup = housePopup.Get();
    if (!popup) co_return;
    // The popup is answered some time later, so the callbacks hold a Ref and look the menu up
    // again instead of keeping a bare this.
    engine::Ref<UIMainMenu> self = this;
    // Either answer records the invitation through HousePopupShown; merely putting the popup up
    // does not. The first callback records it before OpenHouse, which may still refuse outside the
    // warmup.
    popup->Show(
        [self] {
            UIMainMenu* menu = self.Get();
            if (!menu) return;
            if (HouseBuildingController* rules = menu->HouseRules()) rules->HousePopupShown();
            menu->OpenHouse();
        },
        [self] {
            UIMainMenu* menu = self.Get();
            if (HouseBuildingController* rules = menu ? menu->HouseRules() : nullptr) rules->HousePopupShown();
        });
}

void UIMainMenu::Hide() {
    // With the flag down, the callback of a video still playing returns early and starts no run
    // from a hidden menu.
    richStartPending_ = false;
    UIMenu::Hide();
}

void UIMainMenu::StartGame() {
    // A second tap while the menu fades out must not start the run twice.
    if (!InWarmup()) return;
    if (AppController* app = appController.Get()) app->Go();
}

void UIMainMenu::RVStartRich() {
    if (richStartPending_ || !InWarmup()) return;
    // Raised before the request, so that an answer given within the call itself still finds it
    // set, and a second tap meanwhile asks for no second video.
    richStartPending_ = true;
    engine::Ref<UIMainMenu> self = this;
    PublisherServices::Instance().ShowRewardedVideo("", [self](bool watched) {
        UIMainMenu* menu = self.Get();
        if (!menu || !menu->richStartPending_) return;
        menu->richStartPending_ = false;
        // The state is tested again because it may have changed while the video played. InWarmup
        // being true also proves that appController and Core() are set, which the next two lines
        // rely on.
        if (!watched || !menu->InWarmup()) return;
        // The richer start is applied before Go, while the run is still in its warmup.
        menu->Core()->ChangeRichValueStartRV();
        menu->appController->Go();
    });
}

void UIMainMenu::ComingSoon() {
    if (engine::Animator* anim = shopComingSoonAnim.Get()) {
        // The bubble's object may be inactive, so it is switched on before the trigger is sent to
        // its animator.
        if (!anim->Owner().ActiveSelf()) anim->Owner().SetActive(true);
        anim->SetTrigger(kComingSoonTrigger);
    }
}

void UIMainMenu::HideCrossPromo() {
    if (hasCrossPromo) PublisherServices::Instance().HideCrossPromo();
}

void UIMainMenu::OpenShop() {
    UIShop* shop = shopSkins.Get();
    // Both the feature and a wired shop are needed; if either is missing the tap still gets a
    // visible reply.
    if (!IsRunFeatureActive(toolkit::ABFeatures::Shop_Player_Skins) || !shop) {
        ComingSoon();
        return;
    }
    OpenShopScreen(*shop);
}

void UIMainMenu::OpenPickupsShop() {
    UIShop* shop = shopPickups.Get();
    // Unlike the skin button, this one does nothing at all when the feature is off or no shop is
    // wired.
    if (IsRunFeatureActive(toolkit::ABFeatures::Pickups_Skins) && shop) OpenShopScreen(*shop);
}

void UIMainMenu::OpenShopScreen(UIShop& shop) {
    // A shop dresses the waiting character: not during a run.
    if (!InWarmup()) return;
    shop.Show();
    Hide();
    HideCrossPromo();
}

void UIMainMenu::OpenHouse() {
    HouseBuildingController* house = HouseRules();
    UIHouse* screen = houseMenu.Get();
    // Without the house model (its feature off) there is nothing to look at.
    if (!house || !house->CurrentHouse || !screen || !InWarmup()) return;
    // Past the checks above appController is set, since both HouseRules and InWarmup go through
    // it.
    appController->ShowHouse();
    Hide();
    screen->Show();
}

void UIMainMenu::OpenSettings() {
    // The settings open over the menu, which stays shown, so neither Hide nor a warmup check is
    // involved.
    HideCrossPromo();
    if (UISettings* panel = settings.Get()) panel->Show();
}

}  // namespace game
