#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/ResetOnCopy.h"

namespace engine {
class Button;
class CanvasGroup;
class SceneObject;
class Toggle;
class Transform;
}  // namespace engine
namespace toolkit {
class TextWrapper;
}

namespace game {

class AppController;
class UIMenu;

// The testers' panel: the version and A/B cohort, and shortcuts through
// DebugActions (reset, restart, quit, finish, rich, poor, level up, a key,
// hide the interface, pickup safety, the SDK log switch) and three choice
// lists (levels, cohorts, ambiances) shown on searchResultMenu.
//
// A list may hold more choices than fit a phone's screen: with
// searchResultPageSize above 0 only one page of buttons is active at a time,
// NextPage and PreviousPage turn the pages and searchResultPageInfo reads
// "2 / 3". The separator of the cohort list is a choice that does nothing.
// Data: {"type": "UIDebug", "infos": "#Infos:TextWrapper", "sdkLogLevelInfos": "#Sdk/State:TextWrapper",
//        "ui": null (the interface's group, set by the interface), "searchResultList": "#List/Grid",
//        "searchResultMenu": "#List:UIMenu", "searchResultButtonPrefab": "@ui/widgets/DebugChoiceButton",
//        "uiToggle": "#HideUi:Toggle", "itemsNoSafeToggle": "#NoSafe:Toggle",
//        "searchResultPageSize": 12, "searchResultPageInfo": "#List/Page:TextWrapper",
//        "searchResultTitle": "#List/Title:TextWrapper", "searchResultPager": "#List/Pager"}
// Wireable: UpdateInfo, ResetDataClearCohort, ResetDataKeepCohort, ClearDataAndQuit, RestartLevel,
// QuitLevel, Finish, Rich, Poor, LevelUp, Gain1ChestRoomKey, InverseSdkLogLevel, OpenLevels,
// OpenAbCohorts, OpenAmbiances, ClearSearchResult, NextPage, PreviousPage, CloseSearchResult.
class UIDebug : public engine::Component {
public:
    engine::Ref<toolkit::TextWrapper> infos;
    engine::Ref<toolkit::TextWrapper> sdkLogLevelInfos;
    engine::Ref<engine::CanvasGroup> ui;
    engine::Ref<engine::Transform> searchResultList;
    engine::Ref<UIMenu> searchResultMenu;
    engine::Ref<engine::Button> searchResultButtonPrefab;
    // Switches bound to ToggleUI and ToggleItemsNoSafe at creation (optional).
    engine::Ref<engine::Toggle> uiToggle;
    engine::Ref<engine::Toggle> itemsNoSafeToggle;
    int searchResultPageSize = 0;  // 0: every choice on one page
    engine::Ref<toolkit::TextWrapper> searchResultPageInfo;  // optional
    engine::Ref<toolkit::TextWrapper> searchResultTitle;     // optional: the list's name
    engine::Ref<engine::SceneObject> searchResultPager;      // optional: shown only with two pages or more

    engine::Ref<AppController> app;  // found in the scene at creation

    void Visit(engine::FieldVisitor& v) override;

    void UpdateInfo();
    void ResetData(bool keepCohort);
    void ResetDataKeepCohort() { ResetData(true); }
    void ResetDataClearCohort() { ResetData(false); }
    void ClearDataAndQuit();
    void RestartLevel();
    void QuitLevel();
    void Finish();
    void Rich();
    void Poor();
    void LevelUp();
    void Gain1ChestRoomKey();
    void ToggleUI(bool on);
    void ToggleItemsNoSafe(bool on);
    void InverseSdkLogLevel();

    void OpenLevels();
    void OpenAbCohorts();
    void OpenAmbiances();
    void ClearSearchResult();
    // `call` names the choice for tools (the control driver's "ui" list).
    void AddSearchResult(std::function<void()> action, const std::string& name,
                         const std::string& call = "UIDebug.SearchResult");
    void CloseSearchResult();

    void NextPage();
    void PreviousPage();
    int PageIndex() const { return page_; }
    int PageCount() const;
    // The choices listed now, in order (every page).
    std::vector<engine::Button*> SearchResults() const;

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    // Logs why an action did not run (an empty reason: it ran).
    void Report(const char* action, const std::string& why);
    // Clears the list and shows the list screen under the title of that key.
    void BeginList(const char* titleKey);
    void ShowPage(int page);
    void ShowSdkLogLevel();

    engine::ResetOnCopy<std::vector<engine::Ref<engine::Button>>> results_;
    int page_ = 0;
};

}  // namespace game
