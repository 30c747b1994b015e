// The inspector's field editing on ImGui without a window: values typed into
// the editor reach real components copied from the shipped templates.
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/serial/AssetDatabase.h"
#include "engine/serial/TypeRegistry.h"
#include "game/GameTypes.h"
#include "engine/audio/AudioClip.h"
#include "engine/ui/UiText.h"
#include "game/player/Player.h"
#include "game/player/RichManagePlayer.h"
#include "game/track/PickUpItem.h"
#include "inspector/FieldEditor.h"
#include "inspector/FieldText.h"

namespace {

// ImGui with no backend: a display size, a built font atlas, frames by hand.
class FieldEditorTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        game::RegisterAllTypes(engine::TypeRegistry::Instance());
        engine::AssetDatabase::Default().SetRoot(FD_SOURCE_DIR "/assets");
    }
    void SetUp() override {
        engine::Time::Reset();
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(800, 600);
        io.DeltaTime = 1.0f / 60.0f;
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    }
    void TearDown() override { ImGui::DestroyContext(); }

    // One ImGui frame with `draw` inside a window.
    void Frame(const std::function<void()>& draw) {
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(800, 600));
        ImGui::Begin("fields");
        draw();
        ImGui::End();
        ImGui::Render();
    }

    // Gives the field the keyboard, types `text` over its value and lets the
    // editor draw it again until the value lands.
    void Type(engine::Component& component, const std::string& field, const std::string& text) {
        inspector::FieldEditor editor;
        editor.FocusField(field);
        Frame([&] { component.Visit(editor); });
        ASSERT_TRUE(editor.FocusTaken()) << field;
        for (int i = 0; i < 3; ++i) Frame([&] {
                inspector::FieldEditor again;
                component.Visit(again);
            });
        ImGui::GetIO().AddInputCharactersUTF8(text.c_str());
        for (int i = 0; i < 3; ++i) Frame([&] {
                inspector::FieldEditor again;
                component.Visit(again);
                if (again.Changed()) lastChanged = again.LastChanged();
                if (!again.AssetProblems().empty()) problems = again.AssetProblems();
            });
    }

    engine::Scene scene;
    std::string lastChanged;
    std::vector<std::string> problems;
};

engine::SceneObject* Copy(engine::Scene& scene, const std::string& templatePath) {
    return scene.Instantiate(*engine::AssetDatabase::Default().LoadTemplate(templatePath));
}

// What the game reads back after typing into each kind of field.
TEST_F(FieldEditorTest, TypedValuesReachShippedComponents) {
    struct Case {
        const char* templatePath;
        const char* node;  // below the copy's root; "" for the root
        const char* field;
        const char* typed;
        std::function<engine::Component*(engine::SceneObject&)> component;
        std::function<void(engine::Component&)> expect;
    } cases[] = {
        {"pickups/Cash5", "", "valueChange", "12",
         [](engine::SceneObject& o) { return o.GetComponent<game::PickUpItem>(); },
         [](engine::Component& c) { EXPECT_EQ(static_cast<game::PickUpItem&>(c).Value(), 12); }},
        {"ui/widgets/ButtonBlue", "Label", "fontSize", "48",
         [](engine::SceneObject& o) { return o.GetComponent<engine::UiText>(); },
         [](engine::Component& c) { EXPECT_EQ(static_cast<engine::UiText&>(c).fontSize, 48); }},
        {"ui/widgets/ButtonBlue", "Label", "outlineWidth", "2.5",
         [](engine::SceneObject& o) { return o.GetComponent<engine::UiText>(); },
         [](engine::Component& c) { EXPECT_FLOAT_EQ(static_cast<engine::UiText&>(c).outlineWidth, 2.5f); }},
        {"ui/widgets/ButtonBlue", "Label", "text", "Go!",
         [](engine::SceneObject& o) { return o.GetComponent<engine::UiText>(); },
         [](engine::Component& c) { EXPECT_EQ(static_cast<engine::UiText&>(c).text, "Go!"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.templatePath) + " " + c.field);
        engine::SceneObject* copy = Copy(scene, c.templatePath);
        engine::SceneObject* node = *c.node ? &copy->GetTransform().Find(c.node)->Owner() : copy;
        engine::Component* component = c.component(*node);
        ASSERT_NE(component, nullptr);
        lastChanged.clear();
        Type(*component, c.field, c.typed);
        c.expect(*component);
        EXPECT_EQ(lastChanged, c.field);
    }
}

// A data asset opened below a component is edited in place, and its own
// check runs again: a value it refuses is reported with the asset and field.
TEST_F(FieldEditorTest, AnAssetFieldIsWrittenAndCheckedAgain) {
    engine::SceneObject* character = Copy(scene, "characters/Default");
    auto* rich = character->GetComponent<game::RichManagePlayer>();
    ASSERT_NE(rich, nullptr);
    auto clip = engine::AssetDatabase::Default().Load<engine::AudioClip>("audio/LevelUp");
    const float shipped = clip->gain;
    Type(*rich, "GoodCloth.clip.gain", "9");
    EXPECT_FLOAT_EQ(clip->gain, 9.0f);
    EXPECT_EQ(lastChanged, "GoodCloth.clip.gain");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].rfind("audio/LevelUp: gain:", 0), 0u) << problems[0];
    // The asset is shared: put it back for the other tests.
    clip->gain = shipped;
    engine::AssetProblems none;
    clip->AfterLoad(none);
    EXPECT_TRUE(none.items.empty());
}

