// The desktop's ads as a player meets them: the shipped overlay template over
// the game, its countdown, its close and finish buttons pressed through the
// real hit test, and the one answer each rewarded video gets.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/serial/AssetDatabase.h"
#include "engine/serial/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"
#include "game/GameTypes.h"
#include "game/services/AnalyticsLog.h"
#include "game/services/DesktopAdPresenter.h"
#include "game/services/DesktopPublisherServices.h"
#include "tests/game/ScenarioSupport.h"
#include "toolkit/ads/UIFakeVideoAd.h"
#include "toolkit/localization/LocalesList.h"
#include "toolkit/localization/LocalizationManager.h"

namespace {

using game::DesktopAdPresenter;
using game::DesktopPublisherServices;
using engine::Time;

// Fixed step of the simulated clock. Seconds() counts 60 frames to the second, so the two must
// change together.
constexpr float kFrame = 1.0f / 60.0f;

bool Overlap(const engine::Rect& a, const engine::Rect& b) { return a.Overlaps(b); }

// Runs the overlay template in a small scene of its own, stepped by hand. Member order matters:
// the log writes into the folder and the services point at the log, so each is declared after what
// it uses and destroyed before it.
class AdOverlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        engine::Input::Reset();
        game::RegisterAllTypes(engine::TypeRegistry::Instance());
        scene.CreateObject("EventSystem")->AddComponent<engine::EventSystem>();
        // The shipped texts, in English.
        engine::SceneObject* texts = scene.CreateObject("Localization");
        // Kept inactive until the list and autoSetLang are set, so that activation finds the
        // component fully configured.
        texts->SetActive(false);
        auto* locale = texts->AddComponent<toolkit::LocalizationManager>();
        locale->localesList = db.Load<toolkit::LocalesList>("locales/LocalesList");
        locale->autoSetLang = false;
        texts->SetActive(true);
        // Automatic choice is off, so the language is picked here; the tests compare the English
        // wording.
        locale->SetLanguageCode("en");
        root = scene.Instantiate(*db.LoadTemplate("ui/ads/VideoAd"));
        presenter = root->GetComponent<DesktopAdPresenter>();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use the
        // presenter without checking it.
        ASSERT_NE(presenter, nullptr);
        Frame();
    }
    void TearDown() override {
        // Availability is static and would outlive the fixture: without this, the test that turns
        // ads off would also turn them off for later tests in the process.
        DesktopPublisherServices::SetAdsAvailable(true);
        engine::Input::Reset();
        Time::Reset();
    }

    // One frame in the order input needs: open the input frame, feed touches into it, then tick
    // the scene that reads them.
    void Frame(const std::function<void()>& feed = {}) {
        engine::Input::BeginFrame();
        if (feed) feed();
        scene.Tick(kFrame);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Adding 0.5 rounds to the nearest frame, so 5.1 s gives 306 frames even if the float product
    // falls just below that.
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }
    engine::SceneObject* Node(const std::string& path) { return scene.FindByPath("VideoAd/" + path); }
    bool OverlayShown() { return Node("Overlay")->ActiveSelf(); }
    std::string Text(const std::string& path) { return Node(path)->GetComponent<engine::UiText>()->text; }
    glm::vec2 CentreOf(const std::string& path) { return Node(path)->GetComponent<engine::UiRect>()->ScreenRect().Center(); }
    // A finger on the button's centre, as automation presses buttons.
    void Tap(const std::string& path) {
        // The centre is read once, before the press, so both touches land on the same pixel. Press
        // and release go in separate frames because a click needs to see both phases.
        const glm::vec2 at = CentreOf(path);
        Frame([&] { engine::Input::FeedTouch(0, at, engine::TouchPhase::Began); });
        Frame([&] { engine::Input::FeedTouch(0, at, engine::TouchPhase::Ended); });
    }
    // The callback appends instead of setting a flag, so a test can tell no answer, one answer and
    // a repeated answer apart.
    game::PublisherServices::RewardedVideoCallback Record() {
        return [this](bool watched) { answers.push_back(watched); };
    }

    scenario::TempFolder folder;
    game::AnalyticsLog log{folder.Path() / "analytics.jsonl"};
    DesktopPublisherServices services{&log};
    engine::AssetDatabase db{FD_SOURCE_DIR "/assets"};
    engine::Scene scene;
    engine::SceneObject* root = nullptr;
    DesktopAdPresenter* presenter = nullptr;
    std::vector<bool> answers;
};

