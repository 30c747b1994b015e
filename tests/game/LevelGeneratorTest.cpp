/*
 * Checks weighted difficulty draws, level generation, level lookup and turn rotation against small
 * section sets built in memory. The draw tests run a second generator from the same seed, so the
 * expected element is worked out from the very number the tested code must have drawn. The
 * generator tests call Use, which rebuilds the database and leaves a CoreDef in def, and then
 * Generate, which reads def and returns section names. Use therefore has to come first, and
 * extraTemplates has to be filled before it. Feature flags are switched on halfway through a test,
 * after the case without them has been checked.
 */
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/math/Random.h"
#include "engine/platform/Log.h"
#include "game/player/MovePlayer.h"
#include "game/run/LevelGenerator.h"
#include "game/run/RandomPoolUtils.h"
#include "tests/game/RunTestSupport.h"
#include "toolkit/ab/ABFeatures.h"

namespace {

using game::DifficultyPoolElem;
using game::LevelGenerator;
using game::RandomPoolUtils;
using runtest::json;
using StrList = std::vector<std::string>;

// Each pair is {element, weight}. The order is kept, and it matters: the draw walks the pool from
// the front, so swapping two entries changes which r belongs to which element.
std::vector<DifficultyPoolElem> Pool(std::initializer_list<std::pair<int, int>> weights) {
    std::vector<DifficultyPoolElem> pool;
    for (auto [element, weight] : weights) pool.push_back({element, weight});
    return pool;
}

// The documented draw: r in [0, total], both ends included, first positive
// element whose running sum reaches r. Checked against the generator's own r.
TEST(LevelWeightedDrawTest, FirstPositiveElementWinsOneValueMoreThanItsWeight) {
    struct Case {
        std::vector<DifficultyPoolElem> pool;
        // The table must list each r from 0 to the total, because the test reads it with at(),
        // which throws on a missing r.
        std::map<int, int> byR;  // r -> element drawn
    };
    // Weights 1 and 1 give a total of 2: r = 0 and r = 1 are reached by the running sum 1, r = 2
    // only by the sum 2. In the second pool element 1 has weight 0 and is skipped even for r = 0,
    // so element 2 takes r = 0 and 1 and element 3 takes 2 and 3.
    const Case cases[] = {
        {Pool({{1, 1}, {2, 1}}), {{0, 1}, {1, 1}, {2, 2}}},
        {Pool({{1, 0}, {2, 1}, {3, 2}}), {{0, 2}, {1, 2}, {2, 3}, {3, 3}}},
    };
    for (const Case& c : cases) {
        const int total = RandomPoolUtils::getPoolMaxValue(c.pool);
        std::set<int> seen;
        for (int seed = 0; seed < 200; ++seed) {
            engine::Random probe(seed);
            // Next leaves out its upper bound, so total + 1 is needed for r to reach total itself.
            const int r = probe.Next(0, total + 1);
            engine::Random random(seed);
            EXPECT_EQ(RandomPoolUtils::DrawElementFromPool(random, c.pool), c.byR.at(r)) << "seed " << seed;
            seen.insert(r);
        }
        EXPECT_EQ(seen.size(), c.byR.size());  // every r of the table was met
    }
}

// An empty pool, zero weights only and no positive weight at all each give element 0.
TEST(LevelWeightedDrawTest, NothingToDrawGivesTheDefaultWithoutTouchingTheGenerator) {
    const std::vector<DifficultyPoolElem> pools[] = {Pool({}), Pool({{3, 0}, {4, 0}}), Pool({{3, -2}, {4, 0}, {5, -1}})};
    for (const auto& pool : pools) {
        engine::Random random(5), reference(5);
        EXPECT_EQ(RandomPoolUtils::DrawElementFromPool(random, pool), 0);
        // Both generators began with the same seed, so equal next numbers show that the draw
        // consumed none.
        EXPECT_EQ(random.Next(), reference.Next());
    }
    // Positive weights outweighed by a negative one: the total is below 0, the
    // draw reads 0 and the first positive element wins.
    engine::Random random(5);
    // The total is 2 - 5 = -3. With r read as 0, the running sum 2 of element 7 already reaches
    // it, so the negative entry behind it is not looked at.
    EXPECT_EQ(RandomPoolUtils::DrawElementFromPool(random, Pool({{7, 2}, {8, -5}})), 7);
}

// The default set has three sections of difficulty 1 and two of difficulty 2. Several tests count
// on these numbers to decide when a difficulty runs dry, so adding a section to the defaults
// changes what they prove.
class LevelGeneratorTest : public runtest::RunFixture {
protected:
    void Use(json fields) {
        json base = {{"initialSection", "@sections/Start"},
                     {"finalSection", "@sections/Finish"},
                     {"finalSectionABTest", "@sections/FinishAB"},
                     {"sections", json::array({"@sections/A1", "@sections/B1", "@sections/C1", "@sections/A2",
                                               "@sections/B2"})}};
        // A field given by the test replaces the default of that name as a whole. A test that
        // passes "sections" gets only its own list, and nullptr stores a JSON null.
        for (auto& [k, v] : fields.items()) base[k] = v;
        // Clearing comes first, so pointers taken with T before a call to Use must not be used
        // after it. The templates are then made before the progression that names them, and the
        // progression before the core record that takes its path.
        db.Clear();
        SetUp_Templates();
        Progression("defs/Prog", base);
        def = Core("defs/Core", "defs/Prog");
    }
    // Templates survive only until the database is cleared: make them again.
    void SetUp_Templates() {
        Template("sections/Start", runtest::SectionJson("Start", 0));
        Template("sections/Finish", runtest::SectionJson("Finish", 0));
        Template("sections/FinishAB", runtest::SectionJson("FinishAB", 0));
        const std::pair<const char*, int> sections[] = {{"A1", 1}, {"B1", 1}, {"C1", 1}, {"A2", 2}, {"B2", 2}};
        for (auto [name, diff] : sections) Template(std::string("sections/") + name, runtest::SectionJson(name, diff));
        // An extra template is only put into the database here. To be drawn it must also be named
        // in the "sections" field passed to Use.
        for (const auto& [path, node] : extraTemplates) Template(path, node);
    }
    // Makes a list with a single record. sectionCount includes the opening and the finish, so 6
    // leaves four slots to draw; entries in more are written last and win over the three set here.
    static json Level(int sectionCount, json pool, json more = json::object()) {
        json level = {{"levelCount", 1}, {"sectionCount", sectionCount}, {"randomDiffPool", pool}};
        for (auto& [k, v] : more.items()) level[k] = v;
        return json::array({level});
    }
    static json Weights(std::initializer_list<std::pair<int, int>> weights) {
        json out = json::array();
        for (auto [e, w] : weights) out.push_back({{"element", e}, {"weight", w}});
        return out;
    }
    game::Section* T(const std::string& name) { return db.LoadTemplate("sections/" + name)->GetComponent<game::Section>(); }
    StrList Generate(int seed, const LevelGenerator::SectionList& force = {}, const LevelGenerator::SectionList& avoid = {},
                     std::int64_t levelIdx = 0) {
        // A new generator for each call makes the result depend only on the arguments, def and the
        // feature flags, so two calls with one seed can be compared.
        engine::Random random(seed);
        return Names(LevelGenerator::GenerateLevel(*def, levelIdx, random, force, avoid, false));
    }

