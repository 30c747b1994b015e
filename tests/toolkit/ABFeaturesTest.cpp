/*
 * Checks how a player gets a cohort and which features that cohort switches on. The feature tests
 * put a provider with a settable cohort beside the controller and ask it about a small table. The
 * draw tests feed chosen numbers or seeded generators to the code that maps a draw to a cohort.
 * The provider tests keep the stored cohort in memory, while the publisher service tests use real
 * preferences in a temporary folder and imitate a restart by resetting the preferences and making
 * a new service.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Prefs.h"
#include "toolkit/ab/ABFeatureDisabler.h"
#include "toolkit/ab/ABFeaturesController.h"
#include "toolkit/ab/DesktopPublisherCohortService.h"
#include "toolkit/ab/HalverdABCohortProvider.h"
#include "toolkit/ab/PublisherCohortService.h"
#include "toolkit/ab/ToolkitABCohortProvider.h"

namespace {

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;
using toolkit::ABCohortsDef;
using toolkit::ABFeaturesController;
using toolkit::ToolkitABCohortProvider;

// Stands in for a real provider: a test sets cohort directly, and it is empty until then.
class FixedCohort : public toolkit::IABCohortProvider {
public:
    std::string cohort;
    std::string GetPlayerCohort() override { return cohort; }
    std::vector<std::string> GetAvailableCohorts() override { return {cohort}; }
};

toolkit::ABFeature Feature(std::string id, bool defaultOn, std::vector<toolkit::ABCohortDef> overrides = {}) {
    return toolkit::ABFeature{std::move(id), defaultOn, std::move(overrides)};
}

class ABFeaturesTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Time::Reset();
        def = std::make_shared<toolkit::ABFeaturesDef>();
        // Each line covers one rule: Flip has two overrides for B that disagree, ForB has its
        // matching override last, and OnByDefault appears twice with opposite defaults.
        // AnswersAreKeptUntilTheCacheIsCleared reaches ForB by its index 2, so keep the order.
        def->features = {
            Feature("Flip", false, {{"B", true}, {"B", false}}),
            Feature("OnByDefault", true, {{"A", false}}),
            Feature("ForB", false, {{"C", false}, {"B", true}}),
            Feature("OnByDefault", false),  // a later line of the same name is never read
        };
        SceneObject* root = scene.CreateObject("AB");
        provider = root->AddComponent<FixedCohort>();
        controller = root->AddComponent<ABFeaturesController>();
        controller->cohortProvider = provider;
        controller->def = def;
    }
    using SceneObject = engine::SceneObject;

    engine::Scene scene;
    std::shared_ptr<toolkit::ABFeaturesDef> def;
    FixedCohort* provider = nullptr;
    ABFeaturesController* controller = nullptr;
};

struct AnswerCase {
    const char* cohort;
    const char* feature;
    bool active;
};

// Joining the fixture with WithParamInterface gives each table row the same scene, provider and
// feature table as the plain tests.
class ABFeatureAnswerTest : public ABFeaturesTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(ABFeatureAnswerTest, DefaultThenTheLastMatchingOverride) {
    provider->cohort = GetParam().cohort;
    // Passing false goes round the cache, so the answer is worked out from the table.
    EXPECT_EQ(controller->IsFeatureActive(GetParam().feature, false), GetParam().active);
}

// For cohort B, ForB starts from its default, off, passes over the override for C and is switched
// on by the one for B. A feature that has no line in the table is off.
INSTANTIATE_TEST_SUITE_P(Table, ABFeatureAnswerTest,
                         ::testing::Values(AnswerCase{"B", "Flip", false},          // last override wins
                                           AnswerCase{"C", "Flip", false},          // default
                                           AnswerCase{"B", "OnByDefault", true},    // no override for B
                                           AnswerCase{"A", "OnByDefault", false},
                                           AnswerCase{"B", "ForB", true},
                                           AnswerCase{"b", "ForB", false},          // cohorts are case-sensitive
                                           AnswerCase{"B", "Missing", false}));

TEST_F(ABFeaturesTest, AnswersAreKeptUntilTheCacheIsCleared) {
    provider->cohort = "B";
    EXPECT_TRUE(controller->IsFeatureActive("ForB"));
    EXPECT_FALSE(controller->IsFeatureActive("Missing"));
    // The table is changed without telling the controller, which is what tells a kept answer from
    // a fresh one. The answer for an unknown feature is kept as well, so Missing stays off
    // although it now has a line.
    def->features[2].modifierCohort.clear();  // ForB now off for everyone
    def->features.push_back(Feature("Missing", true));

    EXPECT_TRUE(controller->IsFeatureActive("ForB"));
    EXPECT_FALSE(controller->IsFeatureActive("Missing"));
    // Asking without the cache neither reads nor fills it.
    EXPECT_TRUE(controller->IsFeatureActive("Missing", false));
    EXPECT_FALSE(controller->IsFeatureActive("Missing"));

    controller->ClearCache();
    EXPECT_FALSE(controller->IsFeatureActive("ForB"));
    EXPECT_TRUE(controller->IsFeatureActive("Missing"));
}

TEST_F(ABFeaturesTest, WithoutProviderNoCohortMatches) {
    controller->cohortProvider = nullptr;
    // Even the empty cohort does not match when there is no provider, so a feature can only fall
    // back on its default.
    EXPECT_FALSE(controller->CohortIs(""));
    EXPECT_TRUE(controller->IsFeatureActive("OnByDefault"));
}

TEST_F(ABFeaturesTest, DisablerHidesItsObjectUnlessTheFeatureIsOn) {
    provider->cohort = "B";
    // The object is switched off while the disabler is added, so the feature name is in place
    // before the activation that makes the disabler decide.
    auto make = [this](const char* feature) {
        SceneObject* o = scene.CreateObject(feature);
        o->SetActive(false);
        o->AddComponent<toolkit::ABFeatureDisabler>()->enableWithFeature = feature;
        o->SetActive(true);
        return o;
    };
    EXPECT_TRUE(make("ForB")->ActiveSelf());
    EXPECT_FALSE(make("Flip")->ActiveSelf());
    EXPECT_FALSE(make("NotInTheTable")->ActiveSelf());
}

struct DrawCase {
    float share;
    std::vector<std::string> cohorts;
    double draw;
    const char* expected;
};

class CohortDrawTest : public ::testing::TestWithParam<DrawCase> {};

TEST_P(CohortDrawTest, EachCandidateCoversOneShareInOrder) {
    ABCohortsDef def;
    def.cohortPercentageChance = GetParam().share;
    def.cohorts = GetParam().cohorts;
    EXPECT_EQ(ToolkitABCohortProvider::CohortForDraw(GetParam().draw, def), GetParam().expected);
}

// Control comes first, then the cohorts in their listed order, each covering one share. With a
// share of 0.25, Control reaches to 0.25, B to 0.5 and C to 0.75, so a draw of 0.6 gives C. With
// 0.2 and only B the shares end at 0.4, so 0.41 gives the empty cohort.
INSTANTIATE_TEST_SUITE_P(Table, CohortDrawTest,
                         ::testing::Values(DrawCase{0.5f, {"B"}, 0.5, "Control"},  // the bound belongs to the first
                                           DrawCase{0.5f, {"B"}, 0.7, "B"},
                                           DrawCase{0.2f, {"B"}, 0.0, "Control"},
                                           DrawCase{0.2f, {"B"}, 0.3, "B"},
                                           DrawCase{0.2f, {"B"}, 0.41, ""},  // shares run out
                                           DrawCase{0.25f, {"B", "C", "D"}, 0.6, "C"},
                                           DrawCase{0.25f, {"B", "C", "D"}, 0.99, "D"}));

TEST(CohortDraw, DrawsOneValueAndLogsTheResult) {
    ABCohortsDef def;
    def.cohortPercentageChance = 0.25f;
    def.cohorts = {"B", "C", "D"};
    // Two generators with one seed: the twin foretells the value that the draw will use.
    engine::Random random(11), twin(11);
    LogCapture logs;
    const std::string drawn = ToolkitABCohortProvider::DrawRandomCohort(random, def);
    EXPECT_EQ(drawn, ToolkitABCohortProvider::CohortForDraw(twin.NextDouble(), def));
    // The generators agree here only if the draw took exactly one value; an extra one would shift
    // every later result of a shared generator.
    EXPECT_EQ(random.Next(), twin.Next());
    EXPECT_TRUE(logs.Contains(LogLevel::Info, "Draw cohort result : " + drawn));
}

class ToolkitProviderTest : public ::testing::Test {
protected:
    void SetUp() override {
        provider = scene.CreateObject("Cohorts")->AddComponent<ToolkitABCohortProvider>();
        provider->cohortsDef = std::make_shared<ABCohortsDef>();
        provider->cohortsDef->cohortPercentageChance = 1.0f;  // every draw gives "Control"
    }
    // The callbacks count the reads and record the saves. The first one looks at stored when it is
    // called, so a test may change stored until the provider first asks.
    void SetupWithStore() {
        provider->Setup(
            [this] {
                ++reads;
                return stored;
            },
            [this](const std::string& c) { saved.push_back(c); });
    }
    engine::Scene scene;
    ToolkitABCohortProvider* provider = nullptr;
    std::string stored;
    int reads = 0;
    std::vector<std::string> saved;
};

TEST_F(ToolkitProviderTest, WithoutSetupTheCohortIsEmpty) {
    LogCapture logs;
    // A draw would have given Control with this fixture's share of 1, so the empty answer shows
    // that nothing was drawn.
    EXPECT_EQ(provider->GetPlayerCohort(), "");
    EXPECT_TRUE(logs.Contains(LogLevel::Error,
                              "Please call setup of ToolkitABCohortProvider with a valid getSavedCohortDelegate"));
}

TEST_F(ToolkitProviderTest, StoredCohortIsReadOnce) {
    stored = "B";
    SetupWithStore();
    LogCapture logs;
    EXPECT_EQ(provider->GetPlayerCohort(), "B");
    EXPECT_EQ(provider->GetPlayerCohort(), "B");
    EXPECT_EQ(reads, 1);
    // A cohort that came from the store is not written back.
    EXPECT_TRUE(saved.empty());
    EXPECT_TRUE(logs.Contains("Saved cohort was : B"));
}

TEST_F(ToolkitProviderTest, NoStoredCohortDrawsAndStoresOne) {
    // stored is still empty here, which this provider takes as having no cohort yet.
    SetupWithStore();
    LogCapture logs;
    EXPECT_EQ(provider->GetPlayerCohort(), "Control");
    EXPECT_EQ(saved, std::vector<std::string>{"Control"});
    EXPECT_TRUE(logs.Contains("New cohort Control set"));
    // Setup forgets the cohort known so far.
    stored = "C";
    SetupWithStore();
    EXPECT_EQ(provider->GetPlayerCohort(), "C");
}

TEST_F(ToolkitProviderTest, SettingWithoutSaveCallbackChangesNothing) {
    stored = "B";
    provider->Setup([this] { return stored; }, nullptr);
    LogCapture logs;
    provider->SetCurrentCohort("C");
    EXPECT_TRUE(logs.Contains(LogLevel::Error,
                              "Please call setup of ToolkitABCohortProvider with a valid set saveCohortDelegate"));
    // The answer still comes from the store: the refused C was not kept in memory either.
    EXPECT_EQ(provider->GetPlayerCohort(), "B");
}

// The desktop cohort service keeps the cohort in the stored preferences.
class PublisherCohortTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "fd-cohort-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        // The folder has to be set before the preferences are reset, so that they are next read
        // from the temporary folder and not from the user's own data.
        engine::Paths::SetDataFolder(folder);
        engine::Prefs::ResetForTests();
        service = std::make_shared<toolkit::DesktopPublisherCohortService>();
        toolkit::PublisherCohortService::SetCurrent(service);
    }
    // The current service, the preferences and the data folder are shared by the whole process, so
    // they are put back here or the next test would inherit them.
    void TearDown() override {
        toolkit::PublisherCohortService::SetCurrent(nullptr);
        engine::Prefs::ResetForTests();
        engine::Paths::Reset();
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    fs::path folder;
    std::shared_ptr<toolkit::DesktopPublisherCohortService> service;
    engine::Scene scene;
};

TEST_F(PublisherCohortTest, CohortSurvivesARestartAndForcingLastsOneSession) {
    auto* provider = scene.CreateObject("Cohorts")->AddComponent<toolkit::HalverdABCohortProvider>();
    // This service was given no cohorts to draw from, so a new player simply has none.
    EXPECT_EQ(provider->GetPlayerCohort(), "");
    service->SetPlayerCohort("B");
    EXPECT_EQ(provider->GetPlayerCohort(), "B");

    service->ForceCohort("Forced");
    EXPECT_EQ(provider->GetPlayerCohort(), "Forced");
    engine::Prefs::ResetForTests();  // as a new session reads the file again
    // The forced cohort lives in the old service object, so a restart needs a new service as well
    // as fresh preferences. That B returns shows that forcing did not overwrite the stored cohort.
    toolkit::PublisherCohortService::SetCurrent(std::make_shared<toolkit::DesktopPublisherCohortService>());
    EXPECT_EQ(provider->GetPlayerCohort(), "B");
}

TEST_F(PublisherCohortTest, RunningTestsComeFromTheService) {
    auto* provider = scene.CreateObject("Cohorts")->AddComponent<toolkit::HalverdABCohortProvider>();
    LogCapture logs;
    service->SetAbTests({"T1", "T2"});
    std::vector<std::string> tests = provider->GetAvailableCohorts();
    EXPECT_EQ(tests, (std::vector<std::string>{"T1", "T2"}));
    tests.push_back("mine");  // a copy: the service's list stays
    EXPECT_EQ(service->GetAbTests().size(), 2u);
    EXPECT_TRUE(logs.Contains(LogLevel::Info, "T1, T2"));
}

// With the content's cohorts the service draws a new player's cohort itself.
class PublisherCohortDrawTest : public PublisherCohortTest {
protected:
    // Builds the service as a new session would, with a known seed. Control, a and b get a third
    // each, so together they cover the whole range. The drawn list belongs to the fixture and so
    // counts draws across sessions.
    std::shared_ptr<toolkit::DesktopPublisherCohortService> Session(int seed) {
        auto s = std::make_shared<toolkit::DesktopPublisherCohortService>(engine::Random(seed));
        def->cohortPercentageChance = 1.0f / 3.0f;
        def->cohorts = {"a", "b"};
        s->SetCohorts(def);
        s->onCohortDrawn = [this](const std::string& c) { drawn.push_back(c); };
        return s;
    }
    std::shared_ptr<ABCohortsDef> def = std::make_shared<ABCohortsDef>();
    std::vector<std::string> drawn;
};

TEST_F(PublisherCohortDrawTest, ANewPlayerDrawsOnceAndKeepsItAcrossARestart) {
    auto first = Session(7);
    engine::Random twin(7);
    const std::string cohort = first->GetPlayerCohort();
    EXPECT_EQ(cohort, ToolkitABCohortProvider::CohortForDraw(twin.NextDouble(), *def));
    EXPECT_EQ(first->GetPlayerCohort(), cohort);
    EXPECT_EQ(drawn, std::vector<std::string>{cohort});
    EXPECT_EQ(first->GetAbTests(), (std::vector<std::string>{"a", "b"}));

    engine::Prefs::ResetForTests();  // a new session reads the file again
    // The seed differs, so the same cohort points to the store and not to a repeated draw; the
    // size of drawn settles it should both seeds lead to the same cohort.
    auto second = Session(8);
    EXPECT_EQ(second->GetPlayerCohort(), cohort);
    EXPECT_EQ(drawn.size(), 1u) << "a known player never draws again";

    // "None" chosen by hand is kept: the empty cohort is a stored answer too.
    second->SetPlayerCohort("");
    engine::Prefs::ResetForTests();
    EXPECT_EQ(Session(9)->GetPlayerCohort(), "");
    EXPECT_EQ(drawn.size(), 1u);
}

TEST_F(PublisherCohortDrawTest, DrawsEvenlyOverTheControlAndTheRunningTests) {
    auto s = Session(3);
    std::map<std::string, int> counts;
    for (int i = 0; i < 1200; ++i) {
        // The same service draws again once the key is gone, so no restart is needed for each
        // player.
        engine::Prefs::DeleteKey(toolkit::DesktopPublisherCohortService::CohortPrefsKey);  // a new player
        ++counts[s->GetPlayerCohort()];
    }
    // Checked before the loop below, because counts[c] would add a missing cohort. Three entries
    // also rule out an empty cohort among the draws.
    EXPECT_EQ(counts.size(), 3u);
    // 1200 draws over three equal shares give about 400 each, with a standard deviation near 16,
    // so 60 leaves ample room; the fixed seed makes the counts repeatable.
    for (const char* c : {"Control", "a", "b"}) EXPECT_NEAR(counts[c], 400, 60) << c;
}

TEST_F(PublisherCohortDrawTest, AForcedCohortIsNeitherDrawnNorStored) {
    auto s = Session(1);
    s->ForceCohort("b");
    EXPECT_EQ(s->GetPlayerCohort(), "b");
    EXPECT_TRUE(drawn.empty());
    // With no key stored, a later session would still treat this player as new.
    EXPECT_FALSE(engine::Prefs::HasKey(toolkit::DesktopPublisherCohortService::CohortPrefsKey));
    struct {
        const char* name;
        bool known;
    } cases[] = {{"", true}, {"Control", true}, {"a", true}, {"b", true}, {"c", false}, {"A", false}, {"control", false}};
    // The known names are the empty cohort, Control and the listed cohorts, compared with case: a
    // is known, A is not.
    for (const auto& c : cases) EXPECT_EQ(s->IsKnownCohort(c.name), c.known) << c.name;
}

}  // namespace
