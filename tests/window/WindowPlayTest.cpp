// The game in its window, started as a player starts it: the executable with
// its command line, under a virtual display. Each test runs the real game.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <stb_image.h>

#include "SanitizerSettings.h"

namespace {

namespace fs = std::filesystem;

struct GameRun {
    int exitCode = -1;
    bool crashed = false;
    std::string err;
};

class WindowPlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("fd_window_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    // Runs the game with `args` (and environment settings in front); its
    // standard error is kept, its standard output dropped.
    GameRun Game(const std::string& args, const std::string& env = "") {
        const fs::path err = folder / "stderr.txt";
        const std::string command = kSanitizerSettings + env + " '" FD_GAME_PATH "' --assets '" FD_SOURCE_DIR "/assets' --data-dir '" +
                                    (folder / "data").string() + "' " + args + " > /dev/null 2> '" + err.string() +
                                    "'";
        const int status = std::system(command.c_str());
        GameRun r;
        if (WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
        // The shell reports a signal as 128 + its number.
        r.crashed = WIFSIGNALED(status) || r.exitCode > 128;
        std::ifstream in(err);
        r.err.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return r;
    }

    fs::path folder;
};

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;

    explicit Picture(const fs::path& file) {
        int n = 0;
        unsigned char* data = stbi_load(file.c_str(), &width, &height, &n, 3);
        if (data) rgb.assign(data, data + static_cast<std::size_t>(width) * height * 3);
        stbi_image_free(data);
    }
    // The mean colour of a square around a pixel (y from the top), 0..1.
    std::array<float, 3> Mean(int cx, int cy, int half = 6) const {
        std::array<float, 3> sum{0, 0, 0};
        int count = 0;
        for (int y = cy - half; y <= cy + half; ++y)
            for (int x = cx - half; x <= cx + half; ++x) {
                const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
                for (int k = 0; k < 3; ++k) sum[k] += rgb[i + k] / 255.0f;
                ++count;
            }
        for (float& v : sum) v /= static_cast<float>(count);
        return sum;
    }
};

TEST_F(WindowPlayTest, ThreeSecondsOfTheBotPlayingLookLikeTheGame) {
    const fs::path shot = folder / "play.png";
    const GameRun run = Game("--autoplay --seed 7 --screenshot '" + shot.string() + "' --after 3");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_TRUE(fs::exists(shot)) << run.err;
    const Picture p(shot);
    ASSERT_EQ(p.width, 540);
    ASSERT_EQ(p.height, 960);

    // Not blank, not one flat colour: a drawn scene has many shades.
    std::set<unsigned> colours;
    for (std::size_t i = 0; i + 2 < p.rgb.size(); i += 3 * 7)
        colours.insert(p.rgb[i] << 16 | p.rgb[i + 1] << 8 | p.rgb[i + 2]);
    EXPECT_GT(colours.size(), 200u);

    // Bottom centre, just behind the character: the track, light and grey.
    const auto track = p.Mean(p.width / 2 + 40, p.height - 40);
    for (float c : track) EXPECT_GT(c, 0.6f) << "track " << track[0] << " " << track[1] << " " << track[2];
    EXPECT_LT(std::max({track[0], track[1], track[2]}) - std::min({track[0], track[1], track[2]}), 0.12f);
    // Top centre: the sky, blue.
    const auto sky = p.Mean(p.width / 2, 12);
    EXPECT_GT(sky[2], sky[0] + 0.1f) << "sky " << sky[0] << " " << sky[1] << " " << sky[2];
    // The character stands in the lower middle: something darker than the track there.
    float darkest = 1.0f;
    for (int y = p.height / 2; y < p.height * 3 / 4; y += 4) darkest = std::min(darkest, p.Mean(p.width / 2, y, 2)[0]);
    EXPECT_LT(darkest, 0.7f);
}

TEST_F(WindowPlayTest, WithoutItsFontTheGameSaysSoAndGoesOnWithoutText) {
    const fs::path shot = folder / "nofont.png";
    const GameRun run = Game("--screenshot '" + shot.string() + "' --after 0.5", "FD_FONT=/nonexistent/font.ttf");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("/nonexistent/font.ttf"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("without text"), std::string::npos) << run.err;
    EXPECT_TRUE(fs::exists(shot));
}

TEST_F(WindowPlayTest, WithoutAGlContextTheGameExitsWithAClearMessage) {
    // SDL's dummy video driver has no OpenGL at all.
    const GameRun run = Game("--screenshot '" + (folder / "x.png").string() + "' --after 0", "SDL_VIDEODRIVER=dummy");
    EXPECT_FALSE(run.crashed) << run.err;
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_NE(run.err.find("cannot open the game window"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("OpenGL ES 3.0"), std::string::npos) << run.err;
}

TEST_F(WindowPlayTest, AScreenshotPathThatCannotBeWrittenIsAnErrorNotACrash) {
    const GameRun run = Game("--screenshot '" + (folder / "missing" / "x.png").string() + "' --after 0");
    EXPECT_FALSE(run.crashed) << run.err;
    EXPECT_EQ(run.exitCode, 2) << run.err;
    EXPECT_NE(run.err.find("cannot write the screenshot"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("does not exist"), std::string::npos) << run.err;
}

}  // namespace
