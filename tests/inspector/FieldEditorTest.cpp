// The inspector's field editing on ImGui without a window: values typed into
// the editor reach real components copied from the shipped templates.
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <imgui.h>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/serial/AssetDatabase.h"
#include "engine/serial/TypeRegistry.h"
#include "game/GameTypes.h"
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
            });
    }

    engine::Scene scene;
    std::string lastChanged;
};

TEST_F(FieldEditorTest, TypedValueReachesTheShippedPickup) {
    engine::SceneObject* copy = scene.Instantiate(*engine::AssetDatabase::Default().LoadTemplate("pickups/Cash5"));
    auto* pickup = copy->GetComponent<game::PickUpItem>();
    ASSERT_NE(pickup, nullptr);
    ASSERT_EQ(pickup->Value(), 5);
    Type(*pickup, "valueChange", "12");
    EXPECT_EQ(pickup->Value(), 12);
    EXPECT_EQ(lastChanged, "valueChange");
}

}  // namespace
