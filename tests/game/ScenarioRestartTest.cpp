// A new player's progress, made through the real screens, survives a restart:
// the bot earns coins and three keys, then a control session (as a person
// tapping) opens the chest room after the win, opens chests, watches the
// room's video for more keys, buys rooms in the world and upgrades one in its
// own view, and leaves. The game started again on the same data folder shows
// the same house, keys and coins, and its save file is the same text, laid
// out as the saved-data rules say.

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "automation/AutoPlayer.h"
#include "automation/ControlSession.h"
#include "game/meta/HouseBuildingController.h"
#include "tests/game/ScenarioSupport.h"
#include "tests/game/UiEndScreenSupport.h"

namespace {

using namespace scenario;

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Long enough for the desktop's rewarded video to pay.
constexpr double kVideoSeconds = 5.5;

// What survives: the house as saved, the keys and the coins.
json Progress(const json& state) { return {{"house", state["house"]}, {"keys", state["keys"]}, {"coins", state["coins"]}}; }

// The keys, in order, of an object and of every object below it, as the
// save file spells them.
std::vector<std::string> KeysOf(const nlohmann::ordered_json& value) {
    std::vector<std::string> keys;
    if (value.is_object()) {
        for (const auto& [key, child] : value.items()) {
            keys.push_back(key);
            for (const std::string& k : KeysOf(child)) keys.push_back(key + "." + k);
        }
    } else if (value.is_array() && !value.empty()) {
        for (const std::string& k : KeysOf(value.front())) keys.push_back("[]." + k);
    }
    return keys;
}

class ScenarioRestart : public ::testing::Test {
protected:
    // One command of the control session; a refused one fails the test.
    static json Ask(automation::ControlSession& session, const json& command) {
        const json answer = json::parse(session.Handle(command.dump()));
        EXPECT_EQ(answer["ok"], true) << command.dump() << " -> " << answer.dump();
        return answer;
    }
    static json Tap(automation::ControlSession& session, const std::string& path, double settle = 1.0) {
        const json answer = Ask(session, {{"cmd", "tap"}, {"path", path}});
        Ask(session, {{"cmd", "advance"}, {"seconds", settle}});
        return answer;
    }
    static json State(automation::ControlSession& session) { return Ask(session, {{"cmd", "state"}}); }
    // The built-in bot plays (through the same screens) until `done` holds.
    static bool BotPlaysUntil(Game& game, std::ostream& runs, const std::function<bool()>& done) {
        automation::AutoPlayer bot(game.Host(), 0, runs);
        game.Host().Backend().feedInput = [&bot] { bot.FeedInput(); };
        return game.RunUntil(
            [&] {
                if (done()) return true;
                bot.AfterFrame();
                return false;
            },
            40 * kLevelFrames);
    }
    static int RoomLevel(const json& state, const std::string& id) {
        for (const json& room : state["house"])
            if (room["id"] == id) return room["level"].get<int>();
        return -1;
    }

