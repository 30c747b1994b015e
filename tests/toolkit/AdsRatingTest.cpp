/*
 * Tests the choice and opening of a rating page, and the checks made on ad and build data when it
 * is loaded. The rating tests replace the URL launcher with one that records addresses, so no
 * browser opens and a refused address shows as an empty list. The data tests add JSON assets and
 * read the error text to see which field was refused. One of them also loads the rating pages from
 * the project's own asset folder.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/EngineTypes.h"
#include "engine/core/Scene.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/serial/AssetDatabase.h"
#include "engine/serial/LoadError.h"
#include "engine/serial/TypeRegistry.h"
#include "toolkit/ToolkitTypes.h"
#include "toolkit/ads/ChinaBuildSettings.h"
#include "toolkit/ads/RatingConf.h"
#include "toolkit/ads/RatingManager.h"

namespace {

using engine::LogCapture;
using engine::LogLevel;
using engine::RuntimePlatform;
using nlohmann::json;
using toolkit::RatingConf;
using toolkit::RatingManager;

// Expected both when conf is null and when conf has no entry for the running platform.
constexpr const char* kNoConf = "OpenRating called but no conf defined for current platform.";

class RatingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The launcher captures the fixture, so TearDown has to reset Application before the
        // fixture is gone. Returning true reports the address as opened, which is what OpenRating
        // passes on.
        engine::Application::SetUrlLauncher([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    void TearDown() override { engine::Application::Reset(); }

    RatingManager* Manager(std::vector<toolkit::RatingPlatformConf> entries) {
        auto* manager = scene.CreateObject("Rating")->AddComponent<RatingManager>();
        manager->conf = std::make_shared<RatingConf>();
        manager->conf->platformsConf = std::move(entries);
        return manager;
    }

    engine::Scene scene;
    std::vector<std::string> opened;
};

TEST_F(RatingTest, OpensTheFirstPageOfTheRunningPlatform) {
    // The entries below are laid out for Desktop; on another platform the expected address would
    // be wrong, so the test stops here.
    ASSERT_EQ(engine::Application::Platform(), RuntimePlatform::Desktop);
    // The Android entry is passed over and the second Desktop entry is never used: the first match
    // in list order wins.
    RatingManager* manager = Manager({{RuntimePlatform::Android, "https://store.example/android"},
                                      {RuntimePlatform::Desktop, "https://store.example/desktop"},
                                      {RuntimePlatform::Desktop, "https://store.example/other"}});
    EXPECT_TRUE(manager->OpenRating());
    // The static form is given no manager and has to find the one in the scene, so the same
    // address is opened a second time.
    RatingManager::TryOpenRating();
    EXPECT_EQ(opened, (std::vector<std::string>{"https://store.example/desktop", "https://store.example/desktop"}));
}

TEST_F(RatingTest, WithoutAnEntryForThisPlatformNothingOpens) {
    RatingManager* manager = Manager({{RuntimePlatform::Android, "https://store.example/android"}});
    LogCapture logs;
    EXPECT_FALSE(manager->OpenRating());
    // A null conf takes the same path as a missing entry, which makes two errors in all.
    manager->conf = nullptr;
    EXPECT_FALSE(manager->OpenRating());
    EXPECT_EQ(logs.Count(LogLevel::Error), 2u);
    EXPECT_TRUE(logs.Contains(LogLevel::Error, kNoConf));
    EXPECT_TRUE(opened.empty());
}

TEST_F(RatingTest, WithoutAManagerInTheSceneTheTryIsLogged) {
    LogCapture logs;
    RatingManager::TryOpenRating();
    EXPECT_TRUE(logs.Contains(LogLevel::Error, "TryOpenRating but there is not RatingManager instance in the scene."));
    EXPECT_TRUE(opened.empty());
}

TEST_F(RatingTest, AnAddressThatIsNotAWebPageIsNeverHandedOver) {
    // The entry matches the running platform, so the refusal comes from the kind of address and
    // not from the lookup.
    RatingManager* manager = Manager({{RuntimePlatform::Desktop, "file:///etc/passwd"}});
    EXPECT_FALSE(manager->OpenRating());
    EXPECT_TRUE(opened.empty());
}

class AdsDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::RegisterEngineTypes(engine::TypeRegistry::Instance());
        toolkit::RegisterToolkitTypes(engine::TypeRegistry::Instance());
    }
    // Returns the text of the LoadError, or an empty string when the asset was accepted. Any other
    // exception escapes and fails the test. Data is checked as it is added, so no Load call is
    // needed.
    std::string LoadFailure(const std::string& path, const json& data) {
        try {
            db.AddAsset(path, data);
        } catch (const engine::LoadError& e) {
            return e.what();
        }
        return "";
    }
    engine::AssetDatabase db;
};

TEST_F(AdsDataTest, TheShippedRatingPagesLoadAndCanBeOpened) {
    engine::AssetDatabase shipped(FD_SOURCE_DIR "/assets");
    auto conf = shipped.Load<RatingConf>("defs/Rating");
    // Stops on an empty list, which would let the loop below pass without checking a single
    // address.
    ASSERT_FALSE(conf->platformsConf.empty());
    for (const auto& entry : conf->platformsConf) EXPECT_TRUE(engine::Application::IsOpenableUrl(entry.ratingUrl));
}

TEST_F(AdsDataTest, DataThatCouldNotBeKeptSafeIsRefusedWithItsField) {
    // The message must carry the path to the field, including its list index. If the data were
    // accepted, the text would be empty, find would return npos and the check would fail.
    EXPECT_NE(LoadFailure("defs/BadRating", {{"type", "RatingConf"},
                                             {"platformsConf", {{{"platform", "Android"}, {"ratingUrl", "javascript:x"}}}}})
                  .find("platformsConf[0].ratingUrl"),
              std::string::npos);
    // The publisher's token comes from the build, never from files in the repository.
    EXPECT_NE(LoadFailure("defs/BadBuild", {{"type", "ChinaBuildSettings"},
                                            {"chinaSettings", {{"bundleId", "b"}, {"accessToken", "secret"}}}})
                  .find("chinaSettings.accessToken"),
              std::string::npos);
    // The counterpart to the refusals: settings without an accessToken load cleanly, and
    // chinaSettings may be left out altogether.
    EXPECT_EQ(LoadFailure("defs/Build", {{"type", "ChinaBuildSettings"}, {"testMode", true},
                                         {"wwSettings", {{"bundleId", "com.marrowfin.fortunedash"}, {"appName", "Fortune Dash"}}}}),
              "");
}

}  // namespace
