/*
 * Checks what an asset database does when the files behind loaded assets and templates change.
 * Each test writes JSON into a temporary folder, loads it, keeps pointers or Refs to the result,
 * rewrites a file and calls Reload with its path. Data assets are updated in place, so shared
 * pointers stay valid, while templates are rebuilt as new trees and Refs are led to the matching
 * nodes. A file that fails to load leaves the previous version in use, with the error in its
 * ReloadResult, and templates that copy an edited one are rebuilt after it.
 */
#include <gtest/gtest.h>

#include "AssetReloadTestSupport.h"
#include "CoreTestSupport.h"
#include "engine/serial/Asset.h"
#include "engine/serial/AssetDatabase.h"

using namespace engine;
using namespace coretest;
using reloadtest::TempAssets;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// A data asset mixing plain values, references into a template and a shared pointer to another
// asset, so one reload exercises them together.
class ReloadDef : public Asset {
public:
    float speed = 1.0f;
    // The non-empty default tells a missing key, which gives {7}, from a list that was merely
    // emptied.
    std::vector<int> counts{7};
    Ref<SceneObject> prefab;
    Ref<Recorder> face;
    std::shared_ptr<ReloadDef> next;
    void Visit(FieldVisitor& v) override {
        Field(v, "speed", speed);
        Field(v, "counts", counts);
        Field(v, "prefab", prefab);
        Field(v, "face", face);
        Field(v, "next", next);
    }
};

// Names starting with # refer to nodes in the same tree: link leads to the Face node, and onPoke
// calls Poke on Face's Recorder. Reloading or copying the card must point both at the matching
// Face.
const json kCard = json::parse(R"({
  "name": "Card",
  "components": [{"type": "Recorder", "tag": "root", "value": 1, "link": "#Face",
                  "onPoke": [{"target": "#Face:Recorder", "method": "Poke"}]}],
  "children": [{"name": "Face", "components": [{"type": "Recorder", "tag": "face"}]},
               {"name": "Back"}]
})");

class AssetReload : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        Journal().clear();
        RegisterTestTypes();
        TypeRegistry::Instance().RegisterAsset<ReloadDef>("ReloadDef");
        db.SetRoot(files.Root());
    }
    // Reloads `path`; every result must be ok.
    std::vector<ReloadResult> ReloadOk(const std::string& path) {
        std::vector<ReloadResult> results = db.Reload(path);
        for (const ReloadResult& r : results) EXPECT_TRUE(r.ok) << r.path << ": " << r.error;
        return results;
    }
    // Looks the template up on each call, so after a reload it gives nodes of the new tree. An
    // empty path means the root; any other path must exist, as the result of Find is dereferenced.
    SceneObject& Node(const std::string& templatePath, const std::string& nodePath) {
        SceneObject* root = db.LoadTemplate(templatePath);
        return nodePath.empty() ? *root : root->GetTransform().Find(nodePath)->Owner();
    }

    TempAssets files;
    AssetDatabase db;
    Scene scene;
};

TEST_F(AssetReload, ADataAssetEditReachesEveryoneHoldingIt) {
    files.Write("t/Card", kCard);
    files.Write("defs/Tuning", json{{"type", "ReloadDef"}, {"speed", 2}, {"counts", {1, 2, 3}}, {"prefab", "@t/Card"}});
    files.Write("defs/Holder", json{{"type", "ReloadDef"}, {"next", "@defs/Tuning"}});
    std::shared_ptr<ReloadDef> tuning = db.Load<ReloadDef>("defs/Tuning");
    std::shared_ptr<ReloadDef> holder = db.Load<ReloadDef>("defs/Holder");

    // A key left out goes back to the type's own value, as at a first load.
    files.Write("defs/Tuning", json{{"type", "ReloadDef"}, {"speed", 5}, {"counts", {9}}});
    std::vector<ReloadResult> results = ReloadOk("defs/Tuning");
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].path, "defs/Tuning");

    // The pointer is the same as before, so Holder sees the new values although only one result
    // came back and Holder itself was not reloaded.
    EXPECT_EQ(db.Load<ReloadDef>("defs/Tuning"), tuning);
    EXPECT_EQ(holder->next, tuning);
    EXPECT_FLOAT_EQ(tuning->speed, 5.0f);
    EXPECT_EQ(tuning->counts, std::vector<int>{9});
    EXPECT_FALSE(tuning->prefab);
}