TEST_F(AdOverlayTest, TheTemplateRegistersHiddenAndShowsARewardedVideoOverEverything) {
    EXPECT_EQ(DesktopPublisherServices::Presenter(), presenter);
    EXPECT_FALSE(OverlayShown());
    EXPECT_TRUE(services.IsRewardedVideoAvailable());

    services.ShowRewardedVideo("Revive", Record());
    Frame();
    EXPECT_TRUE(OverlayShown());
    EXPECT_EQ(presenter->ShowingType(), "Revive");
    EXPECT_FALSE(services.IsRewardedVideoAvailable()) << "one video at a time";
    EXPECT_EQ(Text("Overlay/Title"), "Advertisement");
    EXPECT_EQ(Text("Overlay/Countdown"), "Reward in 5s");
    EXPECT_TRUE(Node("Overlay/CloseButton")->ActiveInHierarchy()) << "the close button is there from the start";
    EXPECT_FALSE(Node("Overlay/FinishButton")->ActiveSelf());
    Seconds(1.5f);
    // About 1.5 s in, roughly 3.5 s are left and the label says 4, not 3: a started second still
    // counts as a whole one.
    EXPECT_EQ(Text("Overlay/Countdown"), "Reward in 4s");

    // In front of any other interface, and nothing behind it can be touched.
    const std::vector<engine::UiRaycastHit> hits = engine::EventSystem::RaycastAll(CentreOf("Overlay/Countdown"));
    ASSERT_FALSE(hits.empty());
    // The point tested is the middle of the countdown text, yet the front hit is the overlay's own
    // graphic, which therefore catches touches meant for whatever lies behind.
    EXPECT_EQ(hits.front().graphic->Owner().Name(), "Overlay");
    EXPECT_GE(hits.front().sortingOrder, 1000);
}

struct CloseCase {
    const char* name;
    float watchSeconds;
    const char* button;
    bool watched;
    friend std::ostream& operator<<(std::ostream& os, const CloseCase& c) { return os << c.name; }
};

// The base fixture is already a GoogleTest fixture, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class AdOverlayCloseTest : public AdOverlayTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(AdOverlayCloseTest, AnsweredOnceOnALaterFrameWithWhetherTheEndWasReached) {
    const CloseCase& c = GetParam();
    // At scale 0 scaled time stands still, so the 5.1 s cases can reach the end only if the video
    // counts unscaled time. The fixture resets the scale afterwards.
    Time::SetTimeScale(0.0f);  // a paused game: the video plays in real time
    services.ShowRewardedVideo("multiplyCoins", Record());
    Seconds(c.watchSeconds);
    Tap(c.button);
    // The tap ends with the release frame; this further frame gives the answer time to be
    // delivered.
    Frame();
    EXPECT_EQ(answers, std::vector<bool>{c.watched});
    EXPECT_FALSE(OverlayShown());
    // Longer than the whole video, so one still running behind the hidden overlay would reach its
    // end here and could answer a second time.
    Seconds(6.0f);
    Tap(c.button);  // hidden now: nothing more
    EXPECT_EQ(answers.size(), 1u);
    EXPECT_TRUE(services.IsRewardedVideoAvailable());
}

