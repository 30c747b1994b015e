// --inspect's target: a node path, then optionally a component and a field.
#include <gtest/gtest.h>

#include "inspector/InspectTarget.h"

namespace {

TEST(InspectTargetTest, ReadsNodeComponentAndFieldPath) {
    struct Case {
        const char* text;
        const char* node;
        const char* component;
        const char* field;
        const char* typed;
    } cases[] = {
        {"Game/Run/Dynamic", "Game/Run/Dynamic", "", "", ""},
        {"Game/Run/Dynamic/Character:MovePlayer", "Game/Run/Dynamic/Character", "MovePlayer", "", ""},
        {"Game/Run/Dynamic/Start/c_8_0:PickUpItem.valueChange", "Game/Run/Dynamic/Start/c_8_0", "PickUpItem",
         "valueChange", ""},
        // Deeper field paths keep their dots and brackets; node names may hold dots.
        {"Game/Sun v1.2:Light.colors[1].value", "Game/Sun v1.2", "Light", "colors[1].value", ""},
        // What follows '=' is typed, '=' and ':' included.
        {"Game/UI/Label:UiText.text=a=b:c", "Game/UI/Label", "UiText", "text", "a=b:c"},
    };
    for (const Case& c : cases) {
        auto t = inspector::InspectTarget::Parse(c.text);
        ASSERT_TRUE(t) << c.text;
        EXPECT_EQ(t->node, c.node);
        EXPECT_EQ(t->component, c.component);
        EXPECT_EQ(t->field, c.field);
        EXPECT_EQ(t->typed, c.typed);
    }
}

TEST(InspectTargetTest, RefusesMissingParts) {
    for (const char* text : {"", ":MovePlayer", "Game/Run:", "Game/Run:MovePlayer.", "Game/Run:MovePlayer.=5"}) {
        std::string why;
        EXPECT_FALSE(inspector::InspectTarget::Parse(text, &why)) << text;
        EXPECT_FALSE(why.empty()) << text;
    }
}

}  // namespace
