// The debug panel's lock on the shipped interface: the multi-tap and the long
// press that reach the password prompt, the password itself (right, wrong,
// no setting), development runs, and what each state shows.

#include <stdlib.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "automation/UiInspector.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiRect.h"
#include "toolkit/ui/UIHoldButton.h"
#include "game/ui/debug/UIDebugToggle.h"
#include "tests/game/ScenarioSupport.h"
#include "toolkit/util/DebugPasswordSetting.h"
#include "toolkit/util/PasswordHash.h"

namespace {

using namespace scenario;

// The wrong passwords and the log searches further down are built on these words, so a change here
// has to be made there too.
constexpr const char* kPassword = "open sesame";

// The setting of kPassword with few rounds, so that a test checks it fast.
std::string TestSetting() { return toolkit::PasswordHash::MakeSetting(kPassword, "panel-test-salt", 1000); }

// The environment's setting would win over the data folder's: keep it out.
class NoPasswordInEnvironment {
public:
    NoPasswordInEnvironment() {
        // The value is copied before unsetenv, because the pointer from getenv need not stay valid
        // after the environment changes.
        if (const char* v = getenv(toolkit::DebugPasswordSetting::EnvVar)) saved_ = v;
        unsetenv(toolkit::DebugPasswordSetting::EnvVar);
    }
    // Puts back just what was there: an unset variable stays unset, and one that was set to an
    // empty text is set to that again, since the optional tells the two apart.
    ~NoPasswordInEnvironment() {
        if (saved_) setenv(toolkit::DebugPasswordSetting::EnvVar, saved_->c_str(), 1);
    }

private:
    std::optional<std::string> saved_;
};

// The real game with the debug-password file (or none) in its data folder.
class DebugLock : public ::testing::Test {
protected:
    // With no setting given no file is written, but one left in the folder by an earlier call
    // stays there; a test that starts several games has to remove it itself.
    void Start(std::optional<std::string> setting, bool dev = false) {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the game starts and looks for it.
        if (setting) std::ofstream(folder.Path() / toolkit::DebugPasswordSetting::FileName) << *setting << "\n";
        game.emplace(GameOptions{.seed = 1, .dataFolder = folder.Path(), .dev = dev});
        toggle = game->Host().GetScene().FindFirst<game::UIDebugToggle>();
        ASSERT_NE(toggle, nullptr);
        // Checked once here so that the helpers below can use these parts without testing them.
        ASSERT_TRUE(toggle->debugToggle && toggle->passInput && toggle->passSumbitButton && toggle->holdUnlockButton);
    }

    engine::Button& ToggleButton() { return *toggle->debugToggle->Owner().GetComponent<engine::Button>(); }
    float ToggleAlpha() { return toggle->debugToggle->alpha; }
    // A part that is not wired counts as hidden.
    bool Shown(const engine::Ref<engine::SceneObject>& part) { return part && part->ActiveInHierarchy(); }
    // Asks for the other panel to be hidden too, so showing prompt and actions together passes
    // neither this nor ActionsShown.
    bool PromptShown() { return Shown(toggle->passwordPanel) && !Shown(toggle->lockedPanel); }
    bool ActionsShown() { return Shown(toggle->lockedPanel) && !Shown(toggle->passwordPanel); }

    // The centre of a node of the panel, in screen pixels.
    glm::vec2 CentreOf(engine::Component& c) {
        return c.Owner().GetComponent<engine::UiRect>()->ScreenRect().Center();
    }

    // Expects a closed, locked panel. The clicks follow each other without a frame between them,
    // so no gap is long enough to start the count again, and the number of taps is the component's
    // own.
    void OpenPrompt() {
        for (int i = 0; i < toggle->tryOpenTapCount; ++i) ToggleButton().Click();
        ASSERT_TRUE(PromptShown());
    }
    void Type(const std::string& text) {
        // SendText is static and names no field, so the field must have the focus first. Typing
        // alone does not submit.
        toggle->passInput->Focus();
        engine::InputField::SendText(text);
    }