TEST_F(AssetReload, ATemplateEditLeadsEveryReferenceToTheNewTree) {
    files.Write("t/Card", kCard);
    files.Write("defs/Tuning", json{{"type", "ReloadDef"}, {"prefab", "@t/Card"}});
    std::shared_ptr<ReloadDef> tuning = db.Load<ReloadDef>("defs/Tuning");
    // These Refs point into the template itself, not into a copy. After the reload each is
    // expected to find the node at the same path in the new tree.
    Ref<Recorder> rootRecorder = Node("t/Card", "").GetComponent<Recorder>();
    Ref<Transform> faceNode = &Node("t/Card", "Face").GetTransform();
    Ref<Recorder> faceRecorder = Node("t/Card", "Face").GetComponent<Recorder>();
    Ref<SceneObject> back = &Node("t/Card", "Back");
    SceneObject* before = scene.Instantiate(*db.LoadTemplate("t/Card"));

    json edited = kCard;
    // The edit changes a value on the root, changes the tag on Face and replaces Back by Front, so
    // one Ref loses its target.
    edited["components"][0]["value"] = 2;
    edited["children"][0]["components"][0]["tag"] = "face2";
    edited["children"][1] = {{"name", "Front"}};
    files.Write("t/Card", edited);
    ReloadOk("t/Card");

    SceneObject* root = db.LoadTemplate("t/Card");
    EXPECT_EQ(tuning->prefab.Get(), root);
    EXPECT_EQ(rootRecorder.Get(), root->GetComponent<Recorder>());
    EXPECT_EQ(rootRecorder->value, 2);
    EXPECT_EQ(faceRecorder->tag, "face2");
    EXPECT_EQ(faceNode.Get(), root->GetTransform().Find("Face"));
    // Links inside the new tree lead to the new tree's own nodes.
    EXPECT_EQ(rootRecorder->link.Get(), faceNode.Get());
    EXPECT_FALSE(back) << "a node the new version lacks reads null";

    // New copies are of the new version; the copy made before is left alone.
    SceneObject* after = scene.Instantiate(*root);
    EXPECT_EQ(after->GetComponent<Recorder>()->value, 2);
    EXPECT_EQ(after->GetComponent<Recorder>()->link.Get(), after->GetTransform().Find("Face"));
    EXPECT_EQ(before->GetComponent<Recorder>()->value, 1);
    EXPECT_NE(before->GetTransform().Find("Back"), nullptr);
    Journal().clear();
    // Each copy's event must reach its own Face: the new copy answers with the tag face2, the
    // older one with face.
    after->GetComponent<Recorder>()->onPoke.Invoke();
    before->GetComponent<Recorder>()->onPoke.Invoke();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"face2.poke", "face.poke"}));
}

