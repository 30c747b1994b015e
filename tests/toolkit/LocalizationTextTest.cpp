/*
 * Checks how a string reaches the screen: the manager holds the chosen language, a LocalizedText
 * looks up its key and hands the result to a TextWrapper, and the wrapper writes it to the UiText
 * components it found or was given. The first fixture builds that whole chain in a real scene; the
 * second drives the wrapper alone. Order matters in both: a component added to an inactive object
 * can be configured before it comes up, while one added to an active object may start work at
 * once.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/EngineTypes.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/serial/AssetDatabase.h"
#include "engine/serial/TypeRegistry.h"
#include "engine/ui/UiText.h"
#include "toolkit/ToolkitTypes.h"
#include "toolkit/localization/LocaleDef.h"
#include "toolkit/localization/LocalesList.h"
#include "toolkit/localization/LocalizationManager.h"
#include "toolkit/localization/LocalizedText.h"
#include "toolkit/localization/TextWrapper.h"

namespace {

using json = nlohmann::json;
using toolkit::LocalizationManager;
using toolkit::LocalizedText;
using toolkit::TextWrapper;

constexpr float kFrame = 1.0f / 60.0f;

std::shared_ptr<toolkit::LocaleDef> Locale(engine::Language language, const char* code,
                                           std::initializer_list<std::pair<const char*, const char*>> texts) {
    auto locale = std::make_shared<toolkit::LocaleDef>();
    locale->language = language;
    locale->languageCode = code;
    for (auto [key, text] : texts) locale->keys.Set(key, text);
    return locale;
}

// A scene with a manager in English, French available, and labels made of a
// text, its wrapper and a LocalizedText, as the screens are.
class LocalizationTextTest : public ::testing::Test {
protected:
    // The type registry and the clock are shared by the whole process, so registration repeats for
    // each test and the clock is wound back to give each the same start.
    void SetUp() override {
        engine::RegisterEngineTypes(engine::TypeRegistry::Instance());
        toolkit::RegisterToolkitTypes(engine::TypeRegistry::Instance());
        engine::Time::Reset();
        auto list = std::make_shared<toolkit::LocalesList>();
        list->locales = {Locale(engine::Language::English, "en", {{"play", "PLAY"}, {"close", "CLOSE"}}),
                         Locale(engine::Language::French, "fr", {{"play", "JOUER"}, {"close", "FERMER"}})};
        engine::SceneObject* o = scene.CreateObject("Localization");
        // Held inactive so that the locale list and autoSetLang are in place before the manager
        // first comes up.
        o->SetActive(false);
        manager = o->AddComponent<LocalizationManager>();
        manager->localesList = list;
        manager->autoSetLang = false;
        o->SetActive(true);
        // An explicit choice, made after activation, so that each test starts from English
        // whatever the machine's own language is.
        manager->SetLanguage(engine::Language::English);
    }

    struct Label {
        engine::UiText* uiText;
        LocalizedText* localized;
    };
    // The object is active when the key is assigned, so the lookup has to wait for the first
    // frame: callers tick once before they read the text. The placeholder makes an untouched text
    // tell apart from one that was set to empty.
    Label MakeLabel(const std::string& key, engine::Transform* parent = nullptr) {
        engine::SceneObject* o = scene.CreateObject("Label", parent);
        auto* uiText = o->AddComponent<engine::UiText>();
        uiText->text = "designer placeholder";
        o->AddComponent<TextWrapper>();
        auto* localized = o->AddComponent<LocalizedText>();
        localized->key = key;
        return {uiText, localized};
    }

    engine::Scene scene;
    LocalizationManager* manager = nullptr;
};

TEST_F(LocalizationTextTest, ShowsItsKeyBeforeItsFirstFrameAndFollowsTheLanguage) {
    Label label = MakeLabel("play");
    Label noKey = MakeLabel("");
    scene.Tick(kFrame);
    EXPECT_EQ(label.uiText->text, "PLAY");
    EXPECT_EQ(noKey.uiText->text, "");  // no key: an empty string, not the placeholder

    // No tick follows: the new text must arrive through the language event, within this call.
    manager->SetLanguage(engine::Language::French);
    EXPECT_EQ(label.uiText->text, "JOUER");

    // The lookup uses the language now in force, so "close" gives FERMER and not CLOSE, again
    // without a tick.
    label.localized->ChangeKey("close");
    EXPECT_EQ(label.uiText->text, "FERMER");

    // A label made after the choice shows the current language from the start.
    Label late = MakeLabel("play");
    scene.Tick(kFrame);
    EXPECT_EQ(late.uiText->text, "JOUER");
}

TEST_F(LocalizationTextTest, ADestroyedLabelLeavesTheLanguageEvent) {
    // Counted relative to this baseline, so the test holds even if something else already listens
    // to the event.
    const std::size_t before = manager->OnLangChanged.ListenerCount();
    Label label = MakeLabel("play");
    scene.Tick(kFrame);
    EXPECT_EQ(manager->OnLangChanged.ListenerCount(), before + 1);

    // Destroys the whole object, not just the component. The count is read after a tick, which
    // leaves the scene free to finish the removal during the frame.
    scene.Destroy(&label.localized->Owner());
    scene.Tick(kFrame);
    EXPECT_EQ(manager->OnLangChanged.ListenerCount(), before);
    manager->SetLanguage(engine::Language::French);  // nothing left to reach
}

TEST_F(LocalizationTextTest, ALabelTemplateCopiedIntoTheSceneIsLocalized) {
    engine::AssetDatabase db;
    // In nlohmann's brace syntax a list made up of pairs that start with a string becomes an
    // object, so {{"type", "UiText"}} is one component with one field. json::array keeps the outer
    // list an array.
    db.AddTemplate("ui/Title", {{"name", "Title"},
                                {"components", json::array({{{"type", "UiText"}},
                                                            {{"type", "TextWrapper"}},
                                                            {{"type", "LocalizedText"}, {"key", "close"}}})}});
    engine::SceneObject* copy = scene.Instantiate(*db.LoadTemplate("ui/Title"));
    scene.Tick(kFrame);
    EXPECT_EQ(copy->GetComponent<engine::UiText>()->text, "CLOSE");
    // The text reference must lead to the wrapper on this same copy, since the template itself
    // names no wrapper for it.
    EXPECT_EQ(copy->GetComponent<LocalizedText>()->text.Get(), copy->GetComponent<TextWrapper>());
}

// ------------------------------------------------------------ TextWrapper

class TextWrapperTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Time::Reset(); }

    engine::UiText* TextOn(const char* name, engine::Transform* parent) {
        return scene.CreateObject(name, parent)->AddComponent<engine::UiText>();
    }

    engine::Scene scene;
};

TEST_F(TextWrapperTest, FindsTheActiveTextsBelowItOnceOnly) {
    engine::SceneObject* root = scene.CreateObject("Button");
    auto* own = root->AddComponent<engine::UiText>();
    engine::UiText* child = TextOn("Label", &root->GetTransform());
    engine::UiText* hidden = TextOn("Hidden", &root->GetTransform());
    hidden->Owner().SetActive(false);

    auto* wrapper = root->AddComponent<TextWrapper>();
    // Created before SetText runs, yet it stays empty: the search belongs to the moment the
    // wrapper is added to an active object, not to the first SetText.
    engine::UiText* later = TextOn("Later", &root->GetTransform());
    wrapper->SetText("GO");
    EXPECT_EQ(wrapper->Text(), "GO");
    EXPECT_EQ(own->text, "GO");
    EXPECT_EQ(child->text, "GO");
    EXPECT_EQ(hidden->text, "");  // inactive when the search ran
    EXPECT_EQ(later->text, "");   // added after it
    EXPECT_TRUE(wrapper->AutoFindDone());
}

TEST_F(TextWrapperTest, WithoutAutoFindOnlyTheAssignedTextsAreDriven) {
    engine::SceneObject* root = scene.CreateObject("Button");
    engine::UiText* assigned = TextOn("Assigned", &root->GetTransform());
    engine::UiText* other = TextOn("Other", &root->GetTransform());
    // With the root active, adding the wrapper would run the search straight away and pick up both
    // texts before autoFind could be cleared.
    root->SetActive(false);
    auto* wrapper = root->AddComponent<TextWrapper>();
    wrapper->autoFind = false;
    wrapper->uiTexts = {assigned};
    root->SetActive(true);

    wrapper->SetText("GO");
    EXPECT_EQ(assigned->text, "GO");
    EXPECT_EQ(other->text, "");
}

TEST_F(TextWrapperTest, TextSetWhileHiddenShowsOnceTheObjectComesUp) {
    // A screen that is filled in before it is first shown.
    engine::SceneObject* screen = scene.CreateObject("Screen");
    screen->SetActive(false);
    engine::SceneObject* title = scene.CreateObject("Title", &screen->GetTransform());
    auto* uiText = title->AddComponent<engine::UiText>();
    auto* wrapper = title->AddComponent<TextWrapper>();

    // The wrapper has no texts yet, so it has to remember the string. Activation then runs the
    // search and writes "LEVEL 3" with no second SetText and no tick.
    wrapper->SetText("LEVEL 3");
    EXPECT_FALSE(wrapper->AutoFindDone());
    screen->SetActive(true);
    EXPECT_EQ(uiText->text, "LEVEL 3");
    EXPECT_TRUE(wrapper->AutoFindDone());
}

TEST_F(TextWrapperTest, AWrapperOverTextsSwitchedOnWithItFindsThem) {
    // A badge whose wrapper sits on the badge and its text on a child, both
    // coming up in the same activation.
    engine::SceneObject* screen = scene.CreateObject("Screen");
    screen->SetActive(false);
    engine::SceneObject* badge = scene.CreateObject("Badge", &screen->GetTransform());
    auto* wrapper = badge->AddComponent<TextWrapper>();
    // Added after the wrapper, like the missed text in the first wrapper test, but here nothing is
    // active yet, so the search is still to come. It must count this child as active even though
    // the child comes up in the same SetActive call.
    engine::UiText* label = TextOn("Label", &badge->GetTransform());
    screen->SetActive(true);

    wrapper->SetText("x3");
    EXPECT_EQ(label->text, "x3");
}

}  // namespace
