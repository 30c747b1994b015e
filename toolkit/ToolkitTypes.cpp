/*
 * Fills a type registry with the toolkit's run control, pool, A/B, ads, localization, menu and
 * utility types. Each registration ties a C++ class to a string name, as a component or as a data
 * asset, and may chain methods that can then be reached by name. The function only writes to the
 * registry it is given, so a type has to be registered before any data naming it is read. The
 * headers are all needed because a member pointer such as &PauseController::Pause cannot be formed
 * from a forward declaration.
 */
#include "toolkit/ToolkitTypes.h"

#include "engine/serial/TypeRegistry.h"
#include "toolkit/ab/ABCohortsDef.h"
#include "toolkit/ab/ABFeatureDisabler.h"
#include "toolkit/ab/ABFeaturesController.h"
#include "toolkit/ab/ABFeaturesDef.h"
#include "toolkit/ab/HalverdABCohortProvider.h"
#include "toolkit/ab/MaterialABTest.h"
#include "toolkit/ab/ToolkitABCohortProvider.h"
#include "toolkit/localization/LocaleDef.h"
#include "toolkit/localization/LocalesList.h"
#include "toolkit/localization/LocalizationManager.h"
#include "toolkit/localization/LocalizedText.h"
#include "toolkit/localization/TextWrapper.h"
#include "toolkit/ads/AdNetworkAdsProvider.h"
#include "toolkit/ads/AdsController.h"
#include "toolkit/ads/ChinaBuildSettings.h"
#include "toolkit/ads/FakeAdsProvider.h"
#include "toolkit/ads/RatingConf.h"
#include "toolkit/ads/RatingManager.h"
#include "toolkit/ads/SDKProxy.h"
#include "toolkit/ads/UIFakeVideoAd.h"
#include "toolkit/ads/UIFakeVideoContent.h"
#include "toolkit/pause/PauseController.h"
#include "toolkit/pool/DelayedDestroy.h"
#include "toolkit/pool/PooledObject.h"
#include "toolkit/pool/PoolsManager.h"
#include "toolkit/ui/UIIncrementableCounter.h"
#include "toolkit/ui/UIAlignToWorldPosition.h"
#include "toolkit/ui/UIAlignToWorldTarget.h"
#include "toolkit/ui/UIHoldButton.h"
#include "toolkit/ui/UIIncrementableGauge.h"
#include "toolkit/ui/UIInputBlocker.h"
#include "toolkit/ui/UIMenuBase.h"
#include "toolkit/ui/UIMenusController.h"
#include "toolkit/ui/UIMoveToTarget.h"
#include "toolkit/ui/UINonDrawingGraphic.h"
#include "toolkit/ui/UIToggleOffGraphic.h"
#include "toolkit/ui/UITouchable.h"
#include "toolkit/util/DisableOnStart.h"
#include "toolkit/util/FacingCamera.h"
#include "toolkit/util/PlaceBetween.h"
#include "toolkit/util/ScreenAutorotation.h"
#include "toolkit/util/SortingLayer.h"
#include "toolkit/util/VersionData.h"

