// The interface drawn for real: the showcase template through ui-preview on
// the GL renderer, read back from its PNG. Catches shaders the driver
// refuses, icons that do not load as textures and shapes that lose their
// rounding, which the geometry tests cannot see.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <stb_image.h>

#include "SanitizerSettings.h"

namespace {

namespace fs = std::filesystem;

struct Shot {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    // The colour at a point given in canvas units from the bottom left (the
    // showcase is laid out for 1080 x 1920), 0..255.
    std::array<int, 3> At(float x, float y) const {
        const int px = static_cast<int>(x * static_cast<float>(width) / 1080.0f);
        const int py = height - 1 - static_cast<int>(y * static_cast<float>(height) / 1920.0f);
        const unsigned char* p = &rgb[(static_cast<std::size_t>(py) * width + px) * 3];
        return {p[0], p[1], p[2]};
    }
};

TEST(UiPreviewTest, TheShowcaseDrawsRoundedPanelsIconsAndButtons) {
    const fs::path folder = fs::temp_directory_path() / "fd_ui_preview";
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path out = folder / "showcase.png", err = folder / "stderr.txt";
    const std::string command = std::string(kSanitizerSettings) + "'" FD_PREVIEW_PATH "' ui/Showcase --size 540x960 --assets '" FD_SOURCE_DIR
                                "/assets' --out '" + out.string() + "' 2> '" + err.string() + "'";
    const int status = std::system(command.c_str());
    std::ifstream in(err);
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << log;
    // No shader refused, no texture missing.
    EXPECT_EQ(log.find("[warning]"), std::string::npos) << log;
    EXPECT_EQ(log.find("[error]"), std::string::npos) << log;

    Shot shot;
    int n = 0;
    unsigned char* data = stbi_load(out.c_str(), &shot.width, &shot.height, &n, 3);
    ASSERT_NE(data, nullptr);
    shot.rgb.assign(data, data + static_cast<std::size_t>(shot.width) * shot.height * 3);
    stbi_image_free(data);
    ASSERT_EQ(shot.width, 540);

    auto blue = [](std::array<int, 3> c) { return c[2] > c[0] + 60; };
    // The panel (920 x 1000 about (540, 1000), corners of 48) is cream inside,
    // and its corners are cut round: the sky shows at the very corner.
    const std::array<int, 3> panel = shot.At(140, 1100);
    EXPECT_GT(panel[0], 220);
    EXPECT_GT(panel[1], 210);
    EXPECT_TRUE(blue(shot.At(84, 1496))) << "the panel's corner is square";
    EXPECT_FALSE(blue(shot.At(84, 1300)));  // its straight edge is not cut
    // The coin counter's icon is the gold coin, not a white square.
    const std::array<int, 3> coin = shot.At(88, 1776);
    EXPECT_GT(coin[0], 200);
    EXPECT_LT(coin[2], 110);
    // The main button is green below its label.
    const std::array<int, 3> button = shot.At(700, 650);
    EXPECT_GT(button[1], button[0] + 60);
    EXPECT_GT(button[1], button[2] + 40);
    fs::remove_all(folder);
}

}  // namespace
