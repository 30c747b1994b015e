/*
 * Offers coins for a rewarded video: Setup supplies the app and shows the amount, a click requests
 * the video, and the callback pays out if it was watched.
 */
#include "game/ui/FreeCoinsRVButton.h"

#include "engine/core/SceneObject.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/Button.h"
#include "game/app/AppController.h"
#include "game/meta/MetaDef.h"
#include "game/services/PublisherServices.h"
#include "toolkit/ui/UIIncrementableCounter.h"

namespace game {

void FreeCoinsRVButton::Visit(engine::FieldVisitor& v) {
    engine::Field(v, "button", button);
    engine::Field(v, "cointsCounter", cointsCounter);
    engine::Field(v, "app", app);
}

void FreeCoinsRVButton::OnCreate() {
    if (engine::Button* b = button.Get()) b->onClick.AddListener(this, [this] { OnClick(); }, "FreeCoinsRVButton.OnClick");
}

int FreeCoinsRVButton::FreeCoins() const {
    const AppController* a = app.Get();
    // Without an app or its metaDef the offer is worth 0.
    return a && a->metaDef ? a->metaDef->freeCoinsRv : 0;
}

void FreeCoinsRVButton::Setup(AppController* application) {
    app = application;
    if (toolkit::UIIncrementableCounter* counter = cointsCounter.Get()) counter->Init(FreeCoins());
}

bool FreeCoinsRVButton::CanShow() const { return app && PublisherServices::Instance().IsRewardedVideoAvailable(); }

void FreeCoinsRVButton::OnClick() {
    // A second click is ignored until the callback of the first has cleared pending_.
    if (pending_ || !app) return;
    pending_ = true;
    // The callback may run after this button is destroyed, so it holds a Ref and checks it instead
    // of capturing this.
    engine::Ref<FreeCoinsRVButton> self = this;
    PublisherServices::Instance().ShowRewardedVideo("shopFreeCoins", [self](bool watched) {
        FreeCoinsRVButton* offer = self.Get();
        if (!offer) return;
        // Cleared before the watched test, so an abandoned video can be tried again.
        offer->pending_ = false;
        if (!watched) return;
        if (AppController* a = offer->app.Get()) a->WinCurrencies(offer->FreeCoins());
        // Hides the button if no further video is available after the payout.
        if (engine::Button* b = offer->button.Get(); b && !offer->CanShow()) b->Owner().SetActive(false);
    });
}

}  // namespace game