    std::shared_ptr<game::CoreDef> def;
    std::vector<std::pair<std::string, json>> extraTemplates;
};

TEST_F(LevelGeneratorTest, SameSeedSameLevelAndSlotsBetweenOpeningAndFinish) {
    Use({{"levels", Level(6, Weights({{1, 1}, {2, 1}}))}});
    // The seeds are part of the test. Difficulty 1 has three sections, so a seed that drew it for
    // all four slots would have to repeat one and fail the check for duplicates.
    for (int seed : {1, 2, 3, 99}) {
        const StrList level = Generate(seed);
        EXPECT_EQ(level, Generate(seed));
        ASSERT_EQ(level.size(), 6u);  // slots 1 to 4 drawn
        EXPECT_EQ(level.front(), "Start");
        EXPECT_EQ(level.back(), "Finish");
        EXPECT_EQ(std::set<std::string>(level.begin() + 1, level.end() - 1).size(), 4u) << "no section twice";
    }
}

TEST_F(LevelGeneratorTest, ForcedSectionsAreTheLevelAndDrawNothing) {
    // The forced list sets the length too: two forced sections between opening and finish make
    // four names, although sectionCount asks for six.
    Use({{"levels", Level(6, Weights({{1, 1}}), {{"forcedSections", json::array({"@sections/B2", "@sections/A1"})}})}});
    for (int seed : {4, 5}) {
        engine::Random random(seed), reference(seed);
        EXPECT_EQ(Names(LevelGenerator::GenerateLevel(*def, 0, random, {}, {}, false)),
                  (StrList{"Start", "B2", "A1", "Finish"}));
        EXPECT_EQ(random.Next(), reference.Next());
    }
    // A debug list wins over the record.
    EXPECT_EQ(Generate(4, {T("C1")}), (StrList{"Start", "C1", "Finish"}));
}

TEST_F(LevelGeneratorTest, FinishFollowsFinalMomentumAndOpeningIsOptional) {
    Use({{"levels", Level(3, Weights({{2, 1}}))}, {"initialSection", nullptr}});
    // Without an opening, slots 0 and 1 are drawn.
    EXPECT_EQ(Generate(1).size(), 3u);
    // def is not rebuilt after the flag changes, so the finish has to be chosen while the level is
    // generated.
    SetFeature(toolkit::ABFeatures::Final_Momentum, true);
    EXPECT_EQ(Generate(1).back(), "FinishAB");
}

TEST_F(LevelGeneratorTest, AltPoolServesOddSlots) {
    // Slots 1 and 3 draw from the alternative pool and slots 2 and 4 from the main one. Each
    // difficulty is needed twice and has at least two sections, so neither runs dry.
    Use({{"levels", Level(6, Weights({{1, 1}}), {{"randomDiffPoolAlt", Weights({{2, 1}})}})}});
    for (int seed : {1, 7, 8}) {
        const StrList level = Generate(seed);
        ASSERT_EQ(level.size(), 6u);
        for (int slot = 1; slot <= 4; ++slot) {
            // The names end in their difficulty, so the last character tells which pool served the
            // slot.
            const char want = slot % 2 == 1 ? '2' : '1';
            EXPECT_EQ(level[slot].back(), want) << "slot " << slot << " seed " << seed;
        }
    }
}

TEST_F(LevelGeneratorTest, AvoidedSectionsComeBackWithALogLineWhenTheirDifficultyRunsDry) {
    Use({{"levels", Level(5, Weights({{1, 1}}))}});
    engine::LogCapture logs;
    // Two of three difficulty-1 sections were in the level before: the first
    // slot takes the third, the next ones find the difficulty dry and get all
    // three back.
    std::set<std::string> later;
    for (int seed = 0; seed < 20; ++seed) {
        const StrList level = Generate(seed, {}, {T("A1"), T("B1")});
        ASSERT_EQ(level.size(), 5u);
        EXPECT_EQ(level[1], "C1") << "seed " << seed;
        // Skips the opening and C1 at the front and the finish at the back, which leaves slots 2
        // and 3.
        later.insert(level.begin() + 2, level.end() - 1);
    }
    EXPECT_TRUE(logs.Contains(engine::LogLevel::Info, "No more section with diff 1"));
    EXPECT_TRUE(later.count("A1") && later.count("B1"));
}

TEST_F(LevelGeneratorTest, UnknownDifficultyFallsBackToAnySectionWithAWarning) {
    Use({{"levels", Level(3, Weights({{9, 1}}))}});
    engine::LogCapture logs;
    // The only record covers index 0, but the last record also serves higher indices. Index 4 is
    // passed so that the warning has a level number to show.
    const StrList level = Generate(2, {}, {}, 4);
    ASSERT_EQ(level.size(), 3u);
    EXPECT_TRUE(logs.Contains(engine::LogLevel::Warning,
                              "No section with difficulty 9 found, referenced in level 4. Will use random other difficulty"));
}

TEST_F(LevelGeneratorTest, WideSectionsFillSeveralSlots) {
    // With sectionCountNormalSection at 3 the section uses up three slots, yet it appears in the
    // level once.
    extraTemplates = {{"sections/Wide", runtest::SectionJson("Wide", 3, 30, 0, {{"sectionCountNormalSection", 3}})}};
    Use({{"levels", Level(6, Weights({{3, 1}}))},
         {"sections", json::array({"@sections/Wide", "@sections/A1"})}});
    // Slots 1-3 for the wide one, slot 4 refills it from the full list.
    EXPECT_EQ(Generate(1), (StrList{"Start", "Wide", "Wide", "Finish"}));
}

TEST_F(LevelGeneratorTest, V16SectionsNeedTheirFeatureOutsideTheRefill) {
    extraTemplates = {{"sections/New1", runtest::SectionJson("New1", 1, 10, 0, {{"V_1_6", true}})}};
    // One slot is drawn and A1 is available for it, so the refill, which does not look at the
    // flag, is not reached.
    Use({{"levels", Level(3, Weights({{1, 1}}))},
         {"sections", json::array({"@sections/New1", "@sections/A1"})}});
    for (int seed = 0; seed < 20; ++seed) EXPECT_EQ(Generate(seed)[1], "A1");
    SetFeature(toolkit::ABFeatures::V_1_6_Section, true);
    std::set<std::string> seen;
    for (int seed = 0; seed < 20; ++seed) seen.insert(Generate(seed)[1]);
    EXPECT_TRUE(seen.count("New1"));
}

TEST_F(LevelGeneratorTest, DifferentPathDifficultiesAreHeldBackOnceTheLevelHadItsShare) {
    extraTemplates = {{"sections/Y1", runtest::SectionJson("Y1", 5, 10, 0, {{"differentPath", true}})},
                      {"sections/Y2", runtest::SectionJson("Y2", 5, 10, 0, {{"differentPath", true}})}};
    // Difficulty 5 takes r from 0 to 1000 and difficulty 1 only r = 1001. After one different path
    // the limit of 1 is met, and slots 2 and 3 must come from the three sections of difficulty 1
    // despite the weights.
    Use({{"levels", Level(5, Weights({{5, 1000}, {1, 1}}), {{"maxSectionYPerLevel", 1}})},
         {"sections", json::array({"@sections/Y1", "@sections/Y2", "@sections/A1", "@sections/B1", "@sections/C1"})}});
    const StrList level = Generate(11);
    ASSERT_EQ(level.size(), 5u);
    EXPECT_EQ(level[1][0], 'Y');  // weight 1000 of 1002: the first draw is a different path
    EXPECT_NE(level[2][0], 'Y');
    EXPECT_NE(level[3][0], 'Y');
}

TEST_F(LevelGeneratorTest, GetLevelWalksCumulativeCountsInTheListTheFeaturesChoose) {
    auto rec = [](int count, int slots) { return json{{"levelCount", count}, {"sectionCount", slots}}; };
    Use({{"levels", json::array({rec(3, 5), rec(2, 6)})},
         {"levelsShorter", json::array({rec(1, 4)})},
         {"levelsDiffPath", json::array({rec(1, 7)})}});
    // The first record covers indices 0 to 2 and the second 3 and 4. Indices past the end stay on
    // the last record, and a negative one gets the first. The slot count serves as the mark that
    // tells the records apart.
    const std::pair<std::int64_t, int> table[] = {{0, 5}, {2, 5}, {3, 6}, {4, 6}, {5, 6}, {500, 6}, {-1, 5}};
    for (auto [index, slots] : table) EXPECT_EQ(def->GetLevel(index)->sectionCount, slots) << index;
    SetFeature(toolkit::ABFeatures::Shorter_Levels, true);
    EXPECT_EQ(def->GetLevel(0)->sectionCount, 4);
    SetFeature(toolkit::ABFeatures::Different_Path, true);  // wins over Shorter_Levels
    EXPECT_EQ(def->GetLevel(0)->sectionCount, 7);
}

}  // namespace

