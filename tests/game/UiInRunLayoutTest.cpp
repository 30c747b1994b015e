// The in-run screen and its popups laid out on the phone sizes the game is
// checked at: inside the safe margins, nothing of the top bar over another,
// touch targets big enough.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/ui/UiRect.h"
#include "tests/game/UiTestSupport.h"

namespace {

// A phone screen in pixels, the parameter the layout tests run with. The fixture sets it as the
// screen size and starts a run, then the tests look up interface nodes by path and compare their
// screen rectangles with margins and touch sizes. Those limits are in reference units of a canvas
// 1080 wide and are scaled to the pixels of the current screen.
struct ScreenSize {
    int width, height;
};

// GoogleTest finds this by its name and argument type, and prints 540x960 in a failure where it
// would otherwise show the raw bytes.
void PrintTo(const ScreenSize& s, std::ostream* os) { *os << s.width << "x" << s.height; }

class UiInRunLayout : public uitest::InterfaceTest, public ::testing::WithParamInterface<ScreenSize> {
protected:
    void SetUp() override {
        // The size has to be set before the run starts, so that the in-run screen is laid out for
        // it.
        engine::Input::SetScreenSize(GetParam().width, GetParam().height);
        StartRun();
    }
    // Screen pixels per reference unit (the canvas follows the width).
    float Scale() const { return static_cast<float>(GetParam().width) / 1080.0f; }
    engine::Rect RectOf(const std::string& path) {
        auto* rect = Find<engine::UiRect>(path);
        // A path that is not found gives a default rectangle, so the callers need no null check.
        return rect ? rect->ScreenRect() : engine::Rect{};
    }
    static bool Overlap(const engine::Rect& a, const engine::Rect& b) { return a.Overlaps(b); }
    ::testing::AssertionResult InsideSafeArea(const std::string& path) {
        const engine::Rect r = RectOf(path);
        // On a 540 wide screen the scale is 0.5, so the side and bottom margins of 48 units are 24
        // pixels and the top one of 96 is 48. Half a pixel of slack absorbs rounding in the
        // layout.
        const float s = Scale(), eps = 0.5f;
        const float w = static_cast<float>(GetParam().width), h = static_cast<float>(GetParam().height);
        if (r.min.x < 48 * s - eps || r.max.x > w - 48 * s + eps || r.min.y < 48 * s - eps || r.max.y > h - 96 * s + eps)
            return ::testing::AssertionFailure() << path << " leaves the safe area: [" << r.min.x << ", " << r.min.y
                                                 << "] - [" << r.max.x << ", " << r.max.y << "]";
        return ::testing::AssertionSuccess();
    }
    ::testing::AssertionResult BigEnoughToTouch(const std::string& path) {
        const glm::vec2 size = RectOf(path).Size();
        // 132 units are 66 pixels on the 540 wide screen and 88 on the 720 wide one. Both sides
        // must reach this, less half a pixel.
        if (size.x < 132 * Scale() - 0.5f || size.y < 132 * Scale() - 0.5f)
            return ::testing::AssertionFailure() << path << " is " << size.x << " x " << size.y;
        return ::testing::AssertionSuccess();
    }
};

TEST_P(UiInRunLayout, TheTopBarFitsWithoutOverlaps) {
    const std::vector<std::string> bar = {"UI/CoreGame/QuitButton", "UI/CoreGame/LevelPill", "UI/Hud/Coins/Body/Icon",
                                          "UI/Hud/Coins", "UI/CoreGame/Sections", "UI/CoreGame/Score"};
    for (const auto& path : bar) EXPECT_TRUE(InsideSafeArea(path));
    for (std::size_t i = 0; i < bar.size(); ++i)
        for (std::size_t j = i + 1; j < bar.size(); ++j) {
            // rfind with position 0 matches only at the start, so this asks whether one path
            // begins with the other. The coin icon lies inside UI/Hud/Coins and is bound to
            // overlap it.
            if (bar[i].rfind(bar[j], 0) == 0 || bar[j].rfind(bar[i], 0) == 0) continue;  // a part of the other
            EXPECT_FALSE(Overlap(RectOf(bar[i]), RectOf(bar[j]))) << bar[i] << " over " << bar[j];
        }
    EXPECT_TRUE(BigEnoughToTouch("UI/CoreGame/QuitButton"));
}

TEST_P(UiInRunLayout, TheQuitQuestionsButtonsAreBigAndOnItsCard) {
    CoreGame().TryQuit();
    // Half a second of frames lets the popup settle before its rectangles are read.
    game.RunFrames(30);
    const engine::Rect card = RectOf("UI/QuitPopup/Panel");
    for (const char* path : {"UI/QuitPopup/Panel/Cancel", "UI/QuitPopup/Panel/Confirm"}) {
        EXPECT_TRUE(BigEnoughToTouch(path));
        const engine::Rect r = RectOf(path);
        // Equal edges pass: a button may touch the card's border but not cross it.
        EXPECT_TRUE(r.min.x >= card.min.x && r.max.x <= card.max.x && r.min.y >= card.min.y && r.max.y <= card.max.y)
            << path;
    }
    EXPECT_FALSE(Overlap(RectOf("UI/QuitPopup/Panel/Cancel"), RectOf("UI/QuitPopup/Panel/Confirm")));
    EXPECT_TRUE(InsideSafeArea("UI/QuitPopup/Panel"));
}

// The three widths give scales of 0.5, 0.67 and 1. The last screen is also taller in proportion,
// 9:20 against 9:16, which tests the vertical anchoring.
INSTANTIATE_TEST_SUITE_P(Phones, UiInRunLayout,
                         ::testing::Values(ScreenSize{540, 960}, ScreenSize{720, 1280}, ScreenSize{1080, 2400}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // sides are joined by an x. Two equal sizes would clash here, since
                             // names must be unique.
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
