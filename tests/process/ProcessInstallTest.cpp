/*
 * Installs the built game with CMake, and separately packs it with CPack and unpacks the Debian
 * package, then plays a level from each result. Both tests end in ExpectPlaysFromAnywhere, so the
 * two layouts must pass the same session. The tools' paths and the build folder come in as macros,
 * and whatever a test produces goes into a TempFolder that is removed when the test ends.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ProcessSupport.h"

namespace {

namespace fs = std::filesystem;

using processtest::TempFolder;

// What a player sees from a game found in its own place, started from a
// folder that has nothing to do with the build: a session that plays.
void ExpectPlaysFromAnywhere(const fs::path& game) {
    TempFolder data("install-data");
    // From "/" a path relative to the build or source folder finds nothing, and the fresh data
    // folder keeps earlier progress out of the session.
    const auto run = processtest::Run(game.string(), {"--headless", "--autoplay", "--levels", "1", "--seed", "3", "--cohort", "",
                                         "--data-dir", data.Path().string()},
                         "/");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("summary runs 1"), std::string::npos) << run.output;
}

TEST(ProcessInstall, AnInstalledGameFindsItsAssetsAndFontFromAnyFolder) {
    TempFolder prefix("install");
    const auto install = processtest::Run(FD_CMAKE, {"--install", FD_BUILD_DIR, "--prefix", prefix.Path().string()});
    ASSERT_EQ(install.exitCode, 0) << install.output;
    EXPECT_TRUE(fs::is_regular_file(prefix.Path() / "share/fortune-dash/assets/scenes/Game.json"));
    EXPECT_TRUE(fs::is_regular_file(prefix.Path() / "share/fortune-dash/fonts/DejaVuSans.ttf"));
    ExpectPlaysFromAnywhere(prefix.Path() / "bin/fortune-dash");
}

TEST(ProcessInstall, TheDebianPackageHoldsAGameThatPlays) {
    if (processtest::kSanitized) GTEST_SKIP() << "a package is made from the release build";
    TempFolder out("deb");
    const auto pack = processtest::Run(FD_CPACK, {"-G", "DEB", "--config", std::string(FD_BUILD_DIR) + "/CPackConfig.cmake", "-B",
                                     out.Path().string()});
    ASSERT_EQ(pack.exitCode, 0) << pack.output;
    fs::path deb;
    // Matching the extension keeps the test independent of the file name CPack chooses; with no
    // match deb stays empty and the assertion below stops the test.
    for (const auto& entry : fs::directory_iterator(out.Path()))
        if (entry.path().extension() == ".deb") deb = entry.path();
    ASSERT_FALSE(deb.empty()) << pack.output;

    const auto fields = processtest::Run("/usr/bin/dpkg-deb", {"--field", deb.string(), "Package", "Depends"});
    EXPECT_NE(fields.output.find("Package: fortune-dash"), std::string::npos) << fields.output;
    EXPECT_NE(fields.output.find("libsdl2"), std::string::npos) << fields.output;

    // Unpacked where dpkg would put it, under a root of its own.
    const fs::path root = out.Path() / "root";
    // With -x dpkg-deb only extracts the files: nothing is registered with the system, and no root
    // rights are needed.
    ASSERT_EQ(processtest::Run("/usr/bin/dpkg-deb", {"-x", deb.string(), root.string()}).exitCode, 0);
    EXPECT_TRUE(fs::is_regular_file(root / "usr/share/fortune-dash/assets/scenes/Game.json"));
    ExpectPlaysFromAnywhere(root / "usr/bin/fortune-dash");
}

}  // namespace
