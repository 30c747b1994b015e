/*
 * Tests live reload from both ends: a folder watcher that reports changed files, and a reloader
 * that turns such reports into rebuilt assets. Real files are saved in a temporary folder; the
 * watcher tests and the polling test wait for the notice to come through, while others hand paths
 * straight to ReloadFiles and need no waiting. The reloader fixture loads t/Card once and keeps a
 * reference to its Recorder, through which tests see whether an edit took. A refused edit has to
 * leave the old value in place.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "AssetReloadTestSupport.h"
#include "CoreTestSupport.h"
#include "engine/platform/FileWatcher.h"
#include "engine/platform/Log.h"
#include "engine/serial/AssetDatabase.h"
#include "engine/serial/AssetReloader.h"

using namespace engine;
using namespace coretest;
using reloadtest::TempAssets;
namespace fs = std::filesystem;

namespace {

// inotify queues an event as the write returns; the loop only guards
// against a slow machine, and gives up quickly.
template <class F>
auto PollUntil(F&& take) {
    auto got = take();
    // Up to 200 waits of 5 ms, about a second in all. On a timeout the empty result goes back, so
    // the caller's expectation fails instead of the test hanging; otherwise the first batch with
    // anything in it is returned.
    for (int i = 0; i < 200 && got.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        got = take();
    }
    return got;
}

bool Has(const std::vector<fs::path>& files, const fs::path& file) {
    return std::find(files.begin(), files.end(), file) != files.end();
}

class FileWatcherTest : public ::testing::Test {
protected:
    void SetUp() override {
#ifdef __EMSCRIPTEN__
        GTEST_SKIP() << "no file watching in the web build: live reload is a desktop tool";
#endif
        // Saved before the watcher starts, so this write is not among the reported changes and the
        // first test can expect an empty list.
        files.Write("sections/Start", "{}");
        std::string why;
        ASSERT_TRUE(watcher.Start(files.Root(), &why)) << why;
    }
    std::vector<fs::path> Changed() {
        return PollUntil([this] { return watcher.TakeChanged(); });
    }
    TempAssets files;
    FileWatcher watcher;
};

TEST_F(FileWatcherTest, ReportsEachWayOfSavingOnceAndNeverBlocks) {
    EXPECT_TRUE(watcher.TakeChanged().empty());

    // Written in place, twice: one report.
    files.Write("sections/Start", "{\"a\": 1}");
    files.Write("sections/Start", "{\"a\": 2}");
    std::vector<fs::path> changed = Changed();
    EXPECT_EQ(std::count(changed.begin(), changed.end(), files.FileOf("sections/Start")), 1);

    // Written aside and renamed over.
    files.WriteByRename("sections/Start", "{\"a\": 3}");
    EXPECT_TRUE(Has(Changed(), files.FileOf("sections/Start")));

    // Deleted.
    fs::remove(files.FileOf("sections/Start"));
    EXPECT_TRUE(Has(Changed(), files.FileOf("sections/Start")));
    EXPECT_TRUE(watcher.TakeChanged().empty());
}

TEST_F(FileWatcherTest, WatchesFoldersMadeAfterItStarted) {
    // The file may land before the new folder is watched: it is reported all the same.
    files.Write("pickups/gold/Bar", "{}");
    std::vector<fs::path> changed = Changed();
    EXPECT_TRUE(Has(changed, files.FileOf("pickups/gold/Bar")));
    // Takes what may still be queued about Bar; left there, it would end the next poll early with
    // a batch that lacks Coin.
    watcher.TakeChanged();
    files.Write("pickups/gold/Coin", "{}");
    EXPECT_TRUE(Has(Changed(), files.FileOf("pickups/gold/Coin")));
}

TEST(FileWatcherStart, RefusesAMissingFolderWithTheReason) {
    FileWatcher watcher;
    std::string why;
    EXPECT_FALSE(watcher.Start("/nonexistent/fd-assets", &why));
    EXPECT_NE(why.find("/nonexistent/fd-assets"), std::string::npos) << why;
    EXPECT_FALSE(watcher.Running());
}

// An empty path means the file is no asset: here dot-files, other endings and a file outside the
// root. One of them, .Start.json.tmp, is the very name WriteByRename gives its temporary file. For
// the rest, the root and the ending are cut off, so /game/assets/sections/Start.json gives
// sections/Start.
TEST(AssetReloaderPaths, OnlyAssetFilesUnderTheRootCount) {
    const fs::path root = "/game/assets";
    struct Case {
        const char* file;
        const char* path;
    } cases[] = {
        {"/game/assets/sections/Start.json", "sections/Start"},
        {"/game/assets/Top.json", "Top"},
        {"/game/assets/sections/.#Start.json", ""},
        {"/game/assets/sections/.Start.json.tmp", ""},
        {"/game/assets/sections/Start.json~", ""},
        {"/game/assets/ui/icons/coin.png", ""},
        {"/game/other/Start.json", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(AssetReloader::AssetPathOf(root, c.file), c.path) << c.file;
}

class AssetReloaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestTypes();
        files.Write("t/Card", R"({"name": "Card", "components": [{"type": "Recorder", "value": 1}]})");
        db.SetRoot(files.Root());
        // Loaded before a test edits the file and not fetched again, so a new value read through
        // card shows that the reload reached holders of the old reference.
        card = db.LoadTemplate("t/Card")->GetComponent<Recorder>();
    }
    TempAssets files;
    AssetDatabase db;
    Ref<Recorder> card;
};

TEST_F(AssetReloaderTest, PollReloadsASaveAndLogsTheOutcome) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "no file watching in the web build: live reload is a desktop tool";
#endif
    LogCapture log;
    {
        AssetReloader reloader(db);
        // Building a reloader does not make it the active one; Start does, and its destruction at
        // the end of the inner scope clears that again.
        EXPECT_EQ(AssetReloader::Active(), nullptr);
        std::string why;
        ASSERT_TRUE(reloader.Start(&why)) << why;
        EXPECT_EQ(AssetReloader::Active(), &reloader);

        files.WriteByRename("t/Card", R"({"name": "Card", "components": [{"type": "Recorder", "value": 2}]})");
        std::vector<ReloadResult> results = PollUntil([&] { return reloader.Poll(); });
        ASSERT_EQ(results.size(), 1u);
        EXPECT_TRUE(results[0].ok) << results[0].error;
        EXPECT_EQ(card->value, 2);
        EXPECT_TRUE(log.Contains(LogLevel::Info, "Reloaded t/Card.json"));

        // A string where a whole number belongs: the reload is refused, the card keeps the 2 from
        // the save before, and the failure joins the success in Recent.
        files.Write("t/Card", R"({"name": "Card", "components": [{"type": "Recorder", "value": "two"}]})");
        results = PollUntil([&] { return reloader.Poll(); });
        ASSERT_EQ(results.size(), 1u);
        EXPECT_FALSE(results[0].ok);
        EXPECT_EQ(card->value, 2);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "t/Card.json: components[0](Recorder).value: expected a whole number"));
        ASSERT_EQ(reloader.Recent().size(), 2u);
        EXPECT_FALSE(reloader.Recent().back().ok);
        EXPECT_TRUE(reloader.Poll().empty());
    }
    EXPECT_EQ(AssetReloader::Active(), nullptr);
}

TEST_F(AssetReloaderTest, TemplatesRebuiltWithAnEditShareItsLineUnlessTheyFail) {
    const std::string recorder = R"("components": [{"type": "Recorder"}])";
    files.Write("t/Card", R"({"name": "Card", )" + recorder + R"(, "children": [{"name": "Face", )" + recorder + "}]}");
    // The version with a face has to be in the database before t/Pin is loaded, as t/Pin sets a
    // field on Face:Recorder.
    ASSERT_TRUE(db.Reload("t/Card").front().ok);
    files.Write("t/Deck", R"({"name": "Deck", "children": [{"instance": "@t/Card"}]})");
    files.Write("t/Hand", R"({"name": "Hand", "children": [{"instance": "@t/Card"}]})");
    files.Write("t/Pin", R"({"instance": "@t/Card", "set": {"Face:Recorder": {"tag": "pin"}}})");
    for (const char* path : {"t/Deck", "t/Hand", "t/Pin"}) db.LoadTemplate(path);
    files.Write("scenes/Main", R"({"name": "Main", "children": [{"instance": "@t/Card"}]})");
    Scene scene;
    db.LoadScene("scenes/Main", scene);
    LogCapture log;
    AssetReloader reloader(db);

    // A card without its face: the copy that sets the face cannot be rebuilt.
    files.Write("t/Card", R"({"name": "Card", )" + recorder + "}");
    std::vector<ReloadResult> results = reloader.ReloadFiles({files.FileOf("t/Card")});
    // Five results, for the card, its three dependent templates and the scene, yet two entries in
    // Recent: the others fold into the card's note, while t/Pin, which failed, gets an entry of
    // its own.
    EXPECT_EQ(results.size(), 5u);
    ASSERT_EQ(reloader.Recent().size(), 2u);
    EXPECT_TRUE(reloader.Recent()[0].ok);
    const std::string& note = reloader.Recent()[0].note;
    EXPECT_NE(note.find("rebuilt with it: t/Deck, t/Hand;"), std::string::npos) << note;
    EXPECT_NE(note.find("scenes/Main: checked, not replaced"), std::string::npos) << note;
    EXPECT_EQ(reloader.Recent()[1].path, "t/Pin");
    EXPECT_FALSE(reloader.Recent()[1].ok);
    EXPECT_EQ(log.Count(LogLevel::Info), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "t/Pin.json: set.Face:Recorder: no such component"));
}

TEST_F(AssetReloaderTest, AFileRefusedForNamingAMissingOneLoadsWhenThatOneComesIn) {
    LogCapture log;
    AssetReloader reloader(db);
    files.Write("t/Card", R"({"name": "Card", "components": [{"type": "Recorder", "value": 3, "link": "@t/Later"}]})");
    // t/Later does not exist yet, so the card is refused whole: value stays 1 although the 3 in
    // the same file is valid.
    ASSERT_FALSE(reloader.ReloadFiles({files.FileOf("t/Card")}).front().ok);
    EXPECT_EQ(card->value, 1);

    files.Write("t/Later", R"({"name": "Later"})");
    std::vector<ReloadResult> results = reloader.ReloadFiles({files.FileOf("t/Later")});
    // The waiting card is tried again by itself and comes second, though t/Later alone was handed
    // in.
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[1].path, "t/Card");
    EXPECT_TRUE(results[1].ok) << results[1].error;
    EXPECT_EQ(card->value, 3);
    EXPECT_EQ(card->link.Get(), &db.LoadTemplate("t/Later")->GetTransform());
    // Once in, it is not tried again.
    EXPECT_EQ(reloader.ReloadFiles({files.FileOf("t/Later")}).size(), 1u);
}

TEST_F(AssetReloaderTest, RecentKeepsTheLatestResults) {
    LogCapture quiet;
    AssetReloader reloader(db);
    // Twenty-five saves fill Recent up to its limit, kRecentCount. The path notes.txt goes along
    // each time as one that is no asset; the last entry is still a success, and the card holds 24
    // from the final round.
    for (int i = 0; i < 25; ++i) {
        files.Write("t/Card", R"({"name": "Card", "components": [{"type": "Recorder", "value": )" + std::to_string(i) +
                                  "}]}");
        reloader.ReloadFiles({files.FileOf("t/Card"), files.Root() / "notes.txt"});
    }
    EXPECT_EQ(reloader.Recent().size(), AssetReloader::kRecentCount);
    EXPECT_TRUE(reloader.Recent().back().ok);
    EXPECT_EQ(card->value, 24);
}

}  // namespace
