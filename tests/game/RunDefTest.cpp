/*
 * Checks the data records of a run: what the loader refuses, how a richness value maps to its
 * label and level, and how scene objects find their tuning record. The refusal tests start from a
 * valid asset, change one top-level value and expect an error text with the asset's path and the
 * faulty field. The label test fills its record directly, without the loader. The last test builds
 * a small scene tree and asks sections in it for their record.
 */
#include <string>

#include "engine/serial/LoadError.h"
#include "game/run/CoreDefProvider.h"
#include "tests/game/RunTestSupport.h"

namespace {

using runtest::json;

class RunDefTest : public runtest::RunFixture {
protected:
    // The load error of a data asset, or "" when it loads.
    std::string LoadProblem(const std::string& path, const json& data) {
        // Only LoadError is turned into text; another exception leaves the function and fails the
        // test.
        try {
            db.AddAsset(path, data);
        } catch (const engine::LoadError& e) {
            return e.what();
        }
        return "";
    }
    // Registers sections/A as a side effect, since the record refers to it. Each of the three
    // level lists has one entry, so a case brings in only the fault it names.
    json ValidProgression() {
        Template("sections/A", runtest::SectionJson("A", 1));
        return {{"type", "ProgressionDef"},
                {"sections", json::array({"@sections/A"})},
                {"levels", json::array({{{"levelCount", 1}}})},
                {"levelsShorter", json::array({{{"levelCount", 1}}})},
                {"levelsDiffPath", json::array({{{"levelCount", 1}}})}};
    }
};

TEST_F(RunDefTest, LoaderRefusesDataTheRunHasNoAnswerFor) {
    Template("sections/Zero", runtest::SectionJson("Zero", 1, 10, 0, {{"sectionCountNormalSection", 0}}));
    struct Case {
        const char* what;
        json change;        // merged into a valid asset
        std::string field;  // the refusal names it
    };
    const Case progression[] = {
        {"no sections", {{"sections", json::array()}}, "sections"},
        {"empty level list", {{"levelsShorter", json::array()}}, "levelsShorter"},
        {"zero-slot section", {{"sections", json::array({"@sections/A", "@sections/Zero"})}},
         "sections[1].sectionCountNormalSection"},
        {"zero-slot forced section", {{"levels", json::array({{{"forcedSections", json::array({"@sections/Zero"})}}})}},
         "levels[0].forcedSections[0].sectionCountNormalSection"},
        {"zero-slot finish", {{"finalSection", "@sections/Zero"}}, "finalSection.sectionCountNormalSection"},
    };
    int n = 0;
    for (const Case& c : progression) {
        json data = ValidProgression();
        // Top-level values are replaced, not merged: the forced-section case swaps out the whole
        // levels list.
        for (auto& [k, v] : c.change.items()) data[k] = v;
        const std::string path = "defs/P" + std::to_string(n++);
        const std::string problem = LoadProblem(path, data);
        EXPECT_NE(problem.find(path), std::string::npos) << c.what << ": " << problem;
        EXPECT_NE(problem.find(c.field), std::string::npos) << c.what << ": " << problem;
    }
    // Besides proving the base data valid, this load registers defs/Good, which the core records
    // below name as their progression.
    EXPECT_EQ(LoadProblem("defs/Good", ValidProgression()), "");

    auto rich = [](int key, const char* text) { return json{{"key", key}, {"value", {{"text", text}}}}; };
    // The label cases show that the list needs a key 0, an entry spelled exactly MILLIONAIRE, and
    // no key twice.
    const Case core[] = {
        {"no key 0", {{"textByRich", json::array({rich(5, "BROKE"), rich(80, "MILLIONAIRE")})}}, "textByRich"},
        {"no millionaire", {{"textByRich", json::array({rich(0, "BROKE"), rich(80, "Millionaire")})}}, "MILLIONAIRE"},
        {"repeated key", {{"textByRich", json::array({rich(0, "BROKE"), rich(0, "MILLIONAIRE")})}}, "more than once"},
        {"no progression", {{"progression", nullptr}}, "progression"},
        {"no richness scale", {{"player", {{"maxValueRich", 0}}}}, "player.maxValueRich"},
    };
    for (const Case& c : core) {
        json data = runtest::CoreDefJson("defs/Good");
        for (auto& [k, v] : c.change.items()) data[k] = v;
        const std::string path = "defs/C" + std::to_string(n++);
        const std::string problem = LoadProblem(path, data);
        EXPECT_NE(problem.find(path), std::string::npos) << c.what << ": " << problem;
        EXPECT_NE(problem.find(c.field), std::string::npos) << c.what << ": " << problem;
    }
    EXPECT_EQ(LoadProblem("defs/CoreGood", runtest::CoreDefJson("defs/Good")), "");
}

TEST_F(RunDefTest, RichnessLabelsAndLevels) {
    auto def = std::make_shared<game::CoreDef>();
    for (auto [key, text] : {std::pair{0, "BROKE"}, {10, "POOR"}, {50, "MILLIONAIRE"}}) {
        game::TypeRich label;
        label.text = text;
        def->textByRich.Add(key, label);
    }
    // A label holds from its key up to the next one: 9 is still BROKE and 10 is POOR. Above the
    // last key the last label stays, and below the first key, as with -5, the first one is given.
    const std::pair<int, const char*> labels[] = {{9, "BROKE"}, {10, "POOR"}, {1000, "MILLIONAIRE"}, {-5, "BROKE"}};
    for (auto [rich, text] : labels) EXPECT_EQ(def->GetTextRich(rich).text, text) << rich;

    // The key itself counts as reached, while an unknown name is not reached even at 1000.
    EXPECT_TRUE(def->HaveMinLevelRich("POOR", 10));
    EXPECT_FALSE(def->HaveMinLevelRich("POOR", 9));
    EXPECT_FALSE(def->HaveMinLevelRich("poor", 99));  // names match exactly
    EXPECT_FALSE(def->HaveMinLevelRich("QUEEN", 1000));
}

TEST_F(RunDefTest, TextByRichReadsAsAnOrderedListOfKeyValueRecords) {
    Template("sections/A", runtest::SectionJson("A", 1));
    Progression("defs/P", {{"sections", json::array({"@sections/A"})}});
    json data = runtest::CoreDefJson("defs/P");
    data["textByRich"] = json::array({{{"key", 0}, {"value", {{"text", "BROKE"}, {"locKey", "rich_broke"}, {"color", "#FF0000"}}}},
                                      {{"key", 80}, {"value", {{"text", "MILLIONAIRE"}}}}});
    auto def = std::dynamic_pointer_cast<game::CoreDef>(db.AddAsset("defs/Core", data));
    ASSERT_TRUE(def);
    EXPECT_EQ(def->textByRich.Keys(), (std::vector<int>{0, 80}));
    const game::TypeRich& broke = def->textByRich.At(0);
    EXPECT_EQ(broke.locKey, "rich_broke");
    // Six hex digits leave alpha out, and it reads as 1.
    EXPECT_EQ(broke.color, glm::vec4(1, 0, 0, 1));
}

}  // namespace

