// The shipped locales against everything the shipped data shows: every
// localization key used anywhere under assets/ has a text in every locale,
// the locales hold the same keys, and each translation has the placeholders
// of the English text.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Application.h"
#include "engine/serial/AssetDatabase.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/serial/LoadError.h"
#include "engine/serial/TypeRegistry.h"
#include "game/GameTypes.h"
#include "game/meta/PickupsSkinDef.h"
#include "game/meta/PlayerSkinDef.h"
#include "toolkit/localization/CompositeFormat.h"
#include "toolkit/localization/LocaleDef.h"
#include "toolkit/localization/LocalesList.h"
#include "toolkit/localization/LocalizationManager.h"
#include "toolkit/localization/LocalizedText.h"
#include "toolkit/ui/UIIncrementableCounter.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// Written as LoadAndCollect forms its paths, relative to the asset root and without extension,
// because CollectAsset compares the two as strings.
constexpr const char* kLocalesList = "locales/LocalesList";

// Text fields that hold a localization key by their name: "locKey" (the
// richness labels) or "...LocKey" (a shop tab's tabTitleLocKey, ...), in any
// component or data asset, at any depth of records and lists.
class LocKeyFields final : public engine::FieldVisitor {
public:
    // `found` gets the field's path ("textByRich[1].value.locKey") and the key.
    explicit LocKeyFields(std::function<void(const std::string& field, const std::string& key)> found)
        : found_(std::move(found)) {}

    // For a list element the path already ends in its index, so nothing is added: the second entry
    // of a list "rowLocKey" is reported as "rowLocKey[1]". An empty string counts as no key set
    // and is skipped.
    void Value(const char* name, std::string& v) override {
        // List elements come without a name of their own: the list's counts.
        const std::string field = name ? name : listNames_.empty() ? "" : listNames_.back();
        // "LocKey" has six letters, so the size test asks for at least one letter in front of it.
        // The short form with a small l is matched by the comparison before it.
        const bool named = field == "locKey" || (field.size() > 6 && field.ends_with("LocKey"));
        if (named && !v.empty()) found_(path_ + (name ? Dot(name) : ""), v);
    }
    // Values of the types below are passed over. That includes raw JSON fields and events, so a
    // key stored inside one of those is not collected.
    void Value(const char*, bool&) override {}
    void Value(const char*, int&) override {}
    void Value(const char*, std::int64_t&) override {}
    void Value(const char*, float&) override {}
    void Value(const char*, double&) override {}
    void Value(const char*, glm::vec2&) override {}
    void Value(const char*, glm::vec3&) override {}
    void Value(const char*, glm::vec4&) override {}
    void Value(const char*, glm::quat&) override {}
    void Value(const char*, nlohmann::json&) override {}
    void Value(const char*, engine::AnimationCurve&) override {}
    void Enum(const char*, int&, engine::EnumInfo) override {}
    void Reference(const char*, const engine::RefSlot&) override {}
    void AssetReference(const char*, const engine::AssetSlot&) override {}  // every asset is walked on its own
    void EventField(const char*, engine::Event&) override {}
    // Puts each element's index into path_ while it is visited and restores the path afterwards.
    // base is built once before the loop because path_ is overwritten in each round.
    void List(const char* name, engine::ListSlot& list) override {
        const std::string outer = path_;
        const std::string base = outer + (name ? Dot(name) : "");
        // A list directly inside another list has no name either and takes over the outer one, so
        // strings at any depth of nesting are still judged by the field's name. The push must be
        // matched by the pop after the loop.
        listNames_.push_back(name ? name : listNames_.empty() ? "" : listNames_.back());
        for (std::size_t i = 0; i < list.Size(); ++i) {
            path_ = base + "[" + std::to_string(i) + "]";
            list.VisitElement(i, *this);
        }
        listNames_.pop_back();
        path_ = outer;
    }
    // A record that is a list element has no name and adds nothing to the path. For
    // "textByRich[1].value.locKey" the list sets "textByRich[1]", the record named value adds
    // ".value", and the string field adds ".locKey".
    void Record(const char* name, engine::RecordSlot& record) override {
        const std::string outer = path_;
        if (name) path_ += Dot(name);
        record.VisitFields(*this);
        path_ = outer;
    }

private:
    std::string Dot(const char* name) const { return path_.empty() ? name : "." + std::string(name); }

    std::function<void(const std::string&, const std::string&)> found_;
    std::string path_;
    std::vector<std::string> listNames_;
};

