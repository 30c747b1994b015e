/*
 * Drives the debug panel: shortcuts hand their work to a DebugActions made on the spot, and the
 * reason it returns goes to the log through Report. The three choice lists share one path:
 * BeginList empties the list and shows its screen, AddSearchResult makes one button for each
 * choice, and ShowPage decides which buttons are active. results_ and page_ are the state behind
 * the paging, and page numbers count from 0 inside and from 1 on screen. The references to scene
 * nodes may be empty, so each is checked before use.
 */
#include "game/ui/debug/UIDebug.h"

#include <algorithm>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Log.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiText.h"
#include "game/ambiance/AmbianceDef.h"
#include "game/app/AppController.h"
#include "game/run/Section.h"
#include "game/services/PublisherServices.h"
#include "game/track/PickUpItem.h"
#include "game/ui/UIMenu.h"
#include "game/ui/debug/DebugActions.h"
#include "toolkit/localization/LocalizationManager.h"
#include "toolkit/localization/TextWrapper.h"
#include "toolkit/util/VersionUtils.h"

namespace game {

void UIDebug::Visit(engine::FieldVisitor& v) {
    engine::Field(v, "infos", infos);
    engine::Field(v, "sdkLogLevelInfos", sdkLogLevelInfos);
    engine::Field(v, "ui", ui);
    engine::Field(v, "searchResultList", searchResultList);
    engine::Field(v, "searchResultMenu", searchResultMenu);
    engine::Field(v, "searchResultButtonPrefab", searchResultButtonPrefab);
    engine::Field(v, "uiToggle", uiToggle);
    engine::Field(v, "itemsNoSafeToggle", itemsNoSafeToggle);
    engine::Field(v, "searchResultPageSize", searchResultPageSize);
    engine::Field(v, "searchResultPageInfo", searchResultPageInfo);
    engine::Field(v, "searchResultTitle", searchResultTitle);
    engine::Field(v, "searchResultPager", searchResultPager);
}

void UIDebug::OnCreate() {
    app = GetScene().FindFirst<AppController>(engine::Search{true, true});
    if (!app) engine::Log::Warning("Debug panel: no AppController in the scene; its actions do nothing", this);
    ShowSdkLogLevel();
    if (engine::Toggle* t = uiToggle.Get()) {
        // The switch starts from the group's alpha, or on when there is no group. The state is set
        // before the listener is added, so this call does not reach ToggleUI.
        t->SetIsOn(!ui || ui->alpha > 0.5f);
        t->onValueChanged.Add(this, [this](bool on) { ToggleUI(on); });
    }
    if (engine::Toggle* t = itemsNoSafeToggle.Get()) {
        // The flag is static and can already be on when a panel is created, so the switch copies
        // it rather than assuming off.
        t->SetIsOn(PickUpItem::DebugItemNoSafeEnabled);
        t->onValueChanged.Add(this, [this](bool on) { ToggleItemsNoSafe(on); });
    }
}

void UIDebug::OnStart() { UpdateInfo(); }

void UIDebug::ShowSdkLogLevel() {
    AppController* a = app.Get();
    // Without an AppController the text reads OFF, the same as for a switch that is off.
    if (toolkit::TextWrapper* text = sdkLogLevelInfos.Get()) text->SetText(a && a->GetSdkLogLevel() ? "ON" : "OFF");
}

void UIDebug::UpdateInfo() {
    // The version data may be null; the version part is then left empty and the cohort is still
    // shown.
    std::shared_ptr<toolkit::VersionData> version = toolkit::VersionUtils::GetVersionData();
    const std::string cohort = PublisherServices::Instance().GetPlayerCohort();
    if (toolkit::TextWrapper* text = infos.Get())
        text->SetText("Version : " + (version ? version->GetFullDebugVersion() : std::string()) +
                      "\n A/B Cohort : " + cohort);
}

void UIDebug::Report(const char* action, const std::string& why) {
    // The DebugActions calls return an empty string on success, so their result can be passed here
    // without a test at the call.
    if (!why.empty()) engine::Log::Warning(std::string("Debug panel: ") + action + " not done: " + why, this);
}

void UIDebug::ResetData(bool keepCohort) {
    Report("ResetData", DebugActions(app.Get()).ResetData(keepCohort));
    // The cohort may differ after a reset, so the information text is written again.
    UpdateInfo();
}

// These shortcuts read app at the moment of the click and pass on whatever it holds, null
// included.
void UIDebug::ClearDataAndQuit() { Report("ClearDataAndQuit", DebugActions(app.Get()).ClearDataAndQuit()); }
void UIDebug::RestartLevel() { Report("RestartLevel", DebugActions(app.Get()).Restart()); }
void UIDebug::QuitLevel() { Report("QuitLevel", DebugActions(app.Get()).QuitLevel()); }
void UIDebug::Finish() { Report("Finish", DebugActions(app.Get()).Finish()); }
void UIDebug::Rich() { Report("Rich", DebugActions(app.Get()).Rich()); }
void UIDebug::Poor() { Report("Poor", DebugActions(app.Get()).Poor()); }
void UIDebug::LevelUp() { Report("LevelUp", DebugActions(app.Get()).LevelUp()); }
void UIDebug::Gain1ChestRoomKey() { Report("Gain1ChestRoomKey", DebugActions(app.Get()).Key(&GetTransform())); }

void UIDebug::ToggleUI(bool on) {
    // Only the alpha changes; the group's node stays active.
    if (engine::CanvasGroup* group = ui.Get()) group->alpha = on ? 1.0f : 0.0f;
}

void UIDebug::ToggleItemsNoSafe(bool on) { Report("ToggleItemsNoSafe", DebugActions(app.Get()).ToggleItemsNoSafe(on)); }

void UIDebug::InverseSdkLogLevel() {
    Report("InverseSdkLogLevel", DebugActions(app.Get()).InverseSdkLogLevel());
    // The text is read back from the controller rather than flipped, so it stays right when the
    // action was not done.
    ShowSdkLogLevel();
}

// ---------------------------------------------------------------- choice lists

void UIDebug::ClearSearchResult() {
    // The bookkeeping is reset before the check for the list node, so old choices are forgotten
    // even when there is no node to empty.
    results_->clear();
    page_ = 0;
    engine::Transform* list = searchResultList.Get();
    if (!list) return;
    // Gone from the layout at once, destroyed at the end of the frame.
    const std::vector<engine::Transform*> children = list->Children();
    // Every child of the list node goes, not just the buttons in results_, so nothing permanent
    // may be placed under it. The loop runs over a copy because the list itself may change
    // meanwhile.
    for (engine::Transform* child : children) {
        child->Owner().SetActive(false);
        engine::Destroy(&child->Owner());
    }
}

void UIDebug::BeginList(const char* titleKey) {
    ClearSearchResult();
    if (toolkit::TextWrapper* title = searchResultTitle.Get()) {
        toolkit::LocalizationManager* loc = toolkit::LocalizationManager::Instance();
        // Without a localization manager the raw key serves as the title.
        title->SetText(loc ? loc->Localize(titleKey) : titleKey);
    }
    if (UIMenu* menu = searchResultMenu.Get()) menu->Show();
}

// Adds one button at the end of the list. An empty action makes a separator, which still counts as
// an entry for the paging.
void UIDebug::AddSearchResult(std::function<void()> action, const std::string& name, const std::string& call) {
    engine::Button* prefab = searchResultButtonPrefab.Get();
    engine::Transform* list = searchResultList.Get();
    if (!prefab || !list) {
        engine::Log::Warning("Debug panel: no searchResultButtonPrefab or searchResultList: '" + name + "' not listed",
                             this);
        return;
    }
    engine::Button* button = GetScene().Instantiate(*prefab, list);
    if (!button) return;
    button->Owner().SetName(name);
    // Tested before the action is moved into the listener, because a moved-from function can no
    // longer tell whether it was empty.
    const bool separator = !action;
    if (!separator) button->onClick.AddListener(this, std::move(action), call);
    results_->emplace_back(button);
    // The wrapper is preferred for the name and the plain text is the fallback, but the plain text
    // is looked up in both cases because a separator also adjusts its font size.
    auto* label = button->Owner().GetComponentInChildren<engine::UiText>(engine::Search{true, true});
    if (auto* text = button->Owner().GetComponentInChildren<toolkit::TextWrapper>(engine::Search{true, true}))
        text->SetText(name);
    else if (label)
        label->SetText(name);
    if (separator) {
        // A separator: a rule, not a choice; its row of signs may shrink to the cell.
        button->interactable = false;
        if (label) label->minFontSize = std::min(label->minFontSize, 12);
    }
    // Run after each addition so that page count and pager keep up. With a page size of 12, the
    // thirteenth button is switched off at once and the page text becomes "1 / 2".
    ShowPage(page_);
}

void UIDebug::CloseSearchResult() {
    if (UIMenu* menu = searchResultMenu.Get()) menu->Hide();
}

void UIDebug::OpenLevels() {
    BeginList("debug_levels");
    // The choices hold a Ref instead of a bare pointer and check it before they touch the panel.
    engine::Ref<UIDebug> self = this;
    AddSearchResult(
        [self] {
            if (UIDebug* d = self.Get()) d->Report("DEFAULT LEVELS", DebugActions(d->app.Get()).ClearForcedLevel());
        },
        DebugActions::DefaultLevelsLabel, "UIDebug.ClearForcedLevel");
    for (Section* section : DebugActions(app.Get()).Sections()) {
        // The name is copied into the choice, so the click does not depend on the Section pointer
        // still being valid.
        const std::string name = section->Owner().Name();
        AddSearchResult(
            [self, name] {
                if (UIDebug* d = self.Get()) d->Report("ForceLevel", DebugActions(d->app.Get()).ForceLevel(name));
            },
            name, "UIDebug.ForceLevel");
    }
}

void UIDebug::OpenAbCohorts() {
    BeginList("debug_cohorts");
    engine::Ref<UIDebug> self = this;
    for (const DebugCohortChoice& choice : DebugActions(app.Get()).CohortChoices()) {
        // A choice without a cohort is a separator and gets no action.
        if (!choice.cohort) {
            AddSearchResult(nullptr, choice.label, "UIDebug.Separator");
            continue;
        }
        const std::string cohort = *choice.cohort;
        AddSearchResult(
            [self, cohort] {
                if (UIDebug* d = self.Get()) {
                    d->Report("ForceCohort", DebugActions(d->app.Get()).ForceCohort(cohort));
                    // Shows the cohort that is in force after the attempt, whether or not it
                    // succeeded.
                    d->UpdateInfo();
                }
            },
            choice.label, "UIDebug.ForceCohort");
    }
}

void UIDebug::OpenAmbiances() {
    BeginList("debug_ambiances");
    engine::Ref<UIDebug> self = this;
    for (const std::shared_ptr<AmbianceDef>& ambiance : DebugActions(app.Get()).Ambiances()) {
        const std::string id = ambiance->Id();
        AddSearchResult(
            [self, id] {
                if (UIDebug* d = self.Get()) {
                    d->Report("ForceAmbiance", DebugActions(d->app.Get()).ForceAmbiance(id));
                    // This list closes after a choice, while the level and cohort lists stay open.
                    d->CloseSearchResult();
                }
            },
            id, "UIDebug.ForceAmbiance");
    }
}

// ---------------------------------------------------------------- pages

std::vector<engine::Button*> UIDebug::SearchResults() const {
    // Buttons that no longer exist are skipped, so positions and page counts rest on the living
    // ones only.
    std::vector<engine::Button*> out;
    for (const engine::Ref<engine::Button>& b : *results_)
        if (engine::Button* button = b.Get()) out.push_back(button);
    return out;
}

int UIDebug::PageCount() const {
    const int count = static_cast<int>(SearchResults().size());
    // Never less than 1, so that the clamp in ShowPage has a valid range even for an empty list.
    if (searchResultPageSize <= 0 || count == 0) return 1;
    // Rounds up: 25 choices at 12 a page give (25 + 11) / 12 = 3 pages.
    return (count + searchResultPageSize - 1) / searchResultPageSize;
}

void UIDebug::ShowPage(int page) {
    // An out-of-range page is brought to the nearest valid one, which also covers a list that
    // became shorter.
    page_ = std::clamp(page, 0, PageCount() - 1);
    const std::vector<engine::Button*> buttons = SearchResults();
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        // The size test comes first and so prevents a division by zero. At 12 a page, index 11 is
        // on page 0 and index 12 on page 1.
        const bool onPage = searchResultPageSize <= 0 || static_cast<int>(i) / searchResultPageSize == page_;
        buttons[i]->Owner().SetActive(onPage);
    }
    // The set of active buttons has just changed, so the grid has to place them again.
    if (engine::Transform* list = searchResultList.Get())
        if (auto* grid = list->Owner().GetComponent<engine::GridLayout>()) grid->ApplyLayout();
    if (toolkit::TextWrapper* info = searchResultPageInfo.Get())
        info->SetText(PageCount() > 1 ? std::to_string(page_ + 1) + " / " + std::to_string(PageCount()) : "");
    if (engine::SceneObject* pager = searchResultPager.Get()) pager->SetActive(PageCount() > 1);
}

// Wraps from the last page to the first; PreviousPage wraps the other way.
void UIDebug::NextPage() { ShowPage(page_ + 1 < PageCount() ? page_ + 1 : 0); }

void UIDebug::PreviousPage() { ShowPage(page_ > 0 ? page_ - 1 : PageCount() - 1); }

}  // namespace game
