/*
 * Builds templates and assets from JSON, copies them into a Scene and checks the result. Reading
 * and writing go through each type's Visit method, which names its fields once for both
 * directions. References written as # and a path name nodes in the same template and must follow
 * each copy, while @ names another asset or template. Broken data has to end in a LoadError whose
 * first line gives the file, the path to the field and the reason. Most tests add data straight to
 * an in-memory database; the last one reads real files.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "CoreTestSupport.h"
#include "engine/serial/Asset.h"
#include "engine/serial/AssetDatabase.h"
#include "engine/serial/JsonReader.h"
#include "engine/serial/JsonWriter.h"

using namespace engine;
using namespace coretest;
using nlohmann::json;

namespace {

// The namespace closes after this enum because the specialisation below belongs to engine and
// cannot be declared inside an unnamed namespace.
enum class Kind { Rich, Poor, Neutral };
}  // namespace

template <>
struct engine::EnumNames<Kind> {
    // Names stand in the order of the enumerators, since an enumerator's value is the index of its
    // name. A new enumerator needs a name here and a higher count in Info.
    static constexpr const char* kNames[] = {"Rich", "Poor", "Neutral"};
    static constexpr EnumInfo Info() { return {kNames, 3}; }
};

namespace {

struct Tier {
    int key = 0;
    std::string text;
    // Stays opaque white when the JSON gives no color, as in the second tier of the asset test.
    glm::vec4 color{1.0f};
    void Visit(FieldVisitor& v) {
        Field(v, "key", key);
        Field(v, "text", text);
        Field(v, "color", color);
    }
};

// An asset with one field of each kind the reader must handle: number, 64-bit integer, enum, list
// of structs, list of numbers and reference to another asset. The order of the Field calls is also
// the order in which JsonWriter puts the keys.
class TuningDef : public Asset {
public:
    float speed = 1.0f;
    std::int64_t big = 0;
    Kind kind = Kind::Neutral;
    std::vector<Tier> tiers;
    // Starts with a value so that a test can tell an absent key, which leaves 7 in place, from an
    // empty list.
    std::vector<int> counts{7};
    std::shared_ptr<TuningDef> next;
    void Visit(FieldVisitor& v) override {
        Field(v, "speed", speed);
        Field(v, "big", big);
        Field(v, "kind", kind);
        Field(v, "tiers", tiers);
        Field(v, "counts", counts);
        Field(v, "next", next);
    }
};

class Holder : public Recorder {
public:
    std::shared_ptr<TuningDef> def;
    Ref<Recorder> buddy;
    // The base is visited first; without that call the inherited fields such as tag and link would
    // be unknown to the reader.
    void Visit(FieldVisitor& v) override {
        Recorder::Visit(v);
        Field(v, "def", def);
        Field(v, "buddy", buddy);
    }
};

// A component with a designer rule: its buddy must be wired.
class Picky : public Recorder {
public:
    Ref<Recorder> buddy;
    void Visit(FieldVisitor& v) override {
        Recorder::Visit(v);
        Field(v, "buddy", buddy);
    }
    // Runs after references are resolved, so a buddy given by path already counts as wired. The
    // failure is reported under the field name passed here.
    void CheckTemplate(AssetProblems& problems) const override {
        if (!buddy) problems.Fail("buddy", "expected the node this one copies");
    }
};

class CoreTemplateTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        Journal().clear();
        RegisterTestTypes();
        // The registry is shared, so tests that run in one process register the same types again.
        TypeRegistry::Instance().RegisterComponent<Holder>("Holder").InheritsFrom<Recorder>();
        TypeRegistry::Instance().RegisterAsset<TuningDef>("TuningDef");
        TypeRegistry::Instance().RegisterComponent<Picky>("Picky").InheritsFrom<Recorder>();
    }
    // The first error line of a load, or "" when it loads.
    std::string TemplateError(const json& data) {
        // Only LoadError is turned into text. Another exception type would leave this helper and
        // fail the test.
        try {
            db.AddTemplate("t/Broken", data);
        } catch (const LoadError& e) {
            // Only the first line is kept; with no line break, find gives npos and substr returns
            // the whole message.
            std::string m = e.what();
            return m.substr(0, m.find('\n'));
        }
        return "";
    }
    AssetDatabase db;
    Scene scene;
};

// The root refers to its own nodes in each supported form: #Face is a direct child, #Back/Mark a
// path, and #Face:Recorder a component on a node. Back is switched off, and Mark gives its scale
// as a single number where three are also accepted.
const json kCard = json::parse(R"({
  "name": "Card", "position": [1, 2, 3],
  "components": [{"type": "Recorder", "tag": "root", "link": "#Face", "links": ["#Face", "#Back/Mark"],
                  "onPoke": [{"target": "#Face:Recorder", "method": "Poke"}]}],
  "children": [
    {"name": "Face", "components": [{"type": "Recorder", "tag": "face"}]},
    {"name": "Back", "active": false, "children": [{"name": "Mark", "scale": 2}]}
  ]
})");

TEST_F(CoreTemplateTest, CopyLinksReferencesToItsOwnNodes) {
    SceneObject* tpl = db.AddTemplate("t/Card", kCard);
    SceneObject* a = scene.Instantiate(*tpl);
    SceneObject* b = scene.Instantiate(*tpl);
    // Two copies are checked so that a link left pointing at the template, or at the other copy,
    // would show up in one of them.
    for (SceneObject* copy : {a, b}) {
        auto* r = copy->GetComponent<Recorder>();
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->link.Get(), copy->GetTransform().Find("Face"));
        ASSERT_EQ(r->links.size(), 2u);
        // The type of the field decides what a # path yields: link holds the node's Transform,
        // while links holds the SceneObject itself.
        EXPECT_EQ(r->links[1].Get(), &copy->GetTransform().Find("Back/Mark")->Owner());
        EXPECT_FALSE(copy->GetTransform().Find("Back")->Owner().ActiveSelf());
        EXPECT_FLOAT_EQ(copy->GetTransform().Find("Back/Mark")->LocalScale().x, 2.0f);
        EXPECT_FLOAT_EQ(copy->GetTransform().LocalPosition().y, 2.0f);
    }
    // The wired event calls the copy's own face.
    Journal().clear();
    // One entry is expected, so neither the second copy's face nor the template's own was poked.
    a->GetComponent<Recorder>()->onPoke.Invoke();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"face.poke"}));
    // The template itself never ran a callback.
    EXPECT_FALSE(tpl->ActiveInHierarchy());
}

TEST_F(CoreTemplateTest, CreationRunsInsideTheCopyAfterTheTreeIsBuilt) {
    struct Probe : Recorder {
        bool sawChild = false;
        // Looks for a child during creation. This succeeds only if the whole tree is copied before
        // the first callback runs.
        void OnCreate() override { sawChild = GetTransform().Find("Face") != nullptr; }
    };
    TypeRegistry::Instance().RegisterComponent<Probe>("Probe");
    json data = kCard;
    // Replaces the root's components and keeps the children, so Face is still there for the probe
    // to find.
    data["components"] = json::array({{{"type", "Probe"}}});
    SceneObject* tpl = db.AddTemplate("t/Probe", data);
    SceneObject* parent = scene.CreateObject("Parent");
    SceneObject* copy = scene.Instantiate(*tpl, &parent->GetTransform());
    EXPECT_TRUE(copy->GetComponent<Probe>()->sawChild);
    EXPECT_EQ(copy->GetTransform().Parent(), &parent->GetTransform());

    tpl->SetActive(false);  // a copy born inactive waits for its first activation
    Journal().clear();
    SceneObject* sleeping = scene.Instantiate(*tpl);
    EXPECT_TRUE(Journal().empty());
    sleeping->SetActive(true);
    EXPECT_EQ(Filter("face"), (std::vector<std::string>{"face.create", "face.enable"}));
}

// Instantiate also copies ordinary scene objects. A reference to something inside the copied tree
// moves to the copy, while one to something outside keeps its target.
TEST_F(CoreTemplateTest, ReferencesOutsideTheCopiedTreeStay) {
    SceneObject* other = scene.CreateObject("Other");
    auto* otherRec = other->AddComponent<Recorder>();
    SceneObject* src = scene.CreateObject("Src");
    auto* h = src->AddComponent<Holder>();
    h->buddy = otherRec;
    h->link = &src->GetTransform();
    SceneObject* copy = scene.Instantiate(*src);
    auto* ch = copy->GetComponent<Holder>();
    EXPECT_EQ(ch->buddy.Get(), otherRec);
    EXPECT_EQ(ch->link.Get(), &copy->GetTransform());
}

TEST_F(CoreTemplateTest, AssetsLoadOnceAndReadEveryFieldKind) {
    db.AddAsset("defs/Next", {{"type", "TuningDef"}, {"speed", 9}});
    // The number for big is 2^53 + 1, which a double cannot hold; a detour through floating point
    // would turn it into 9007199254740992. The last two hex digits of the color are alpha: 80 is
    // 128, so 128 / 255 or about 0.502.
    auto def = std::dynamic_pointer_cast<TuningDef>(db.AddAsset(
        "defs/Tuning", json::parse(R"({"type": "TuningDef", "speed": 2.5, "big": 9007199254740993, "kind": "Poor",
            "tiers": [{"key": 0, "text": "POOR", "color": "#FF000080"}, {"key": 50, "text": "RICH"}],
            "next": "@defs/Next"})")));
    ASSERT_TRUE(def);
    EXPECT_FLOAT_EQ(def->speed, 2.5f);
    EXPECT_EQ(def->big, 9007199254740993LL);  // 64-bit values survive
    EXPECT_EQ(def->kind, Kind::Poor);
    ASSERT_EQ(def->tiers.size(), 2u);
    EXPECT_NEAR(def->tiers[0].color.a, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(def->counts, std::vector<int>{7});  // absent keys keep construction values
    // Compares pointers: the reference and a later load must share one object, not two equal ones.
    EXPECT_EQ(def->next, db.LoadAsset("defs/Next"));

    auto out = JsonWriter::Write(*def);
    EXPECT_EQ(out.begin().key(), "speed");  // declaration order
    EXPECT_EQ(out["tiers"][1]["text"], "RICH");
    // A referenced asset is written back as its path, not as its contents.
    EXPECT_EQ(out["next"], "@defs/Next");
}

TEST_F(CoreTemplateTest, BrokenDataNamesFileFieldAndExpectation) {
    // Each case pairs faulty data with the start of the message it must give. The path grows with
    // the nesting, as in children[0].components[0](Holder).def, and a # with nothing before the
    // colon means the node itself.
    struct Case {
        const char* data;
        const char* error;
    } cases[] = {
        {R"({"name": "X", "components": [{"type": "Nope"}]})",
         "t/Broken.json: components[0].type: unknown component type 'Nope'"},
        {R"({"name": "X", "components": [{"type": "Recorder", "value": "abc"}]})",
         "t/Broken.json: components[0](Recorder).value: expected a whole number, got \"abc\""},
        {R"({"name": "X", "components": [{"type": "Recorder", "link": "#Missing"}]})",
         "t/Broken.json: components[0](Recorder).link: no node 'Missing' in this template"},
        {R"({"name": "X", "components": [{"type": "Recorder", "valeu": 3}]})",
         "t/Broken.json: components[0](Recorder).valeu: unknown field"},
        {R"({"name": "X", "children": [{"name": "C", "components": [{"type": "Holder", "def": "@defs/None"}]}]})",
         "t/Broken.json: children[0].components[0](Holder).def: cannot load asset: defs/None.json: cannot open"},
        {R"({"name": "X", "components": [{"type": "Recorder", "onPoke": [{"target": "#", "method": "Jump"}]}]})",
         "t/Broken.json: components[0](Recorder).onPoke[0].method: no method 'Jump' on Recorder"},
        {R"({"name": "X", "position": [1, 2]})", "t/Broken.json: position: expected a list of 3 numbers, got [1,2]"},
        {R"({"name": "X", "components": [{"type": "Holder", "buddy": "#:Transform"}]})",
         "t/Broken.json: components[0](Holder).buddy: expected a Recorder, '#:Transform' is a Transform"},
        {R"({"name": "X", "children": [{"name": "C", "components": [{"type": "Picky"}]}]})",
         "t/Broken.json: children[0].components[0](Picky).buddy: expected the node this one copies"},
    };
    for (const Case& c : cases) {
        std::string error = TemplateError(json::parse(c.data));
        // Only the expected length is compared, so a message may go on with further detail after
        // it.
        EXPECT_EQ(error.substr(0, std::string(c.error).size()), c.error) << c.data;
    }
    EXPECT_EQ(db.Store().ObjectCount(), 0u);  // nothing half-built is kept
}

TEST_F(CoreTemplateTest, InstancesOfTemplatesTakeOverrides) {
    db.AddTemplate("t/Card", kCard);
    // The instance gets its own name and position, and set changes single fields by component.
    // Recorder alone means the copy's root, and Face:Recorder the component on a node below it.
    SceneObject* deck = db.AddTemplate("t/Deck", json::parse(R"({"name": "Deck", "children": [
        {"instance": "@t/Card", "name": "Card1", "position": [0, 0, 5], "set": {"Recorder": {"tag": "first"},
                                                                                "Face:Recorder": {"value": 4}}}]})"));
    SceneObject* copy = scene.Instantiate(*deck);
    Transform* card = copy->GetTransform().Find("Card1");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->Owner().GetComponent<Recorder>()->tag, "first");
    EXPECT_EQ(card->Find("Face")->Owner().GetComponent<Recorder>()->value, 4);
    EXPECT_FLOAT_EQ(card->LocalPosition().z, 5.0f);
    // The link has gone through two copies, from the card into the deck and from the deck into the
    // scene, and must point into the last one.
    EXPECT_EQ(card->Owner().GetComponent<Recorder>()->link.Get(), card->Find("Face"));
}

TEST_F(CoreTemplateTest, TemplateRulesRunOnWiredCopiesAndOnOverrides) {
    // Adding this template succeeds only because buddy is already resolved to B's Recorder when
    // the rule is checked.
    db.AddTemplate("t/Pair", json::parse(R"({"name": "Pair", "components": [{"type": "Picky", "buddy": "#B"}],
                                            "children": [{"name": "B", "components": [{"type": "Recorder"}]}]})"));
    // An instance inherits a checked copy; an override that unwires it is caught.
    EXPECT_EQ(TemplateError(json::parse(R"({"name": "X", "children": [{"instance": "@t/Pair"}]})")), "");
    // Setting a reference to null clears it, so the rule has to run again after overrides, and the
    // error names the override that caused it.
    EXPECT_EQ(TemplateError(json::parse(
                  R"({"name": "X", "children": [{"instance": "@t/Pair", "set": {"Picky": {"buddy": null}}}]})")),
              "t/Broken.json: children[0].set.Picky.buddy: expected the node this one copies");
}

TEST_F(CoreTemplateTest, CopiesEditNodesBelowThemByPath) {
    db.AddTemplate("t/Card", kCard);
    // Keys under edit are paths from the copied card, but # references start from the root of the
    // template being built. That is why the card's face is written #Card1/Face here. An edit may
    // change a node's fields, add components and children, or set fields on components already
    // there.
    SceneObject* deck = db.AddTemplate("t/Deck", json::parse(R"({"name": "Deck", "children": [
        {"instance": "@t/Card", "name": "Card1", "edit": {
            "Back": {"active": true, "position": [0, 4, 0]},
            "Back/Mark": {"scale": 3, "components": [{"type": "Recorder", "tag": "mark", "link": "#Card1/Face"}],
                          "children": [{"name": "Hat", "components": [{"type": "Recorder", "tag": "hat",
                                                                       "link": "#Card1/Back/Mark"}]}]},
            "Face": {"set": {"Recorder": {"value": 6}}}}}]})"));
    SceneObject* copy = scene.Instantiate(*deck);
    Transform* card = copy->GetTransform().Find("Card1");
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->Find("Back")->Owner().ActiveSelf());
    EXPECT_FLOAT_EQ(card->Find("Back")->LocalPosition().y, 4.0f);
    Transform* mark = card->Find("Back/Mark");
    EXPECT_FLOAT_EQ(mark->LocalScale().x, 3.0f);
    EXPECT_EQ(mark->Owner().GetComponent<Recorder>()->link.Get(), card->Find("Face"));
    Transform* hat = card->Find("Back/Mark/Hat");
    ASSERT_NE(hat, nullptr);  // the added child rides on the edited node
    EXPECT_EQ(hat->Owner().GetComponent<Recorder>()->link.Get(), mark);  // linked inside the copy
    EXPECT_EQ(card->Find("Face")->Owner().GetComponent<Recorder>()->value, 6);
    EXPECT_EQ(card->Find("Face")->Owner().GetComponent<Recorder>()->tag, "face");  // the rest is the template's
    // The template is left as it was.
    SceneObject* plain = scene.Instantiate(*db.LoadTemplate("t/Card"));
    // Edits belong to the deck's copy. A card made straight from the template has no Hat, and its
    // Back is still switched off.
    EXPECT_EQ(plain->GetTransform().Find("Back/Mark/Hat"), nullptr);
    EXPECT_FALSE(plain->GetTransform().Find("Back")->Owner().ActiveSelf());

    // Edit errors carry the node path as written, so Back/Nope stands in the message as a single
    // key. An edited node also refuses to become an instance, unknown fields and a list in place
    // of an object.
    struct Case {
        const char* data;
        const char* error;
    } cases[] = {
        {R"({"name": "X", "children": [{"instance": "@t/Card", "edit": {"Back/Nope": {"active": false}}}]})",
         "t/Broken.json: children[0].edit.Back/Nope: no node 'Back/Nope' below this one"},
        {R"({"name": "X", "children": [{"instance": "@t/Card", "edit": {"Back": {"instance": "@t/Card"}}}]})",
         "t/Broken.json: children[0].edit.Back.instance: an edited node cannot become a copy of another template"},
        {R"({"name": "X", "children": [{"instance": "@t/Card", "edit": {"Back": {"colour": 1}}}]})",
         "t/Broken.json: children[0].edit.Back.colour: unknown field"},
        {R"({"name": "X", "children": [{"instance": "@t/Card", "edit": ["Back"]}]})",
         "t/Broken.json: children[0].edit: expected {\"Node/Path\": {node fields}}"},
        {R"({"name": "X", "children": [{"instance": "@t/Card", "edit": {"Back/Mark": {"scale": [1, 2]}}}]})",
         "t/Broken.json: children[0].edit.Back/Mark.scale: expected a list of 3 numbers"},
    };
    for (const Case& c : cases) {
        std::string error = TemplateError(json::parse(c.data));
        EXPECT_EQ(error.substr(0, std::string(c.error).size()), c.error) << c.data;
    }
}

// The component is what follows the last colon: rig:Hand:Recorder means Recorder on the node
// rig:Hand. Splitting at the first colon would look for a node called rig.
TEST_F(CoreTemplateTest, SetFindsNodesWhoseNamesHoldAColon) {
    db.AddTemplate("t/Rig", json::parse(R"({"name": "Rig", "children": [
        {"name": "rig:Hand", "components": [{"type": "Recorder", "tag": "hand"}]}]})"));
    SceneObject* copy = scene.Instantiate(*db.AddTemplate(
        "t/Dressed", json::parse(R"({"instance": "@t/Rig", "set": {"rig:Hand:Recorder": {"value": 2}}})")));
    EXPECT_EQ(copy->GetTransform().Find("rig:Hand")->Owner().GetComponent<Recorder>()->value, 2);
}

}  // namespace

// Designers' files are read from disk like any outside text: every fault is a
// refusal naming the file, never a crash.
TEST_F(CoreTemplateTest, FilesThatNoParserShouldWalkAreRefusedWithTheirName) {
    // mkdtemp replaces the six X characters in place, so it needs a writable string, and pattern
    // holds the real directory name afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "fd-assets-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path root = pattern;
    std::filesystem::create_directories(root / "t");
    std::string deep;
    // Each round opens one object and one list that are not closed, so the text is 40000 levels
    // deep. The depth limit has to stop the parser before it reaches the missing end.
    for (int i = 0; i < 20000; ++i) deep += R"({"name":"N","children":[)";
    // The third field is a part of the reason that must appear in the message. 1e400 is valid JSON
    // but lies beyond the largest double, about 1.8e308.
    struct Case {
        const char* name;
        std::string text;
        const char* why;
    } cases[] = {
        {"Huge", R"({"name": "X", "position": [1e400, 0, 0]})", "out of range"},
        {"Deep", deep, "nested deeper than"},
        {"Cut", R"({"name": "X", "children": [)", ": not JSON: "},
    };
    AssetDatabase files(root);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The stream is a temporary, destroyed at the end of this statement, so the file is
        // flushed and closed before it is loaded.
        std::ofstream(root / "t" / (std::string(c.name) + ".json")) << c.text;
        try {
            files.LoadTemplate(std::string("t/") + c.name);
            // A non-fatal failure, so the other cases still run and the directory is still removed
            // at the end.
            ADD_FAILURE() << "loaded";
        } catch (const LoadError& e) {
            // Both parts are searched for anywhere in the message, which leaves its exact wording
            // open.
            EXPECT_NE(std::string(e.what()).find(std::string("t/") + c.name + ".json"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.why), std::string::npos) << e.what();
        }
    }
    std::filesystem::remove_all(root);
}