std::string Lower(std::string s) {
    // The character is taken as unsigned because std::tolower is undefined for negative values,
    // which bytes outside ASCII can have where char is signed.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Climbs from the node to the root and puts each parent's name in front, so the result reads from
// the root down.
std::string NodePath(const engine::SceneObject& node) {
    std::string path = node.Name();
    for (const engine::SceneObject* p = node.ParentObject(); p; p = p->ParentObject()) path = p->Name() + "/" + path;
    return path;
}

// The distinct placeholder indices of a text; nullopt when it is malformed.
std::optional<std::set<int>> PlaceholderSet(const std::string& text) {
    auto indices = toolkit::CompositeFormat::Placeholders(text);
    if (!indices) return std::nullopt;
    // The set drops order and repeats. A translation may therefore move {1} in front of {0} or use
    // one of them twice and still match.
    return std::set<int>(indices->begin(), indices->end());
}

// Loads every file under assets/ once for the whole suite and gathers the keys.
class LocaleCoverageTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The types have to be registered before the first load, since the database needs them to
        // build assets and components from JSON.
        game::RegisterAllTypes(engine::TypeRegistry::Instance());
        data = std::make_unique<Data>();
        data->db.SetRoot(FD_SOURCE_DIR "/assets");
        const fs::path root = data->db.Root();
        std::vector<fs::path> files;
        for (const auto& entry : fs::recursive_directory_iterator(root))
            if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
        std::sort(files.begin(), files.end());  // the same report every time
        for (const fs::path& file : files) data->LoadAndCollect(file, root);
    }
    // Releases the database and the assets after the last test of the suite instead of leaving
    // them to the end of the program.
    static void TearDownTestSuite() { data.reset(); }

    // What the suite shares. SetUpTestSuite fills it once, and the tests only read it, so they can
    // run in any order.
    struct Data {
        engine::AssetDatabase db;
        std::shared_ptr<toolkit::LocalesList> locales;
        std::map<std::string, std::string> usedBy;  // key -> the first place that shows it
        std::set<std::string> counterFormats;       // keys formatted with the value as {0}
        std::vector<std::string> loadErrors;

        // emplace leaves an existing entry alone, so a key used in several places is reported with
        // the first one in sorted file order.
        void Use(const std::string& key, const std::string& where) { usedBy.emplace(key, where); }

        void LoadAndCollect(const fs::path& file, const fs::path& root) {
            // For example, locales/LocalesList.json under the root becomes "locales/LocalesList".
            // generic_string gives forward slashes on each platform, which the comparison with
            // kLocalesList relies on.
            std::string path = fs::relative(file, root).replace_extension().generic_string();
            try {
                std::ifstream in(file);
                const json head = json::parse(in);
                // The file is parsed here only to tell its kind: a top-level "type" marks a data
                // asset, anything else is loaded as an object template. The database then loads it
                // by its path.
                if (head.is_object() && head.contains("type")) {
                    CollectAsset(path, db.LoadAsset(path));
                } else {
                    CollectTemplate(path, *db.LoadTemplate(path));
                }
            } catch (const std::exception& e) {
                // A file that fails is noted and the walk goes on, so one run lists all broken
                // files. The first test turns the notes into failures.
                loadErrors.push_back(path + ": " + e.what());
            }
        }

        void CollectAsset(const std::string& path, const std::shared_ptr<engine::Asset>& asset) {
            // If the file holds another type the cast gives null, and the tests stop at their
            // check of locales.
            if (path == kLocalesList) locales = std::dynamic_pointer_cast<toolkit::LocalesList>(asset);
            // Skin keys are not written in the data but formed from the id: an id "Default" needs
            // the text "skin_default". The field walk cannot find them, so they are added here,
            // with "vehicle_" as the prefix for pickup skins.
            if (auto skin = std::dynamic_pointer_cast<game::PlayerSkinDef>(asset))
                Use("skin_" + Lower(skin->Id()), path + ".json (player skin)");
            if (auto skin = std::dynamic_pointer_cast<game::PickupsSkinDef>(asset))
                Use("vehicle_" + Lower(skin->Id()), path + ".json (pickup skin)");
            if (dynamic_cast<toolkit::LocaleDef*>(asset.get())) return;  // its entries are texts, not uses
            LocKeyFields fields([&](const std::string& field, const std::string& key) {
                Use(key, path + ".json: " + field);
            });
            asset->Visit(fields);
        }

        void CollectTemplate(const std::string& path, engine::SceneObject& root) {
            root.WalkDown(engine::Search{true, true}, [&](const engine::SceneObject& node) {
                for (const auto& component : node.Components()) {
                    const std::string where =
                        path + ".json: " + NodePath(node) + ":" + engine::TypeRegistry::Instance().NameOf(*component);
                    // This field is called just "key", which LocKeyFields does not match, so
                    // labels need a case of their own. The same holds for strFormat below.
                    if (auto* label = dynamic_cast<toolkit::LocalizedText*>(component.get())) {
                        if (!label->key.empty()) Use(label->key, where + ".key");
                    }
                    if (auto* counter = dynamic_cast<toolkit::UIIncrementableCounter*>(component.get())) {
                        // strFormat is a key only when localized is set; otherwise it is left out
                        // of the check.
                        if (counter->localized && !counter->strFormat.empty()) {
                            Use(counter->strFormat, where + ".strFormat");
                            // Remembered apart from usedBy because the placeholder test allows
                            // these texts no index but 0.
                            counterFormats.insert(counter->strFormat);
                        }
                    }
                    LocKeyFields fields([&](const std::string& field, const std::string& key) {
                        Use(key, where + "." + field);
                    });
                    component->Visit(fields);
                }
                return true;
            });
        }
    };
    // Null outside the suite's run. Inside it the object exists even if files failed to load, but
    // locales may still be null, so each test checks that before using it.
    static inline std::unique_ptr<Data> data;

    static std::string Name(const toolkit::LocaleDef& locale) { return locale.languageCode + " (" + locale.Path() + ".json)"; }
};

