/*
 * Tests saving a frame as a PNG by writing real files into a temporary folder made for each test
 * and removed afterwards. One test reads the image back and compares bytes; the other checks that
 * unusable paths and short pixel data fail with a message or without leaving a file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <stb_image.h>

#include "engine/backends/sdl_gl/Screenshot.h"

using namespace engine;

namespace {

namespace fs = std::filesystem;

class GlScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the path, so tests in this fixture do not share a folder.
        folder = fs::temp_directory_path() / ("fd_shot_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                              "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    fs::path folder;
};

TEST_F(GlScreenshotTest, WritesTheFrameTopRowFirstAndOpaque) {
    // 2 x 2, rows bottom first as GL reads them: red, green / blue, half-clear white.
    const std::vector<std::uint8_t> pixels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 10};
    const std::string path = (folder / "shot.png").string();
    std::string error;
    ASSERT_TRUE(Screenshot::WritePng(path, 2, 2, pixels, error)) << error;
    int w = 0, h = 0, n = 0;
    // The final 4 asks for four channels whatever the file holds, so the size below is 2 * 2 * 4 =
    // 16 bytes.
    unsigned char* read = stbi_load(path.c_str(), &w, &h, &n, 4);
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(w, 2);
    ASSERT_EQ(h, 2);
    // Copied before the decoder's buffer is freed on the next line.
    const std::vector<std::uint8_t> file(read, read + 16);
    stbi_image_free(read);
    // The bottom row of the input, red and green, comes last, and the white pixel's alpha of 10
    // has become 255.
    EXPECT_EQ(file, (std::vector<std::uint8_t>{0, 0, 255, 255, 255, 255, 255, 255, 255, 0, 0, 255, 0, 255, 0, 255}));
}

TEST_F(GlScreenshotTest, APathThatCannotBeWrittenIsAnErrorNamingIt) {
    const std::vector<std::uint8_t> pixels(4 * 4 * 4, 128);
    struct Case {
        const char* what;
        std::string path;
        const char* says;
    };
    const std::vector<Case> cases = {
        {"a missing folder", (folder / "no" / "shot.png").string(), "does not exist"},
        {"a folder", folder.string(), "is a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(Screenshot::CanWrite(c.path, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        // Cleared so that the path found below can only come from WritePng.
        error.clear();
        EXPECT_FALSE(Screenshot::WritePng(c.path, 4, 4, pixels, error));
        EXPECT_NE(error.find(c.path), std::string::npos) << error;
    }
    std::string error;
    EXPECT_TRUE(Screenshot::CanWrite((folder / "fine.png").string(), error)) << error;
    EXPECT_FALSE(fs::exists(folder / "fine.png"));  // asking creates nothing
    // A 4 x 4 frame needs 64 bytes and gets 8: the write must be refused before a file is left
    // behind.
    EXPECT_FALSE(Screenshot::WritePng((folder / "short.png").string(), 4, 4, std::vector<std::uint8_t>(8), error));
    EXPECT_FALSE(fs::exists(folder / "short.png"));
}

}  // namespace
