/*
 * Exercises file reading and writing, folder choice, preferences and resources against real files
 * in a temporary folder. The fixture points Paths at that folder and makes Prefs forget what it
 * holds, so the next access loads from there. Calling Prefs::ResetForTests in the middle of a test
 * therefore plays the part of a restart. Tests that touch process-wide state, such as environment
 * variables or the file size limit, restore it before they end.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>

#include "engine/platform/FileIO.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Resources.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

// A fresh folder per test, used as the data folder and the assets folder.
class PlatformFiles : public ::testing::Test {
protected:
    // mkdtemp writes the unique name over the X characters in place, so it needs a writable
    // string. The data and assets folders are named but not created, and tests that list the
    // folder expect to see just their own files. Prefs is reset after the paths are set, so that
    // it loads from the new place.
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "fd-platform-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        Paths::SetDataFolder(folder / "data");
        Paths::SetAssetsFolder(folder / "assets");
        Prefs::ResetForTests();
    }
    void TearDown() override {
        Prefs::ResetForTests();
        Paths::Reset();
        // With an error code, remove_all reports a failed clean-up instead of throwing out of
        // TearDown.
        std::error_code ec;
        fs::remove_all(folder, ec);
    }

    // Writes directly and not through FileIO, so that test input does not depend on the code under
    // test. The stream is a temporary, so the file is flushed and closed by the end of the
    // statement.
    static void Put(const fs::path& path, const std::string& text) {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    // The marker text keeps a file that cannot be read apart from an empty one.
    static std::string Get(const fs::path& path) { return FileIO::ReadAll(path).value_or("<none>"); }
    // Lists one level, folders included. A set is used because directory iteration has no defined
    // order.
    static std::set<std::string> Names(const fs::path& dir) {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
        return names;
    }

    fs::path folder;
};

TEST_F(PlatformFiles, WriteAtomicCreatesAndReplacesWholeFiles) {
    fs::path file = folder / "save.json";
    ASSERT_TRUE(FileIO::WriteAtomic(file, "first version, rather long"));
    // The second text is shorter, so a leftover tail of the first would show. The length is given
    // because the text holds a zero byte: 5 + 1 + 3 = 9, where a plain C string would stop after
    // 5.
    ASSERT_TRUE(FileIO::WriteAtomic(file, std::string("short\0bin", 9)));
    EXPECT_EQ(Get(file), std::string("short\0bin", 9));
    // Nothing but the target remains, so the temporary file is gone after a successful write.
    EXPECT_EQ(Names(folder), std::set<std::string>{"save.json"});
}

TEST_F(PlatformFiles, ReadAllTellsMissingFromUnreadable) {
    ReadError error;
    EXPECT_FALSE(FileIO::ReadAll(folder / "absent.json", &error));
    EXPECT_EQ(error.status, ReadStatus::Missing);

    fs::create_directories(folder / "a-folder");
    // A folder exists but has no content to read, so it must not be reported as Missing. Callers
    // can then tell a first run from a real problem.
    EXPECT_FALSE(FileIO::ReadAll(folder / "a-folder", &error));
    EXPECT_EQ(error.status, ReadStatus::Unreadable);
    EXPECT_NE(error.message.find("a-folder"), std::string::npos);

    Put(folder / "empty.json", "");
    // An empty file is a success: the optional holds an empty string, which differs from no value.
    EXPECT_EQ(FileIO::ReadAll(folder / "empty.json", &error), std::string());
    EXPECT_EQ(error.status, ReadStatus::Ok);
}

TEST_F(PlatformFiles, ReadAllTakesOnlyRegularFilesWithoutBlockingAndUpToItsLimit) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the web build's files are the page's own: no pipes or devices to stand in for them";
#endif
    // A pipe would block a plain open for ever; /dev/zero would be read until memory runs out.
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
    // The link is followed before the kind of file is judged, so a link to a device is refused
    // while the link to a regular file below is read.
    fs::create_symlink("/dev/zero", folder / "zeros");
    Put(folder / "real.json", "12345");
    // A relative target is resolved from the link's own folder, so this points at the file written
    // just above.
    fs::create_symlink("real.json", folder / "link.json");
    struct Case {
        const char* name;
        std::size_t limit;
        ReadStatus status;
    };
    // The limit is inclusive: the file holds 5 bytes, so a limit of 4 gives TooLarge and a limit
    // of 5 gives Ok.
    for (const Case& c : {Case{"pipe", 1024, ReadStatus::NotAFile}, Case{"zeros", 1024, ReadStatus::NotAFile},
                          Case{"real.json", 4, ReadStatus::TooLarge}, Case{"real.json", 5, ReadStatus::Ok},
                          Case{"link.json", 5, ReadStatus::Ok}}) {
        SCOPED_TRACE(c.name);
        ReadError error;
        std::optional<std::string> text = FileIO::ReadAll(folder / c.name, &error, c.limit);
        EXPECT_EQ(error.status, c.status);
        EXPECT_EQ(text.has_value(), c.status == ReadStatus::Ok);
        if (text) {
            EXPECT_EQ(*text, "12345");
        } else {
            EXPECT_NE(error.message.find(c.name), std::string::npos);
        }
    }
}

TEST_F(PlatformFiles, WriteAtomicGoesThroughLinksAndKeepsThePreviousVersionAsBackup) {
    fs::create_directories(folder / "elsewhere");
    Put(folder / "elsewhere" / "real.json", "first");
    fs::create_symlink(folder / "elsewhere" / "real.json", folder / "save.json");
    fs::create_symlink("nowhere.json", folder / "dangling.json");

    // The third argument names the backup, which receives the content being replaced.
    ASSERT_TRUE(FileIO::WriteAtomic(folder / "save.json", "second", folder / "save.json.bak"));
    // Renaming a temporary file onto the link's own path would have replaced the link and left the
    // real file old. The write has to resolve the link first.
    EXPECT_TRUE(fs::is_symlink(folder / "save.json"));
    EXPECT_EQ(Get(folder / "elsewhere" / "real.json"), "second");
    EXPECT_EQ(Get(folder / "save.json.bak"), "first");
    ASSERT_TRUE(FileIO::WriteAtomic(folder / "save.json", "third", folder / "save.json.bak"));
    // The backup holds one generation: "first" has been overwritten by the version just before
    // "third".
    EXPECT_EQ(Get(folder / "save.json.bak"), "second");

    // A dangling link gets its target made; the link stays a link.
    ASSERT_TRUE(FileIO::WriteAtomic(folder / "dangling.json", "made"));
    EXPECT_TRUE(fs::is_symlink(folder / "dangling.json"));
    EXPECT_EQ(Get(folder / "nowhere.json"), "made");
    EXPECT_EQ(Names(folder), (std::set<std::string>{"dangling.json", "elsewhere", "nowhere.json", "save.json",
                                                    "save.json.bak"}));
}

TEST_F(PlatformFiles, StaleTemporariesOfOurPatternAreRemoved) {
    // A stale temporary is the target's name, ".tmp-" and exactly six letters or digits. The first
    // two match. The suffixes of eight and two characters do not, nor does the temporary of
    // another file.
    for (const char* name : {"save.json.tmp-AbC123", "save.json.tmp-zz9Z00", "save.json.tmp-long1234",
                             "save.json.tmp-ab", "other.json.tmp-AbC123", "save.json"})
        Put(folder / name, "x");
    // This name fits the pattern but is a folder, and only files may be removed, hence the count
    // of 2.
    fs::create_directories(folder / "save.json.tmp-Dir000");
    EXPECT_EQ(FileIO::RemoveStaleTemporaries(folder / "save.json"), 2);
    EXPECT_EQ(Names(folder), (std::set<std::string>{"other.json.tmp-AbC123", "save.json", "save.json.tmp-Dir000",
                                                    "save.json.tmp-ab", "save.json.tmp-long1234"}));
}

TEST_F(PlatformFiles, FailedWriteKeepsThePreviousFileAndLeavesNoTemporary) {
    struct Case {
        const char* name;
        const char* target;
    };
    // The target is a folder: the temporary file is written in full and the
    // final rename fails, the latest point a write can fail.
    fs::create_directories(folder / "is-a-folder");
    Put(folder / "is-a-folder" / "inside.txt", "kept");
    // In the second case the parent folder is absent. WriteAtomic must fail without creating it,
    // which the folder listing below confirms.
    for (const Case& c : {Case{"target is a folder", "is-a-folder"}, Case{"folder missing", "no-such/save.json"}}) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        EXPECT_FALSE(FileIO::WriteAtomic(folder / c.target, "new text"));
        // The error names the target the caller asked for, which is what a reader of the log can
        // recognise.
        EXPECT_TRUE(log.Contains(LogLevel::Error, (folder / c.target).string()));
        EXPECT_EQ(Names(folder), (std::set<std::string>{"is-a-folder"}));
        EXPECT_EQ(Get(folder / "is-a-folder" / "inside.txt"), "kept");
    }
}

TEST_F(PlatformFiles, WriteFailingHalfwayKeepsTheOldContent) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the web build's file system has no file size limit to fail a write with";
#endif
    fs::path file = folder / "save.json";
    const std::string old = "{\"coins\":120}";
    ASSERT_TRUE(FileIO::WriteAtomic(file, old));

    // A file size limit makes the data write itself fail part way, root or not.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going over the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write returns an error that the code can handle.
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered, so it can be raised again without privileges. At 4096 bytes,
    // the 100000-byte write below starts and then stops part way.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool written;
    {
        LogCapture log;
        // The result is kept and checked after the limit and the handler are restored. Nothing in
        // this block returns early, so the restore is always reached.
        written = FileIO::WriteAtomic(file, std::string(100000, 'x'));
        EXPECT_TRUE(log.Contains(LogLevel::Error, file.string()));
    }
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(written);
    // The old content survives because the data goes to a temporary file first, and that file is
    // removed after the failure.
    EXPECT_EQ(Get(file), old);
    EXPECT_EQ(Names(folder), std::set<std::string>{"save.json"});
}

TEST_F(PlatformFiles, RenameCopyAndDelete) {
    fs::path file = folder / "save.json";
    Put(file, "damaged");
    EXPECT_TRUE(FileIO::Copy(file, folder / "copy.json"));
    EXPECT_TRUE(FileIO::Rename(file, folder / "save.json.corrupt"));
    EXPECT_EQ(Get(folder / "save.json.corrupt"), "damaged");
    EXPECT_EQ(Get(folder / "copy.json"), "damaged");
    EXPECT_FALSE(FileIO::Exists(file));
    EXPECT_TRUE(FileIO::Delete(folder / "copy.json"));
    EXPECT_TRUE(FileIO::Delete(folder / "copy.json"));  // already gone is fine
    LogCapture log;
    EXPECT_FALSE(FileIO::Rename(folder / "absent", folder / "x"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "absent"));
}

TEST_F(PlatformFiles, DataFolderIsCreatedOnDemand) {
    Paths::SetDataFolder(folder / "deep" / "data");
    // Setting the folder creates nothing. Asking for a file in it does, including the missing
    // parent.
    EXPECT_FALSE(fs::exists(folder / "deep"));
    EXPECT_EQ(Paths::DataFile("save.json"), folder / "deep" / "data" / "save.json");
    EXPECT_TRUE(fs::is_directory(folder / "deep" / "data"));
}

TEST_F(PlatformFiles, DefaultDataFolderFollowsTheEnvironment) {
    struct Case {
        const char* xdg;  // nullptr: unset
        const char* home;
        fs::path expected;
    };
    // Returns a copy, since later setenv calls may invalidate the pointer from getenv. It also
    // keeps an unset variable apart from an empty one, so that restore can bring back either
    // state.
    auto keep = [](const char* name) -> std::optional<std::string> {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    auto restore = [](const char* name, const std::optional<std::string>& v) {
        if (v) setenv(name, v->c_str(), 1);
        else unsetenv(name);
    };
    auto savedXdg = keep("XDG_DATA_HOME");
    auto savedHome = keep("HOME");
    // An absolute XDG_DATA_HOME is used as it stands. When it is unset or relative, the folder
    // falls back to .local/share under HOME.
    const Case cases[] = {
        {"/xdg/data", "/home/ann", "/xdg/data/fortune-dash"},
        {nullptr, "/home/ann", "/home/ann/.local/share/fortune-dash"},
        {"", "/home/ann", "/home/ann/.local/share/fortune-dash"},
        {"relative/data", "/home/ann", "/home/ann/.local/share/fortune-dash"},
    };
    for (const Case& c : cases) {
        if (c.xdg) setenv("XDG_DATA_HOME", c.xdg, 1);
        else unsetenv("XDG_DATA_HOME");
        setenv("HOME", c.home, 1);
        EXPECT_EQ(Paths::DefaultDataFolder(), c.expected) << (c.xdg ? c.xdg : "(unset)");
    }
    restore("XDG_DATA_HOME", savedXdg);
    restore("HOME", savedHome);
}

TEST_F(PlatformFiles, DefaultAssetsFolderIsTheSourceTreeOnes) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the web build has no executable path: its assets are packed at /assets";
#endif
    if (!fs::is_directory(fs::path(FD_SOURCE_DIR) / "assets")) GTEST_SKIP() << "no assets folder in this tree";
    // Both sides are canonicalised because the same folder can be spelled differently, for
    // instance through a link or a ".." step.
    EXPECT_EQ(fs::weakly_canonical(Paths::DefaultAssetsFolder()), fs::weakly_canonical(fs::path(FD_SOURCE_DIR) / "assets"));
}

// A picture path names no extension: PNG first, then JPEG (the browser
// build's opaque pictures), then the path as written; never a folder.
TEST_F(PlatformFiles, ImageFileFindsThePictureOfAPath) {
    const fs::path root = folder / "assets";
    Put(root / "icons/coin.png", "png");
    // Both formats exist for this path, so the case shows that PNG wins over JPEG.
    Put(root / "icons/coin.jpg", "jpg");
    Put(root / "sky/night.jpg", "jpg");
    Put(root / "raw/grid.bmp", "bmp");
    // A folder whose name looks like a picture must be passed over, so the path "folder" finds
    // nothing.
    fs::create_directories(root / "folder.png");
    const struct { const char* path; const char* expected; } cases[] = {
        {"icons/coin", "icons/coin.png"}, {"sky/night", "sky/night.jpg"}, {"raw/grid.bmp", "raw/grid.bmp"},
        {"folder", ""},                   {"missing", ""},                {"", ""},
    };
    for (const auto& c : cases) {
        // A case without a picture expects an empty path. Joining root with nothing would name the
        // root folder instead.
        const fs::path expected = *c.expected ? root / c.expected : fs::path();
        EXPECT_EQ(Paths::ImageFile(root, c.path), expected) << c.path;
    }
}

TEST_F(PlatformFiles, PrefsSurviveASaveAndReload) {
    EXPECT_EQ(Prefs::GetInt("sdkLog", 7), 7);
    Prefs::SetInt("sdkLog", 1);
    // The smallest int is written as a subtraction because 2147483648 does not fit in an int. It
    // checks that the lower limit survives the trip through the file.
    Prefs::SetInt("min", -2147483647 - 1);
    // The quotes and the accented letter check escaping and encoding in the saved file.
    Prefs::SetString("cohort", "fast \"gates\" é");
    Prefs::SetInt("gone", 3);
    Prefs::DeleteKey("gone");
    ASSERT_TRUE(Prefs::Save());

    // Drops the values held in memory, so the reads below can only be answered from the saved
    // file.
    Prefs::ResetForTests();
    EXPECT_EQ(Prefs::GetInt("sdkLog"), 1);
    EXPECT_EQ(Prefs::GetInt("min"), -2147483647 - 1);
    EXPECT_EQ(Prefs::GetString("cohort"), "fast \"gates\" é");
    EXPECT_FALSE(Prefs::HasKey("gone"));
    // A value read as the other type falls back to the default.
    EXPECT_EQ(Prefs::GetInt("cohort", -1), -1);
    EXPECT_EQ(Prefs::GetString("sdkLog", "none"), "none");

    Prefs::DeleteAll();
    // Deleting alone changes what is in memory. The save is what makes the keys stay gone after
    // the reload.
    ASSERT_TRUE(Prefs::Save());
    Prefs::ResetForTests();
    EXPECT_FALSE(Prefs::HasKey("sdkLog"));
}

TEST_F(PlatformFiles, BrokenPrefsFileStartsEmptyWithAWarning) {
    // One file is cut short, two are valid JSON but not an object, and one starts with bytes that
    // are not valid UTF-8. All four must be treated alike.
    const char* files[] = {"{\"sdkLog\": 1", "[1, 2]", "\"text\"", "\xff\xfe{}"};
    for (const char* text : files) {
        SCOPED_TRACE(text);
        Put(Prefs::FilePath(), text);
        // Each round needs this reset, or the values saved by the previous one would still be in
        // memory and the broken file would not be read.
        Prefs::ResetForTests();
        LogCapture log;
        // The first access loads the file, so the log capture has to exist before this call to
        // catch the warning.
        EXPECT_FALSE(Prefs::HasKey("sdkLog"));
        EXPECT_TRUE(log.Contains(LogLevel::Warning, Prefs::FilePath().string()));
        // And the next save replaces it with a sound file.
        Prefs::SetInt("sdkLog", 2);
        ASSERT_TRUE(Prefs::Save());
        Prefs::ResetForTests();
        EXPECT_EQ(Prefs::GetInt("sdkLog"), 2);
    }
}

TEST_F(PlatformFiles, PrefsDropValuesOfTheWrongTypeOrRange) {
    // The number 4294967296 is 2 to the power of 32, too large for an int. It must be dropped, not
    // cut down to its low 32 bits, which would give 0.
    Put(Prefs::FilePath(), R"({"ok": 5, "big": 4294967296, "real": 1.5, "list": [1], "name": "a"})");
    LogCapture log;
    EXPECT_EQ(Prefs::GetInt("ok"), 5);
    EXPECT_EQ(Prefs::GetString("name"), "a");
    // A bad entry costs only itself: the two good values were read above, and each dropped key
    // gets a warning that quotes its name.
    for (const char* key : {"big", "real", "list"}) {
        EXPECT_FALSE(Prefs::HasKey(key)) << key;
        EXPECT_TRUE(log.Contains(LogLevel::Warning, std::string("\"") + key + "\"")) << key;
    }
}

TEST_F(PlatformFiles, ResourcesLoadByNameUnderTheAssetsFolder) {
    Put(folder / "assets" / "resources" / "Version.json", R"({"major": 1})");
    // This file exists just outside the resources folder, so the failed load of "../secret" below
    // proves that the name is refused, not that the file is missing.
    Put(folder / "assets" / "secret.json", "{}");
    EXPECT_EQ(Resources::LoadText("Version"), R"({"major": 1})");
    EXPECT_EQ(Resources::LoadJson("Version").value().at("major"), 1);
    EXPECT_FALSE(Resources::LoadText("Missing"));

    // The capture starts after the lookup of "Missing", so the count of 2 covers the two refused
    // names and nothing else.
    LogCapture log;
    EXPECT_FALSE(Resources::LoadText("../secret"));
    EXPECT_FALSE(Resources::LoadText("/etc/hostname"));
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);

    Put(folder / "assets" / "resources" / "Broken.json", "{");
    // Broken JSON in a resource is logged as an error, while a refused name is a warning.
    EXPECT_FALSE(Resources::LoadJson("Broken"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Broken"));
}

}  // namespace