    // Members are built in this order and destroyed in reverse: the variable is gone before any
    // game starts, and both it and the folder outlast the game.
    NoPasswordInEnvironment noEnvironment;
    TempFolder folder;
    std::optional<Game> game;
    game::UIDebugToggle* toggle = nullptr;
};

// ---------------------------------------------------------------- taps

TEST_F(DebugLock, QuickTapsReachThePromptAndSlowOnesNever) {
    struct Tap {
        // What counts is the difference between neighbouring times. The steps of 0.25 can be held
        // exactly in a double, so the case at the limit is not decided by rounding.
        double realTime;
        bool openAfter;
    };
    struct Case {
        const char* what;
        // In the last case the tap at 10.4 closes the panel and is not counted towards opening it,
        // so 10.5 to 10.7 are taps one to three and only 10.8 opens it.
        std::vector<Tap> taps;
    } cases[] = {
        {"four taps each within 0.25 s open the prompt",
         {{10.0, false}, {10.2, false}, {10.4, false}, {10.6, true}}},
        {"a gap of exactly 0.25 s still counts", {{10.0, false}, {10.25, false}, {10.5, false}, {10.75, true}}},
        {"a fifth tap closes it again",
         {{10.0, false}, {10.1, false}, {10.2, false}, {10.3, true}, {10.4, false}}},
        {"a longer gap starts the count again",
         {{10.0, false}, {10.1, false}, {10.2, false}, {10.5, false}, {10.6, false}, {10.7, false}, {10.8, true}}},
        {"taps 0.3 s apart never get there",
         {{10.0, false}, {10.3, false}, {10.6, false}, {10.9, false}, {11.2, false}, {11.5, false}}},
        {"closed, the next four quick taps open it again",
         {{10.0, false}, {10.1, false}, {10.2, false}, {10.3, true}, {10.4, false}, {10.5, false}, {10.6, false},
          {10.7, false}, {10.8, true}}},
    };
    Start(TestSetting());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        toggle->SetEnabled(false);
        // One game serves all cases and the clock goes back to 10.0 for each. With the count at
        // zero the first tap is number one, whether the jump back is taken for a short gap or a
        // long one.
        toggle->tryOpenCount = 0;
        for (std::size_t i = 0; i < c.taps.size(); ++i) {
            // Writing the clock directly gives exact gaps without running frames.
            engine::Time::State().realTime = c.taps[i].realTime;
            ASSERT_TRUE(ToggleButton().Click()) << "the toggle takes taps while it is invisible";
            EXPECT_EQ(toggle->isVisible, c.taps[i].openAfter) << "after tap " << i + 1;
            if (toggle->isVisible) {
                EXPECT_TRUE(PromptShown()) << "still locked: the prompt, not the actions";
                EXPECT_TRUE(Shown(toggle->nonLockedPanel));
            }
        }
    }
}

TEST_F(DebugLock, TheInvisibleCornerTakesRealTaps) {
    Start(TestSetting());
    EXPECT_EQ(ToggleAlpha(), 0.0f) << "players do not see it";
    for (const automation::VisibleButton& b : automation::UiInspector::VisibleButtons(game->Host().GetScene()))
        EXPECT_EQ(b.path.find("/Debug/"), std::string::npos) << "the bot and the ui command never meet it: " << b.path;
    const glm::vec2 corner = CentreOf(ToggleButton());
    // The literal 4 holds the shipped tap count fast, while OpenPrompt follows whatever the
    // component says.
    for (int i = 0; i < 4; ++i) {
        game->finger.Down(corner);
        game->finger.Up();
    }
    game->RunFrames(10);
    EXPECT_TRUE(PromptShown());
    EXPECT_EQ(ToggleAlpha(), 1.0f) << "open, the toggle shows so that it can close the panel";
}