namespace toolkit {

// The sound, effect and haptics types have a function of their own, RegisterToolkitAudioTypes,
// which this one does not call. A program that needs both groups calls both.
void RegisterToolkitTypes(engine::TypeRegistry& registry) {
    // Run
    registry.RegisterComponent<PauseController>("PauseController")
        .Method("StartGame", &PauseController::StartGame)
        .Method("StopGame", &PauseController::StopGame)
        .Method("Pause", &PauseController::Pause)
        .Method("Resume", &PauseController::Resume);

    // Pools
    registry.RegisterComponent<PooledObject>("PooledObject");
    // Method calls chain because each one returns something that has Method again. The semicolon
    // ends the chain, so a method added later must go before it to belong to this type.
    registry.RegisterComponent<PoolsManager>("PoolsManager")
        .Method("Clear", &PoolsManager::Clear)
        .Method("SaveCurrentToPreloading", &PoolsManager::SaveCurrentToPreloading);
    registry.RegisterComponent<DelayedDestroy>("DelayedDestroy");

    // A/B features
    registry.RegisterAsset<ABFeaturesDef>("ABFeaturesDef");
    // Types derived from engine::Asset, like this one, go through RegisterAsset, and those derived
    // from engine::Component go through RegisterComponent. The assets registered in this function
    // bind no methods: they carry data for components to read.
    registry.RegisterAsset<ABCohortsDef>("ABCohortsDef");
    // Only ClearCache is bound by name. IsFeatureActive and CohortIs take arguments and return
    // answers, and other components call them directly from C++.
    registry.RegisterComponent<ABFeaturesController>("ABFeaturesController")
        .Method("ClearCache", &ABFeaturesController::ClearCache);
    registry.RegisterComponent<ToolkitABCohortProvider>("ToolkitABCohortProvider");
    // This provider derives from IABCohortProvider, which is abstract and gets no registration
    // here. The controller's cohortProvider field refers to the provider through that base, so
    // data can choose the concrete type.
    registry.RegisterComponent<HalverdABCohortProvider>("HalverdABCohortProvider");
    // This type and MaterialABTest do their work in OnCreate and so need no bound methods. Both
    // look up the features controller at that moment, so it has to exist before them, or they act
    // as if the feature were off.
    registry.RegisterComponent<ABFeatureDisabler>("ABFeatureDisabler");
    registry.RegisterComponent<MaterialABTest>("MaterialABTest");

    // Ads and rating
    registry.RegisterComponent<AdsController>("AdsController")
        .Method("ShowBanner", &AdsController::ShowBanner)
        .Method("HideBanner", &AdsController::HideBanner);
    registry.RegisterComponent<FakeAdsProvider>("FakeAdsProvider");
    registry.RegisterComponent<AdNetworkAdsProvider>("AdNetworkAdsProvider");
    registry.RegisterComponent<UIFakeVideoAd>("UIFakeVideoAd")
        .Method("Finish", &UIFakeVideoAd::Finish)
        .Method("Skip", &UIFakeVideoAd::Skip);
    registry.RegisterComponent<UIFakeVideoContent>("UIFakeVideoContent");
    // The bound strings repeat the members' exact spelling, leading underscores and uneven
    // capitals included. A caller that uses a name has to match it character for character, so do
    // not tidy one side alone.
    registry.RegisterComponent<SDKProxy>("SDKProxy")
        .Method("Init", &SDKProxy::Init)
        .Method("ShowBanner", &SDKProxy::ShowBanner)
        .Method("_rewardVideoComplete", &SDKProxy::_rewardVideoComplete)
        .Method("_rewardVideoError", &SDKProxy::_rewardVideoError)
        .Method("_InterstitialComplete", &SDKProxy::_InterstitialComplete);
    registry.RegisterComponent<RatingManager>("RatingManager").Method("OpenRating", &RatingManager::OpenRating);
    // RatingConf and ChinaBuildSettings are data assets, unlike the components registered around
    // them.
    registry.RegisterAsset<RatingConf>("RatingConf");
    registry.RegisterAsset<ChinaBuildSettings>("ChinaBuildSettings");

    // Interface
    registry.RegisterComponent<UIInputBlocker>("UIInputBlocker");

    // Localization, and the number counter that formats through it
    registry.RegisterAsset<LocaleDef>("LocaleDef");
    registry.RegisterAsset<LocalesList>("LocalesList");
    registry.RegisterComponent<LocalizationManager>("LocalizationManager");
    registry.RegisterComponent<TextWrapper>("TextWrapper").Method("AutoFind", &TextWrapper::AutoFind);
    registry.RegisterComponent<LocalizedText>("LocalizedText")
        .Method("ApplyLocalization", &LocalizedText::ApplyLocalization);
    registry.RegisterComponent<UIIncrementableCounter>("UIIncrementableCounter");
    // Menus and their widgets. Menu types of the game register with
    // InheritsFrom<UIMenuBase>() to reach these methods.
    registry.RegisterComponent<UIMenuBase>("UIMenuBase")
        .Method("Show", &UIMenuBase::Show)
        .Method("Hide", &UIMenuBase::Hide)
        .Method("OnBack", &UIMenuBase::OnBack)
        .Method("DisableNow", &UIMenuBase::DisableNow);
    // There is no InheritsFrom<UIMenuBase>() on this registration, so it offers its own two
    // methods and not Show, Hide or the others bound above.
    registry.RegisterComponent<UIMenusController>("UIMenusController")
        .Method("HideAll", &UIMenusController::HideAll)
        .Method("PressBack", &UIMenusController::PressBack);
    // This type and the two after it can be named in data but have no method bound. Calling into
    // one by string would first need a Method entry here.
    registry.RegisterComponent<UIHoldButton>("UIHoldButton");
    registry.RegisterComponent<UITouchable>("UITouchable");
    registry.RegisterComponent<UINonDrawingGraphic>("UINonDrawingGraphic");
    registry.RegisterComponent<UIToggleOffGraphic>("UIToggleOffGraphic").Method("Refresh", &UIToggleOffGraphic::Refresh);
    registry.RegisterComponent<UIIncrementableGauge>("UIIncrementableGauge");
    // The cast picks the StartMove that takes no arguments and returns nothing. The bare address
    // of an overloaded method would leave a template parameter with nothing to deduce its type
    // from.
    registry.RegisterComponent<UIMoveToTarget>("UIMoveToTarget")
        .Method("StartMove", static_cast<void (UIMoveToTarget::*)()>(&UIMoveToTarget::StartMove));
    // AlignNow is named through UIAlignToWorld, here and in the next registration, so both types
    // share one member pointer type. Method therefore has to accept a pointer to a member of a
    // base of the registered class.
    registry.RegisterComponent<UIAlignToWorldPosition>("UIAlignToWorldPosition").Method("AlignNow", &UIAlignToWorld::AlignNow);
    registry.RegisterComponent<UIAlignToWorldTarget>("UIAlignToWorldTarget").Method("AlignNow", &UIAlignToWorld::AlignNow);

    // Utilities
    registry.RegisterAsset<VersionData>("VersionData");
    registry.RegisterComponent<PlaceBetween>("PlaceBetween").Method("Place", &PlaceBetween::Place);
    // This type, ScreenAutorotation and FacingCamera are registered by name alone, with no methods
    // to call.
    registry.RegisterComponent<DisableOnStart>("DisableOnStart");
    registry.RegisterComponent<ScreenAutorotation>("ScreenAutorotation");
    registry.RegisterComponent<FacingCamera>("FacingCamera");
    registry.RegisterComponent<SortingLayer>("SortingLayer").Method("Apply", &SortingLayer::Apply);
}

}  // namespace toolkit
