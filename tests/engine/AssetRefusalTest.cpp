/*
 * Checks that bad JSON for assets and templates is turned away with a message naming the file and
 * field. The fixture registers the engine's types and one layer, then hands JSON text to an asset
 * database and reduces the outcome to the first line of the error, or an empty string on success.
 * On top of that come tests for unknown names, numbers out of range, oversized lists, values that
 * load with a warning, and objects that refer to themselves.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/EngineTypes.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/physics/Layers.h"
#include "engine/platform/Log.h"
#include "engine/serial/Asset.h"
#include "engine/serial/AssetDatabase.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/serial/JsonReader.h"
#include "engine/serial/TypeRegistry.h"

using namespace engine;
using nlohmann::json;

namespace {

class AssetRefusalTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Type names such as MeshRenderer must be registered before any JSON uses them, and the
        // layer must be declared before a node can name it.
        RegisterEngineTypes(TypeRegistry::Instance());
        Layers::Declare("Ground");
    }
    // The first line of the refusal, or "" when the data loads.
    std::string Refusal(const std::string& kind, const std::string& text) {
        try {
            if (kind == "asset")
                db.AddAsset("t/Data", json::parse(text));
            else
                db.AddTemplate("t/Node", json::parse(text));
        } catch (const LoadError& e) {
            std::string m = e.what();
            return m.substr(0, m.find('\n'));
        }
        return "";
    }
    AssetDatabase db;
};

// Designers' slips that would load into something silently wrong: a name
// nothing knows, a number that becomes infinite, a rotation of no length.
TEST_F(AssetRefusalTest, NamesNothingKnowsAndNumbersNoFloatHoldsAreRefusedWithFileAndField) {
    // A float ends near 3.4e38, so the 1e39 used below parses as a double but would become
    // infinite when narrowed.
    struct Case {
        const char* name;
        const char* kind;
        const char* text;
        const char* refusal;  // "" : loads
    } cases[] = {
        {"known shader", "asset", R"({"type": "Material", "shader": "Transparent"})", ""},
        {"misspelt shader", "asset", R"({"type": "Material", "shader": "Standrad"})",
         "t/Data.json: shader: a shader the renderer has"},
        {"known mesh", "template", R"({"name": "N", "components": [{"type": "MeshRenderer", "mesh": "torus"}]})", ""},
        {"misspelt mesh", "template", R"({"name": "N", "components": [{"type": "MeshRenderer", "mesh": "cilinder"}]})",
         "t/Node.json: components[0](MeshRenderer).mesh: a built-in mesh"},
        {"declared layer", "template", R"({"name": "N", "layer": "Ground"})", ""},
        {"misspelt layer", "template", R"({"name": "N", "children": [{"name": "C", "layer": "Gruond"}]})",
         "t/Node.json: children[0].layer: expected a layer the game declares (Default, Ground"},
        {"position beyond a float", "template", R"({"name": "N", "position": [1e39, 0, 0]})",
         "t/Node.json: position: expected a list of 3 numbers"},
        {"scale beyond a float", "template", R"({"name": "N", "scale": -1e39})", "t/Node.json: scale: expected a number"},
        {"rotation of no length", "template", R"({"name": "N", "rotation": [0, 0, 0, 0]})",
         "t/Node.json: rotation: expected a rotation [x, y, z, w] of some length"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string refusal = Refusal(c.kind, c.text);
        // Every string starts with the empty one, so a case that should load needs its own exact
        // check. The others compare only the beginning, as rfind from position 0 can match nowhere
        // else, which leaves room for the rest of the layer list.
        if (std::string(c.refusal).empty())
            EXPECT_EQ(refusal, "");
        else
            EXPECT_EQ(refusal.rfind(c.refusal, 0), 0u) << refusal;
    }
}

// Lists far past any hand-made data are refused before they are built.
TEST_F(AssetRefusalTest, HugeListsAreRefusedWithTheirLimit) {
    json manyComponents = {{"name", "N"}, {"components", json::array()}};
    // Counting up to and including the limit makes one item too many: 257 components here, and
    // likewise 10001 children and 100001 keywords below.
    for (std::size_t i = 0; i <= AssetDatabase::kMaxComponentsPerNode; ++i)
        manyComponents["components"].push_back({{"type", "BoxCollider"}});
    json manyChildren = {{"name", "N"}, {"children", json::array()}};
    for (std::size_t i = 0; i <= AssetDatabase::kMaxChildrenPerNode; ++i) manyChildren["children"].push_back({{"name", "C"}});
    json manyKeywords = {{"type", "Material"}, {"keywords", json::array()}};
    for (std::size_t i = 0; i <= JsonReader::kMaxListItems; ++i) manyKeywords["keywords"].push_back("_K");
    EXPECT_NE(Refusal("template", manyComponents.dump()).find("components: expected at most 256 components"),
              std::string::npos);
    EXPECT_NE(Refusal("template", manyChildren.dump()).find("children: expected at most 10000 children"),
              std::string::npos);
    EXPECT_NE(Refusal("asset", manyKeywords.dump()).find("keywords: expected a list of at most 100000 items"),
              std::string::npos);
}

TEST_F(AssetRefusalTest, DoubtfulValuesLoadWithAWarningNamingTheField) {
    LogCapture logs;
    // An empty refusal means the template loaded; the zero in the scale shows up only in the
    // captured log.
    EXPECT_EQ(Refusal("template", R"({"name": "N", "children": [{"name": "Flat", "scale": [1, 0, 1]}]})"), "");
    EXPECT_TRUE(logs.Contains(LogLevel::Warning, "t/Node.json: children[0].scale: a scale of 0 or below"));
    EXPECT_EQ(Refusal("asset", R"({"type": "Material", "shader": "Unlit", "colors": [{"name": "_Colour"}]})"), "");
    EXPECT_TRUE(logs.Contains(LogLevel::Warning, "colors[0].name: the shader 'Unlit' has no property '_Colour'"));
}

// Assets share what they name: a refused one inside a loop must let go of it,
// or the loop outlives the database (LeakSanitizer would abort the asan build).
struct CountedDef : Asset {
    // Goes up in the constructor and down in the destructor, so it holds the number of objects not
    // yet freed. It belongs to the class, so the test sets it to 0 first.
    static inline int alive = 0;
    std::shared_ptr<CountedDef> next;
    std::vector<std::shared_ptr<CountedDef>> others;
    CountedDef() { ++alive; }
    ~CountedDef() override { --alive; }
    void Visit(FieldVisitor& v) override {
        Field(v, "next", next);
        Field(v, "others", others);
    }
    void AfterLoad(AssetProblems& problems) override {
        // By now the references have been filled in, so an object naming itself finds its own
        // address in next. Only next is checked; others may hold the object too.
        if (next.get() == this) problems.Fail("next", "another asset");
    }
};

TEST_F(AssetRefusalTest, ARefusedAssetInALoopIsFreed) {
    TypeRegistry::Instance().RegisterAsset<CountedDef>("CountedDef");
    CountedDef::alive = 0;
    // The object points to itself once through next and once through others. Shared pointers alone
    // never free such a loop, so the count reaches 0 only if the refusal clears both.
    EXPECT_NE(Refusal("asset", R"({"type": "CountedDef", "next": "@t/Data", "others": ["@t/Data"]})"), "");
    EXPECT_EQ(CountedDef::alive, 0);
    // The audio group refuses being its own parent the same way.
    try {
        db.AddAsset("audio/Loop", json::parse(R"({"type": "AudioMixerGroup", "parent": "@audio/Loop"})"));
        ADD_FAILURE() << "a group that is its own parent loaded";
    } catch (const LoadError& e) {
        EXPECT_NE(std::string(e.what()).find("parent"), std::string::npos) << e.what();
    }
}

}  // namespace