TEST_F(DebugLock, ALongPressOpensThePromptAndAShortOneDoesNot) {
    Start(TestSetting());
    const glm::vec2 hold = CentreOf(*toggle->holdUnlockButton);
    game->finger.Down(hold);
    game->RunFrames(60);  // 1 s of 1.5
    game->finger.Up();
    game->RunFrames(2);
    EXPECT_FALSE(toggle->isVisible);

    game->finger.Down(hold);
    // 100 frames are about 1.67 s, past the limit of 1.5 s. The check comes before the finger is
    // lifted, so the prompt must open during the press and not on release.
    game->RunFrames(100);
    EXPECT_TRUE(PromptShown()) << "held past 1.5 s, still locked";
    game->finger.Up();
    game->RunFrames(2);
    EXPECT_TRUE(toggle->isVisible) << "letting go keeps it open";
}

// ---------------------------------------------------------------- password

TEST_F(DebugLock, TheRightPasswordUnlocksUntilTheGameCloses) {
    Start(TestSetting());
    OpenPrompt();
    Type(kPassword);
    ASSERT_TRUE(toggle->passSumbitButton->Click());
    EXPECT_FALSE(toggle->passwordLocked);
    EXPECT_TRUE(ActionsShown());
    EXPECT_TRUE(Shown(toggle->nonLockedPanel));
    EXPECT_EQ(toggle->passInput->text, "") << "the typed password does not stay in the field";

    // Closing does not lock again: this tap hides the panel and the next one shows the actions,
    // with no count of quick taps.
    ToggleButton().Click();
    EXPECT_FALSE(toggle->isVisible);
    EXPECT_EQ(ToggleAlpha(), 1.0f) << "unlocked, the toggle stays in sight";
    ToggleButton().Click();
    EXPECT_TRUE(ActionsShown()) << "one tap opens it now";
}

TEST_F(DebugLock, ReturnInTheFieldSubmitsToo) {
    Start(TestSetting());
    OpenPrompt();
    Type(kPassword);
    // Ending the edit submits by itself; the button is not touched here.
    toggle->passInput->EndEdit();
    EXPECT_TRUE(ActionsShown());
}

TEST_F(DebugLock, AWrongPasswordChangesNothingAndSaysNothing) {
    Start(TestSetting());
    OpenPrompt();
    // A space at the end, other capitals, only the beginning and one character too many: the
    // comparison must be exact, without trimming or ignoring case.
    for (const char* wrong : {"open sesame ", "OPEN SESAME", "open", "open sesame!"}) {
        // Each try starts from an empty field, so that nothing of the one before can mix into it.
        toggle->passInput->SetText("");
        Type(wrong);
        toggle->passSumbitButton->Click();
        EXPECT_TRUE(toggle->passwordLocked) << wrong;
        EXPECT_TRUE(PromptShown()) << "the prompt stays";
    }
    // Neither the typed text nor the stored setting may reach the log, whatever the level of the
    // line.
    for (const auto& line : game->Log().Lines()) {
        EXPECT_EQ(line.message.find("sesame"), std::string::npos) << line.message;
        EXPECT_EQ(line.message.find("pbkdf2"), std::string::npos) << line.message;
    }
}

TEST_F(DebugLock, WithoutAUsableSettingThePanelStaysLockedWithOneLine) {
    struct Case {
        const char* what;
        // The last case takes a valid setting and overwrites its four round digits with 999.
        // Settings with 1000 rounds unlock in the tests above, so the lowest accepted number is
        // exactly 1000.
        std::optional<std::string> setting;
        engine::LogLevel level;  // nothing set is a player's build: no warning
    } cases[] = {
        {"no setting", std::nullopt, engine::LogLevel::Info},
        {"a setting that is not one", std::string("open sesame"), engine::LogLevel::Warning},
        {"too few rounds", toolkit::PasswordHash::MakeSetting(kPassword, "salt", 1000).replace(14, 4, "999"),
         engine::LogLevel::Warning},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share one folder and Start writes only when there is a setting. Removing a
        // file that does not exist is no error, so the first pass needs no special case.
        std::filesystem::remove(folder.Path() / toolkit::DebugPasswordSetting::FileName);
        Start(c.setting);
        EXPECT_FALSE(toggle->HasPasswordSetting());
        // Counts lines of any level that name the panel, so the information line of the first case
        // is included.
        std::size_t warnings = 0;
        for (const auto& line : game->Log().Lines())
            if (line.message.find("Debug panel") != std::string::npos) {
                ++warnings;
                EXPECT_EQ(line.level, c.level);
                EXPECT_EQ(line.message.find("sesame"), std::string::npos) << line.message;
            }
        EXPECT_EQ(warnings, 1u);
        OpenPrompt();
        // Even the right password must fail, since there is nothing usable to check it against.
        Type(kPassword);
        toggle->passSumbitButton->Click();
        EXPECT_TRUE(toggle->passwordLocked);
        EXPECT_TRUE(PromptShown());
        game.reset();
    }
}