TEST_F(FieldEditorTest, EnumsAndReferencesShowTheirNames) {
    engine::SceneObject* pickupCopy = Copy(scene, "pickups/Cash5");
    engine::SceneObject* character = Copy(scene, "characters/Default");
    std::string pickup, player;
    // Everything the editor writes on screen, through ImGui's text log.
    auto capture = [&](engine::Component& c, std::string& out) {
        Frame([&] {
            ImGui::LogToBuffer();
            inspector::FieldEditor editor;
            c.Visit(editor);
            out = GImGui->LogBuffer.c_str();  // LogFinish empties it
            ImGui::LogFinish();
        });
    };
    Frame([] {});  // a new window draws nothing in its first frame
    capture(*pickupCopy->GetComponent<game::PickUpItem>(), pickup);
    capture(*character->GetComponent<game::Player>(), player);
    EXPECT_NE(pickup.find("Rich"), std::string::npos) << pickup;                       // typeItem, by name
    EXPECT_NE(pickup.find(pickupCopy->Name() + "/Visual"), std::string::npos) << pickup;  // visual, by path
    EXPECT_NE(pickup.find("rdmVisual (1)"), std::string::npos) << pickup;              // a list and its size
    // A component on the copy's own root: its path and type.
    EXPECT_NE(player.find(character->Name() + ":MovePlayer"), std::string::npos) << player;
}

TEST(FieldTextTest, NamesValuesAsDesignersWriteThem) {
    const char* names[] = {"Poor", "Rich"};
    engine::EnumInfo info{names, 2};
    EXPECT_EQ(inspector::FieldText::EnumName(1, info), "Rich");
    EXPECT_EQ(inspector::FieldText::EnumName(7, info), "7 (not a known value)");
    EXPECT_EQ(inspector::FieldText::ObjectPath(nullptr), "(none)");
    EXPECT_EQ(inspector::FieldText::AssetPath(nullptr), "(none)");

    struct Colour {
        const char* name;
        const char* holder;
        bool colour;
    } colours[] = {
        {"outlineColor", "", true}, {"disabledTint", "", true}, {"value", "colors", true},
        {"fogColour", "", true},    {"position", "", false},    {"value", "keys", false},
    };
    for (const Colour& c : colours)
        EXPECT_EQ(inspector::FieldText::IsColour(c.name, c.holder), c.colour) << c.name << " in " << c.holder;
}

TEST(FieldTextTest, TemplateObjectsAreToldApartFromTheRunningScene) {
    game::RegisterAllTypes(engine::TypeRegistry::Instance());
    engine::AssetDatabase::Default().SetRoot(FD_SOURCE_DIR "/assets");
    engine::SceneObject* stored = engine::AssetDatabase::Default().LoadTemplate("pickups/Cash5");
    const game::PickUpItem* pickup = stored->GetComponent<game::PickUpItem>();
    EXPECT_EQ(inspector::FieldText::ObjectPath(pickup->visual.Get()), "template " + stored->Name() + "/Visual");
    EXPECT_EQ(inspector::FieldText::ObjectPath(pickup), "template " + stored->Name() + ":PickUpItem");
}

}  // namespace