namespace {

// Only values above 180 are folded, by taking off 360: 270 becomes -90 and 450 becomes 90. Exactly
// 180 stays, and so does -200, since nothing is added at the lower end.
TEST(LevelSectionTest, WrapAngleKeepsTheSignAndFoldsAbove180) {
    const std::pair<float, float> table[] = {{270, -90}, {180, 180}, {-200, -200}, {450, 90}, {-90, -90}};
    for (auto [in, out] : table) EXPECT_FLOAT_EQ(game::Section::WrapAngle(in), out) << in;
}

class LevelTurnTest : public runtest::RunFixture {};

// The yaw is the turn's 90 degrees times the progress along z over the length 6, so z = 3 gives
// 45. Without the clamp z = -4 would give -60. The calls share move and the last one changes it,
// so their order matters.
TEST_F(LevelTurnTest, TurnYawFollowsProgressAlongTheOldAxisAndEndsTheTurn) {
    game::Section* turn = Template("sections/Right", runtest::SectionJson("Right", 0, 0, 90, json::object(),
                                                                            json::array({15.9, 0, 6})));
    engine::SceneObject* copy = scene->Instantiate(turn->Owner());
    game::Section* section = copy->GetComponent<game::Section>();
    game::MovePlayer* move = scene->CreateObject("Mover")->AddComponent<game::MovePlayer>();
    ASSERT_TRUE(move->Verti());
    EXPECT_NEAR(section->GetYRotationTurnSection({0, 0, 0}, 0, *move), 0.0f, 1e-4f);
    EXPECT_NEAR(section->GetYRotationTurnSection({3, 0, 3}, 0, *move), 45.0f, 1e-3f);
    EXPECT_NEAR(section->GetYRotationTurnSection({0, 0, -4}, 0, *move), 0.0f, 1e-4f);  // clamped
    EXPECT_TRUE(move->Verti());
    // The plain ratio 5.95 / 6 would give 89.25. A point this close to the end counts as arrived,
    // so the full 90 comes back and move changes its axis.
    EXPECT_NEAR(section->GetYRotationTurnSection({15, 0, 5.95f}, 0, *move), 90.0f, 1e-3f);
    EXPECT_FALSE(move->Verti());  // the next turn measures along x
}

}  // namespace