TEST_F(DebugLock, ADevelopmentRunOpensWithoutThePrompt) {
    Start(std::nullopt, /*dev=*/true);
    EXPECT_FALSE(toggle->passwordLocked);
    EXPECT_EQ(ToggleAlpha(), 1.0f);
    EXPECT_FALSE(game->Log().Contains("Debug panel")) << "no setting is needed, so none is missed";
    ToggleButton().Click();
    EXPECT_TRUE(ActionsShown());
}

TEST(DebugLockAtCreation, OnlyADevelopmentRunWithoutLockInEditorStartsUnlocked) {
    // Only the third row starts unlocked: the editor is on and lockInEditor is off. Outside the
    // editor lockInEditor makes no difference.
    struct Case {
        bool editor, lockInEditor, locked;
    } cases[] = {{false, false, true}, {false, true, true}, {true, false, false}, {true, true, true}};
    NoPasswordInEnvironment noEnvironment;
    engine::LogCapture log;  // the warnings of the bare toggles
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "editor " << c.editor << ", lockInEditor " << c.lockInEditor);
        engine::Application::SetEditor(c.editor);
        engine::Scene scene;
        engine::SceneObject* node = scene.CreateObject("Debug");
        node->SetActive(false);  // created on activation, once its fields are set
        auto* toggle = node->AddComponent<game::UIDebugToggle>();
        toggle->lockInEditor = c.lockInEditor;
        node->SetActive(true);
        EXPECT_EQ(toggle->passwordLocked, c.locked);
        EXPECT_FALSE(toggle->isVisible);
    }
    // SetEditor changes static state that outlives the loop, so it is put back for the tests that
    // follow.
    engine::Application::Reset();
}

// ---------------------------------------------------------------- what shows

TEST_F(DebugLock, EachStateShowsItsParts) {
    // All eight combinations. The frame shows whenever the panel is on, with the prompt in it if
    // locked and the actions if not. The toggle is visible when the panel is on, or when it is off
    // but unlocked and not told to hide.
    struct Case {
        bool locked, hideUnlocked, on;
        bool actions, prompt, frame;
        float toggleAlpha;
    } cases[] = {
        {true, false, false, false, false, false, 0.0f},  {true, true, false, false, false, false, 0.0f},
        {true, false, true, false, true, true, 1.0f},     {true, true, true, false, true, true, 1.0f},
        {false, false, false, false, false, false, 1.0f}, {false, true, false, false, false, false, 0.0f},
        {false, false, true, true, false, true, 1.0f},    {false, true, true, true, false, true, 1.0f},
    };
    Start(TestSetting());
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "locked " << c.locked << ", forceUnlockHideToggle " << c.hideUnlocked
                                        << ", on " << c.on);
        toggle->passwordLocked = c.locked;
        toggle->forceUnlockHideToggle = c.hideUnlocked;
        // The two fields above are plain values and this call applies them, so it comes last. It
        // must do so even when on does not change: rows five and six are both off, yet the
        // toggle's alpha goes from 1 to 0.
        toggle->SetEnabled(c.on);
        EXPECT_EQ(Shown(toggle->lockedPanel), c.actions);
        EXPECT_EQ(Shown(toggle->passwordPanel), c.prompt);
        EXPECT_EQ(Shown(toggle->nonLockedPanel), c.frame);
        EXPECT_EQ(ToggleAlpha(), c.toggleAlpha);
        EXPECT_EQ(toggle->isVisible, c.on);
    }
}

}  // namespace