    uiend::FreshServices services;
    TempFolder folder;
};

TEST_F(ScenarioRestart, CoinsRoomsAndKeysComeBackAsSaved) {
    json before;
    std::string saveBefore;
    {
        Game game({.seed = 1, .dataFolder = folder.Path()});
        game::AppController& app = *game.Host().App();

        // A new player plays until three keys are held: the victory after
        // that leads to the chest room, where the bot leaves the chests to us.
        std::ostringstream runs;
        ASSERT_TRUE(BotPlaysUntil(game, runs, [&] { return game.Host().ShownMenus() == std::vector<std::string>{"ChestRoom"}; }))
            << runs.str();
        {
            automation::ControlSession session{game.Host()};
            EXPECT_EQ(State(session)["keys"], 3);

            // Three chests, one key each; the video's keys open three more.
            const std::int64_t coinsAtTheRoom = State(session)["coins"].get<std::int64_t>();
            for (int chest : {2, 5, 7}) Tap(session, "Game/UI/ChestRoom/Grid/Chest" + std::to_string(chest));
            // The first visit's last key gives the first outfit; its popup offers the
            // shop, and the back key returns to the room.
            Ask(session, {{"cmd", "back"}});
            Ask(session, {{"cmd", "advance"}, {"seconds", 1.0}});
            EXPECT_EQ(State(session)["keys"], 0);
            EXPECT_GT(State(session)["coins"].get<std::int64_t>(), coinsAtTheRoom) << "the chests paid coins";
            Tap(session, "Game/UI/ChestRoom/Final/MoreKeys", kVideoSeconds);
            Tap(session, "Game/VideoAd/Overlay/FinishButton");
            EXPECT_EQ(State(session)["keys"], 3);
            for (int chest : {1, 3, 9}) Tap(session, "Game/UI/ChestRoom/Grid/Chest" + std::to_string(chest));
            Tap(session, "Game/UI/ChestRoom/Final/Continue");
            const json menu = State(session);
            EXPECT_EQ(menu["state"], "GS_WARMUP");
            EXPECT_EQ(menu["keys"], 0);
        }

        // Then plays on until the next key is picked up and the menu is back.
        ASSERT_TRUE(BotPlaysUntil(game, runs, [&] {
            return app.GetChestRoomKeyCount() == 1 && game.State() == "GS_WARMUP" && !game.Host().ShownMenus().empty();
        })) << runs.str();

        automation::ControlSession session{game.Host()};
        // The main menu, or the house's invitation over it: either leads in.
        json state = State(session);
        if (state["menus"] != json::array({"MainMenu"})) Ask(session, {{"cmd", "back"}});
        Tap(session, "Game/UI/MainMenu/HouseButton", 1.5);
        ASSERT_EQ(State(session)["menus"], json::array({"House"}));
        // Two rooms bought in the world, then one of them upgraded in its own view.
        Tap(session, "Game/House/House/LivingRoom/Tap");
        Tap(session, "Game/House/House/Kitchen/Tap");
        Tap(session, "Game/House/House/LivingRoom/Tap", 1.5);
        Tap(session, "Game/UI/House/Upgrade");
        Tap(session, "Game/UI/House/Back");
        Tap(session, "Game/UI/House/Close");
        before = State(session);
        EXPECT_EQ(RoomLevel(before, "living"), 2);
        EXPECT_EQ(RoomLevel(before, "kitchen"), 1);
        EXPECT_EQ(RoomLevel(before, "pool"), 0);
        EXPECT_EQ(before["keys"], 1);
        EXPECT_EQ(before["menus"], json::array({"MainMenu"}));
        saveBefore = Ask(session, {{"cmd", "save"}})["save"].get<std::string>();
        EXPECT_EQ(ReadText(folder.Path() / "save.json"), saveBefore) << "every change is on disk at once";
    }

    Game again({.seed = 1, .dataFolder = folder.Path()});
    automation::ControlSession session{again.Host()};
    EXPECT_EQ(Progress(State(session)), Progress(before));
    const std::string saveAfter = ReadText(folder.Path() / "save.json");
    EXPECT_EQ(saveAfter, saveBefore);

    // One line without spaces, every key in the saved-data order.
    EXPECT_EQ(saveAfter.find_first_of(" \n\r\t"), std::string::npos);
    const auto save = nlohmann::ordered_json::parse(saveAfter);
    const std::vector<std::string> top = {"inventory",         "houseData",    "playerSkins",      "pickupsSkins",
                                          "chestRoomLevel",    "chestRoomKeyCount", "lastLevelKeyCollected",
                                          "firstOpen",         "autoOpenShop", "vibrationEnabled", "soundEnabled"};
    std::vector<std::string> topKeys;
    for (const auto& [key, value] : save.items()) topKeys.push_back(key);
    EXPECT_EQ(topKeys, top);
    const std::vector<std::string> house = {"rooms",      "rooms.[].roomId", "rooms.[].currentLevel",
                                            "autoOpened", "lastOpenTime",    "remainingGamesToShowPopup"};
    EXPECT_EQ(KeysOf(save["houseData"]), house);
    EXPECT_EQ(save["chestRoomKeyCount"], 1);
    EXPECT_EQ(save["chestRoomLevel"], 0) << "one visit";
    EXPECT_GT(save["lastLevelKeyCollected"].get<std::int64_t>(), 0);
    EXPECT_GT(save["houseData"]["lastOpenTime"].get<std::int64_t>(), 0) << "the house screen was closed";
}

}  // namespace