TEST_F(AssetReload, ABrokenEditKeepsTheLastGoodAndNamesFileAndField) {
    files.Write("t/Card", kCard);
    // The face field takes the Recorder on the card's root. This is what makes a card without one
    // an error, even though that card would be valid by itself.
    const json goodTuning = {{"type", "ReloadDef"}, {"speed", 2}, {"prefab", "@t/Card"}, {"face", "@t/Card"}};
    files.Write("defs/Tuning", goodTuning);
    std::shared_ptr<ReloadDef> tuning = db.Load<ReloadDef>("defs/Tuning");
    SceneObject* card = db.LoadTemplate("t/Card");
    Ref<Recorder> rootRecorder = card->GetComponent<Recorder>();

    struct Case {
        const char* path;
        std::string text;  // "" : the file is deleted
        const char* error;
    } cases[] = {
        {"t/Card", R"({"name": "Card", "components": [)", "t/Card.json: not JSON"},
        {"t/Card", R"({"name": "Card", "components": [{"type": "Recorder", "value": "ten"}]})",
         "t/Card.json: components[0](Recorder).value: expected a whole number"},
        {"t/Card", R"({"name": "Card", "components": [{"type": "Recorder", "link": "@t/Nope"}]})",
         "t/Card.json: components[0](Recorder).link: cannot load template"},
        {"t/Card", R"({"name": "Card", "children": [{"instance": "@t/Card"}]})", "t/Card.json: children[0].instance"},
        // defs/Tuning names the card's Recorder.
        {"t/Card", R"({"name": "Card"})", "t/Card.json: components: the new version has no Recorder on its root"},
        {"defs/Tuning", R"({"type": "ReloadDef", "speed": 3, "counts": [1, "x"]})",
         "defs/Tuning.json: counts[1]: expected a whole number"},
        {"defs/Tuning", R"({"type": "ReloadDef", "prefab": "@t/Nope"})",
         "defs/Tuning.json: prefab: cannot load template"},
        {"defs/Tuning", R"({"type": "Nothing"})", "defs/Tuning.json: type"},
        {"defs/Tuning", "", "defs/Tuning.json: the file is gone"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        if (c.text.empty())
            fs::remove(files.FileOf(c.path));
        else
            files.Write(c.path, c.text);
        std::vector<ReloadResult> results = db.Reload(c.path);
        ASSERT_EQ(results.size(), 1u);
        EXPECT_FALSE(results[0].ok);
        EXPECT_NE(results[0].error.find(c.error), std::string::npos) << results[0].error;

        // The same checks hold after each case, whichever file was broken. The counts case fails
        // on its second item, when speed 3 and the first item may already have been read, so
        // nothing from a read that failed partway may show on the live object.
        EXPECT_EQ(db.LoadTemplate("t/Card"), card);
        EXPECT_EQ(rootRecorder->value, 1);
        EXPECT_EQ(db.Load<ReloadDef>("defs/Tuning"), tuning);
        EXPECT_FLOAT_EQ(tuning->speed, 2.0f);
        EXPECT_EQ(tuning->counts, std::vector<int>{7});
        EXPECT_EQ(tuning->prefab.Get(), card);
        EXPECT_EQ(tuning->face.Get(), rootRecorder.Get());
        // Puts both good files back for the next case. No reload is needed, because the database
        // still holds the versions made from them.
        files.Write("t/Card", kCard);
        files.Write("defs/Tuning", goodTuning);
    }
    // Mended, it reloads.
    files.Write("defs/Tuning", R"({"type": "ReloadDef", "speed": 4, "prefab": "@t/Card", "face": "@t/Card"})");
    ReloadOk("defs/Tuning");
    EXPECT_FLOAT_EQ(tuning->speed, 4.0f);
}

TEST_F(AssetReload, TemplatesThatCopyTheEditedOneAreRebuiltAfterIt) {
    files.Write("t/Card", kCard);
    // Deck copies Card, and Box copies Deck, so Box depends on the card at one remove. Dim copies
    // the card as well and switches off its Back node, while Other has no tie to it.
    files.Write("t/Deck", R"({"name": "Deck", "children": [{"instance": "@t/Card", "name": "C1"}]})");
    files.Write("t/Box", R"({"instance": "@t/Deck", "name": "Box", "set": {"C1:Recorder": {"tag": "boxed"}}})");
    files.Write("t/Dim", R"({"instance": "@t/Card", "name": "Dim", "edit": {"Back": {"active": false}}})");
    files.Write("t/Other", R"({"name": "Other", "components": [{"type": "Recorder"}]})");
    Ref<Recorder> deckCard = Node("t/Deck", "C1").GetComponent<Recorder>();
    Ref<Recorder> boxCard = Node("t/Box", "C1").GetComponent<Recorder>();
    SceneObject* dim = db.LoadTemplate("t/Dim");
    SceneObject* other = db.LoadTemplate("t/Other");
    // Only the template copied directly is listed: Deck, not the Card inside it.
    EXPECT_EQ(db.InstancesOf("t/Box"), std::set<std::string>{"t/Deck"});

    // The new card has no Back: the copy that edits it cannot be rebuilt.
    json edited = kCard;
    edited["components"][0]["value"] = 7;
    edited["children"][1] = {{"name", "Extra"}};
    files.Write("t/Card", edited);
    std::vector<ReloadResult> results = db.Reload("t/Card");

    std::vector<std::string> order;
    for (const ReloadResult& r : results) order.push_back(r.path);
    EXPECT_EQ(order.front(), "t/Card");
    // The four are Card, Deck, Box and Dim; Other is absent. Box must follow Deck or it would be
    // built from the old Deck, while Dim's place after Card is left open.
    ASSERT_EQ(order.size(), 4u);
    EXPECT_LT(std::find(order.begin(), order.end(), "t/Deck"), std::find(order.begin(), order.end(), "t/Box"));
    for (const ReloadResult& r : results) {
        if (r.path == "t/Dim") {
            EXPECT_FALSE(r.ok);
            EXPECT_NE(r.error.find("t/Dim.json: edit.Back: no node 'Back'"), std::string::npos) << r.error;
        } else {
            EXPECT_TRUE(r.ok) << r.error;
        }
    }
    // The new value has passed through Deck into Box, while Box's own tag still overrides the
    // card's.
    EXPECT_EQ(deckCard->value, 7);
    EXPECT_EQ(boxCard->value, 7);
    EXPECT_EQ(boxCard->tag, "boxed");
    EXPECT_NE(Node("t/Box", "").GetTransform().Find("C1/Extra"), nullptr);
    EXPECT_EQ(db.LoadTemplate("t/Dim"), dim) << "a copy that no longer builds keeps its last good version";
    EXPECT_EQ(db.LoadTemplate("t/Other"), other) << "a template that does not copy the card is left alone";
}

TEST_F(AssetReload, TheGameSceneIsOnlyChecked) {
    files.Write("t/Card", kCard);
    files.Write("scenes/Main", R"({"name": "Main", "children": [{"instance": "@t/Card", "name": "Card"}]})");
    // LoadScene puts a live tree into the scene; LoadTemplate gives the stored tree for the same
    // path. The reload below may change neither.
    SceneObject* live = db.LoadScene("scenes/Main", scene);
    SceneObject* stored = db.LoadTemplate("scenes/Main");

    files.Write("scenes/Main", R"({"name": "Main", "children": [{"name": "Empty"}]})");
    std::vector<ReloadResult> results = ReloadOk("scenes/Main");
    EXPECT_NE(results[0].note.find("next start"), std::string::npos) << results[0].note;
    EXPECT_EQ(db.LoadTemplate("scenes/Main"), stored);
    EXPECT_NE(live->GetTransform().Find("Card"), nullptr);

    // The check still resolves the templates the file names, so a bad one is reported with its
    // field.
    files.Write("scenes/Main", R"({"name": "Main", "children": [{"instance": "@t/Nope"}]})");
    results = db.Reload("scenes/Main");
    EXPECT_FALSE(results[0].ok);
    EXPECT_NE(results[0].error.find("scenes/Main.json: children[0].instance"), std::string::npos) << results[0].error;
}

TEST_F(AssetReload, AFileNotInUseIsReadWhenFirstNeeded) {
    files.Write("t/Card", R"({"name": "Card", "components": [{"type": "Recorder", "link": "@t/Later"}]})");
    // The card fails because t/Later does not exist yet. The failure must not stick: once that
    // file is there, the same path has to load normally.
    EXPECT_THROW(db.LoadTemplate("t/Card"), LoadError);
    // The missing file arrives; so does the designer's next save of the card.
    files.Write("t/Later", R"({"name": "Later"})");
    std::vector<ReloadResult> results = ReloadOk("t/Later");
    EXPECT_NE(results[0].note.find("not in use"), std::string::npos);
    ReloadOk("t/Card");
    SceneObject* card = db.LoadTemplate("t/Card");
    EXPECT_EQ(card->GetComponent<Recorder>()->link.Get(), &db.LoadTemplate("t/Later")->GetTransform());
}

}  // namespace