// The video lasts 5 s: 2.0 s stops short of the end and 5.1 s goes just past it. The close button
// appears on both sides because the answer depends on the time watched, not on the button used.
INSTANTIATE_TEST_SUITE_P(Cases, AdOverlayCloseTest,
                         ::testing::Values(CloseCase{"CloseEarly", 2.0f, "Overlay/CloseButton", false},
                                           CloseCase{"CloseAfterTheEnd", 5.1f, "Overlay/CloseButton", true},
                                           CloseCase{"ContinueAtTheEnd", 5.1f, "Overlay/FinishButton", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdOverlayTest, AtTheEndTheGaugeIsFullAndTheRewardIsAnnounced) {
    services.ShowRewardedVideo("", Record());
    auto* fill = Node("Overlay/Progress/Fill")->GetComponent<engine::Image>();
    Frame();
    // One frame of a 5 s video fills about 1/300 of the gauge, well under this bound.
    EXPECT_LT(fill->fillAmount, 0.05f);
    Seconds(5.1f);
    EXPECT_FLOAT_EQ(fill->fillAmount, 1.0f);
    EXPECT_TRUE(Node("Overlay/FinishButton")->ActiveSelf());
    EXPECT_EQ(Text("Overlay/Countdown"), "Reward earned!");
    EXPECT_TRUE(answers.empty()) << "the player still has to close it";
}

TEST_F(AdOverlayTest, AnEndInTheFrameOfTheRequestIsAnsweredOnTheNextOne) {
    services.ShowRewardedVideo("", Record());
    // With no length left to play, the video counts as watched to the end although no frame has
    // run since the request. Close() must still hold the answer back until the next frame, so a
    // caller is not called back in the middle of its own request.
    presenter->video->duration = 0.0f;
    presenter->Close();
    EXPECT_TRUE(answers.empty());
    Frame();
    EXPECT_EQ(answers, std::vector<bool>{true});
}

TEST_F(AdOverlayTest, ASecondRequestWhileOneShowsIsNotWatchedAndTheFirstGoesOn) {
    std::vector<bool> second;
    services.ShowRewardedVideo("Revive", Record());
    services.ShowRewardedVideo("shopFreeCoins", [&](bool watched) { second.push_back(watched); });
    EXPECT_TRUE(second.empty()) << "answered on a later frame";
    // Frame() ticks only the scene, and the services object is not part of it. The refusal waits
    // in the services and goes out on Update(), while the shown video's answer comes through the
    // presenter.
    services.Update();
    EXPECT_EQ(second, std::vector<bool>{false});
    EXPECT_EQ(presenter->ShowingType(), "Revive");
    Seconds(5.1f);
    Tap("Overlay/CloseButton");
    Frame();
    EXPECT_EQ(answers, std::vector<bool>{true});
}

// The callback re-enters the services while the first answer is being delivered. The presenter
// must have let go of the first video by then, or the new request would be refused as a second
// one.
TEST_F(AdOverlayTest, AnAnswerMayAskForTheNextVideo) {
    services.ShowRewardedVideo("", [&](bool watched) {
        answers.push_back(watched);
        services.ShowRewardedVideo("Revive", Record());
    });
    // The tap takes two frames, far short of 5 s, so the first answer is false.
    Tap("Overlay/CloseButton");
    Frame();
    EXPECT_EQ(answers, std::vector<bool>{false});
    Frame();
    EXPECT_TRUE(OverlayShown());
    EXPECT_EQ(presenter->ShowingType(), "Revive");
    EXPECT_EQ(Text("Overlay/Countdown"), "Reward in 5s") << "the second one plays from its own start";
}

TEST_F(AdOverlayTest, WithAdsOffNothingIsAvailableNorShown) {
    DesktopPublisherServices::SetAdsAvailable(false);
    EXPECT_FALSE(services.IsRewardedVideoAvailable());
    services.ShowRewardedVideo("Revive", Record());
    // No frame has run: with ads off the refusal comes inside the call, unlike the refusal of a
    // second request, which waits for Update().
    EXPECT_EQ(answers, std::vector<bool>{false}) << "at once";
    Time::State().realTime = 100.0;  // past every pacing delay
    services.ShowInterstitial();
    Frame();
    EXPECT_FALSE(OverlayShown());
    EXPECT_EQ(services.InterstitialsShown(), 0);
}

TEST_F(AdOverlayTest, AnInterstitialHasTheOverlayWithoutRewardAndFollowsThePacing) {
    services.SetInterstitialAdsDisplayConditions(30, 30, 3, 5);
    services.ShowInterstitial();
    Frame();
    EXPECT_FALSE(OverlayShown()) << "not in the first 30 s";

    // The clock is set directly instead of ticking 1860 frames; 31 is just past the 30 s limit.
    Time::State().realTime = 31.0;
    services.ShowInterstitial();
    Frame();
    ASSERT_TRUE(OverlayShown());
    EXPECT_EQ(presenter->ShowingKind(), DesktopAdPresenter::Kind::Interstitial);
    // Checks only that no reward is promised, leaving the rest of the wording free.
    EXPECT_EQ(Text("Overlay/Countdown").find("Reward"), std::string::npos);
    // The game-over screen asks for an interstitial and then offers a revive
    // for a video behind it: the interstitial must not take the offer away.
    EXPECT_TRUE(services.IsRewardedVideoAvailable());
    Tap("Overlay/CloseButton");
    Frame();
    EXPECT_FALSE(OverlayShown());

    services.ShowInterstitial();  // a second within 30 s and no game played
    Frame();
    EXPECT_FALSE(OverlayShown());
    // Counts interstitials really shown: of the three requests, the first and the last were held
    // back by the pacing.
    EXPECT_EQ(services.InterstitialsShown(), 1);
}

// The overlay on the phone sizes we check screens at: the buttons whole on
// screen, outside the safe margins, big enough to touch and clear of the
// title and the video.
TEST_F(AdOverlayTest, FitsEveryScreenSize) {
    services.ShowRewardedVideo("", Record());
    Seconds(5.1f);  // the finish button too
    // The first two sizes are 9:16 and differ only in scale; the third is 9:20 and tests the
    // layout on a taller screen.
    for (glm::ivec2 size : {glm::ivec2(540, 960), glm::ivec2(720, 1280), glm::ivec2(1080, 2400)}) {
        engine::Input::SetScreenSize(size.x, size.y);
        // A frame must run after the resize so the layout is recomputed before rectangles are
        // read.
        Frame();
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        const float scale = root->GetComponent<engine::Canvas>()->ScaleFactor();
        const engine::Rect screen{{0.0f, 0.0f}, glm::vec2(size)};
        auto rectOf = [&](const std::string& path) {
            return Node(path)->GetComponent<engine::UiRect>()->ScreenRect();
        };
        for (const char* button : {"Overlay/CloseButton", "Overlay/FinishButton"}) {
            const engine::Rect r = rectOf(button);
            // Margins and heights are in canvas units, so they are multiplied by the scale factor:
            // at 0.5, 48 units are 24 pixels. Half a pixel of slack absorbs rounding. The edge at
            // the greatest y needs 96 units, twice the others.
            EXPECT_GE(r.min.x, 48.0f * scale - 0.5f) << button;
            EXPECT_GE(r.min.y, 48.0f * scale - 0.5f) << button;
            EXPECT_LE(r.max.x, screen.max.x - 48.0f * scale + 0.5f) << button;
            EXPECT_LE(r.max.y, screen.max.y - 96.0f * scale + 0.5f) << button;
            EXPECT_GE(r.Height(), 132.0f * scale - 0.5f) << button;
            for (const char* other : {"Overlay/Title", "Overlay/Screen", "Overlay/Countdown"})
                EXPECT_FALSE(Overlap(r, rectOf(other))) << button << " and " << other;
            // What a finger on its centre reaches first is the button itself.
            const auto hits = engine::EventSystem::RaycastAll(r.Center());
            ASSERT_FALSE(hits.empty());
            // The front graphic may be a child of the button, so the comparison uses the object
            // found to handle its events.
            EXPECT_EQ(engine::EventSystem::FindHandlerObject(&hits.front().graphic->Owner()), Node(button));
        }
        // These need only stay within the left and right edges; they may enter the margins the
        // buttons keep out of.
        for (const char* label : {"Overlay/Title", "Overlay/Screen", "Overlay/Countdown"}) {
            const engine::Rect r = rectOf(label);
            EXPECT_GE(r.min.x, -0.5f) << label;
            EXPECT_LE(r.max.x, screen.max.x + 0.5f) << label;
        }
    }
}

// Repeats the early close in the whole game, with the services instance and frame loop the game
// itself uses. The overlay sits under the Game object here, hence the longer path.
TEST(AdOverlayGameTest, TheGameSceneCarriesTheOverlayAndItsCloseButtonWorks) {
    scenario::Game game;
    auto& services = game::PublisherServices::Instance();
    std::vector<bool> answers;
    services.ShowRewardedVideo("Revive", [&](bool watched) { answers.push_back(watched); });
    game.RunFrames(2);
    engine::SceneObject* close = game.Host().GetScene().FindByPath("Game/VideoAd/Overlay/CloseButton");
    ASSERT_NE(close, nullptr);
    ASSERT_TRUE(close->ActiveInHierarchy());
    const glm::vec2 at = close->GetComponent<engine::UiRect>()->ScreenRect().Center();
    game.finger.Down(at);
    game.finger.Up();
    // The finger feeds one queued change per frame: press in the first, release in the second, and
    // the third lets the answer arrive.
    game.RunFrames(3);
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_FALSE(close->ActiveInHierarchy());
}

}  // namespace