namespace {

class RunBehaviourTest : public runtest::RunFixture {};

TEST_F(RunBehaviourTest, TuningComesFromTheNearestProviderAboveAndIsKept) {
    auto defA = std::make_shared<game::CoreDef>();
    auto defB = std::make_shared<game::CoreDef>();
    engine::SceneObject* outer = scene->CreateObject("Outer");
    outer->AddComponent<game::CoreDefProvider>()->coreDef = defA;
    engine::SceneObject* inner = scene->CreateObject("Inner", &outer->GetTransform());
    game::CoreDefProvider* near = inner->AddComponent<game::CoreDefProvider>();
    near->coreDef = defB;
    engine::SceneObject* leaf = scene->CreateObject("Leaf", &inner->GetTransform());
    game::Section* below = leaf->AddComponent<game::Section>();
    // Leaf has no provider, so the search climbs and meets Inner's defB before Outer's defA.
    EXPECT_EQ(below->GetCoreDef(), defB.get());
    // The answer is kept, so changing the provider later does not affect this section. The test's
    // own defB pointer keeps that record alive after the provider lets go of it.
    near->coreDef = defA;
    EXPECT_EQ(below->GetCoreDef(), defB.get());  // found once

    engine::LogCapture logs;
    game::Section* orphan = scene->CreateObject("Orphan")->AddComponent<game::Section>();
    EXPECT_EQ(orphan->GetCoreDef(), nullptr);
    // A failed search is not kept: the second call searches and warns again, hence two warnings.
    EXPECT_EQ(orphan->GetCoreDef(), nullptr);
    EXPECT_EQ(logs.Count(engine::LogLevel::Warning), 2u);
    EXPECT_TRUE(logs.Contains("CoreBehaviour should be a child of its CoreDefProvider"));
}

}  // namespace