// The order is checked because the placeholder test takes the first locale as its English
// reference. A new locale also means changing the expected size here.
TEST_F(LocaleCoverageTest, EveryAssetLoadsAndTheLocalesComeEnglishFirst) {
    for (const std::string& error : data->loadErrors) ADD_FAILURE() << error;
    ASSERT_TRUE(data->locales) << kLocalesList << " is missing or not a LocalesList";
    const auto& locales = data->locales->locales;
    ASSERT_EQ(locales.size(), 2u);
    EXPECT_EQ(locales[0]->language, engine::Language::English);
    EXPECT_EQ(locales[0]->languageCode, "en");
    EXPECT_EQ(locales[1]->language, engine::Language::French);
    EXPECT_EQ(locales[1]->languageCode, "fr");

    // The walk must see the data's keys, or the check below would pass on nothing.
    for (const char* key : {"rich_broke", "rich_millionaire", "skin_default", "vehicle_cash"})
        EXPECT_TRUE(data->usedBy.count(key)) << key << " was not found in the data";
}

// Uses ADD_FAILURE so that the loop goes on and one run names each missing text, together with the
// place that needs it.
TEST_F(LocaleCoverageTest, EveryKeyTheDataUsesHasATextInEveryLocale) {
    ASSERT_TRUE(data->locales);
    for (const auto& [key, where] : data->usedBy)
        for (const auto& locale : data->locales->locales)
            if (!locale->Find(key)) ADD_FAILURE() << "locale " << Name(*locale) << " lacks key \"" << key << "\", used by " << where;
}

TEST_F(LocaleCoverageTest, LocalesHoldTheSameKeysWithTheSamePlaceholders) {
    ASSERT_TRUE(data->locales);
    const toolkit::LocaleDef& english = *data->locales->locales.front();
    for (const auto& [key, text] : english.keys) {
        const auto expected = PlaceholderSet(text);
        if (!expected) {
            ADD_FAILURE() << "locale " << Name(english) << ": the text of \"" << key << "\" has a stray brace: " << text;
            continue;
        }
        // A counter's text may have no placeholder or use {0}, even several times. A text with {0}
        // and {1} gives the set {0, 1} and fails.
        if (data->counterFormats.count(key) && !expected->empty() && *expected != std::set<int>{0})
            ADD_FAILURE() << "\"" << key << "\" formats a counter, which gives only {0}: " << text;
        for (const auto& locale : data->locales->locales) {
            const std::string* translated = locale->Find(key);
            if (!translated || locale.get() == &english) continue;  // missing keys are reported below
            const auto found = PlaceholderSet(*translated);
            // Both sides are optionals. expected has a value at this point, so a translation with
            // a stray brace, which gives nullopt, also counts as different and is reported.
            if (found != expected)
                ADD_FAILURE() << "locale " << Name(*locale) << ": \"" << key << "\" is \"" << *translated
                              << "\", whose placeholders differ from English \"" << text << "\"";
        }
    }
    // Compares in both directions, since a key left over in a translation would not show when only
    // the English keys are looked up.
    for (const auto& locale : data->locales->locales) {
        for (const auto& [key, text] : english.keys)
            if (!locale->Find(key)) ADD_FAILURE() << "locale " << Name(*locale) << " lacks key \"" << key << "\" that English has";
        for (const auto& [key, text] : locale->keys)
            if (!english.Find(key)) ADD_FAILURE() << "locale " << Name(*locale) << " has key \"" << key << "\" that English lacks";
    }
}

// Japanese is not among the shipped locales, so that case shows the fallback to the English text.
TEST_F(LocaleCoverageTest, TheShippedListServesTheSystemLanguage) {
    ASSERT_TRUE(data->locales);
    struct Case {
        engine::Language system;
        const char* play;
    };
    for (const Case& c : {Case{engine::Language::French, "JOUER"}, Case{engine::Language::English, "PLAY"},
                          Case{engine::Language::Japanese, "PLAY"}}) {
        // The language is set before the manager becomes active, and each case has its own scene,
        // so no manager from the case before is left to answer.
        engine::Application::SetSystemLanguageForTests(c.system);
        engine::Scene scene;
        engine::SceneObject* o = scene.CreateObject("Localization");
        // The object stays inactive until localesList is set, so the component does not come alive
        // without its list.
        o->SetActive(false);
        auto* manager = o->AddComponent<toolkit::LocalizationManager>();
        manager->localesList = data->locales;
        o->SetActive(true);
        EXPECT_EQ(manager->Localize("play"), c.play) << engine::LanguageName(c.system);
    }
    // The system language is set for the whole process. Without the reset the last case would
    // carry over into later tests.
    engine::Application::Reset();
}

}  // namespace
