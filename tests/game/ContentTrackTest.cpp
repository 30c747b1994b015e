// The shipped track templates in the real game: thieves riding their
// platforms, the finish's doors and labels, the triggered bridge, the decor
// that hides under the new camera, the spawners and the pickups' models.

#include <algorithm>
#include <cmath>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/CheckpointsHandler.h"
#include "game/player/WinHandler.h"
#include "game/run/Checkpoints.h"
#include "game/run/Section.h"
#include "game/track/AIBase.h"
#include "game/track/DisableObjectOnTrigger.h"
#include "game/track/MovingPlatforme.h"
#include "game/track/PickUpItem.h"
#include "game/track/PrefabSpawner.h"
#include "game/track/RandomSpawnItems.h"
#include "game/track/WinZone.h"
#include "toolkit/fx/FX.h"
#include "tests/game/ScenarioSupport.h"
#include "toolkit/ab/ABFeaturesController.h"
#include "toolkit/ab/ABFeaturesDef.h"
#include "toolkit/localization/TextWrapper.h"
#include "toolkit/pool/PooledObject.h"
#include "toolkit/ui/UIIncrementableCounter.h"

namespace {

using namespace scenario;

// Switches features of the running game's table; the shared table is put
// back as it was when the switch goes.
class FeatureSwitch {
public:
    // Passes remember as false, because appending to saved_ while looping over it would invalidate
    // the loop's iterators and the id reference.
    ~FeatureSwitch() {
        for (auto& [id, on] : saved_) Set(id, on, false);
    }
    // Finds the feature by id in the running controller's table, so a Game must exist first. An
    // unknown id fails the test, so a misspelt name cannot pass for a switched feature.
    void Set(const std::string& id, bool on, bool remember = true) {
        toolkit::ABFeaturesController* ab = toolkit::ABFeaturesController::Instance();
        ASSERT_NE(ab, nullptr);
        for (toolkit::ABFeature& f : ab->def->features)
            if (f.id == id) {
                if (remember) saved_.emplace_back(id, f.defaultOn);
                f.defaultOn = on;
                f.modifierCohort.clear();
                // Answers cached before the change would otherwise still carry the previous value.
                ab->ClearCache();
                return;
            }
        FAIL() << "no feature " << id;
    }

private:
    // The id and the defaultOn value found before a remembered Set, in the order of the calls.
    std::vector<std::pair<std::string, bool>> saved_;
};

// The level's body section (after the opening).
engine::SceneObject& Body(Game& game) { return game.Core().CurrentSections.at(1)->Owner(); }

// Gives null when the path leads nowhere, so callers can assert on the result and get a readable
// failure.
engine::SceneObject* Node(engine::SceneObject& root, const std::string& path) {
    engine::Transform* t = root.GetTransform().Find(path);
    return t ? &t->Owner() : nullptr;
}

// Null means that either the node or the component on it is missing. The two cases look the same
// to the caller.
template <class T>
T* At(engine::SceneObject& root, const std::string& path) {
    engine::SceneObject* node = Node(root, path);
    return node ? node->GetComponent<T>() : nullptr;
}

// ------------------------------------------------------------ riders

struct RiderCase {
    const char* section;
    // A path that starts at the body section's root, as At expects it.
    const char* rider;  // below the section
    friend std::ostream& operator<<(std::ostream& os, const RiderCase& c) { return os << c.section; }
};

class ContentRider : public ::testing::TestWithParam<RiderCase> {};

// Goes through one ride in order: walking there and back before Go, the stop at a catch, and the
// restart at a revive. Each part relies on the state the one before it left.
TEST_P(ContentRider, WalksWithItsPlatformStopsItOnACatchAndStartsAgainOnARevive) {
    const RiderCase& c = GetParam();
    Game game;
    game.PlayLevelOf(std::vector<std::string>{std::string("sections/") + c.section});
    auto* rider = At<game::AIBase>(Body(game), c.rider);
    auto* platform = At<game::MovingPlatforme>(Body(game), "Ride/Platform");
    ASSERT_NE(rider, nullptr);
    ASSERT_NE(platform, nullptr);
    ASSERT_EQ(rider->movingPlatforme.Get(), platform) << "the figure names the platform it stands on";

    // Taken from the template and not from the live platform, which is already travelling before
    // Go and so gives no reliable start position.
    const glm::vec3 restLocal = engine::AssetDatabase::Default()
                                    .LoadTemplate(std::string("sections/") + c.section)
                                    ->GetTransform()
                                    .Find("Ride/Platform")
                                    ->LocalPosition();
    game.RunFrames(20);
    EXPECT_FLOAT_EQ(rider->anim->GetFloat("Speed"), 1.0f) << "it walks";
    // Faces the way the platform travels, there and back.
    const glm::vec3 out = glm::normalize(platform->CurLookDir());
    // The dot product of two unit vectors: 1 when the figure faces the direction of travel, -1
    // when it faces the opposite way. Both directions are read anew at each call, so the same
    // check serves after the turn.
    const auto facing = [&] { return glm::dot(rider->visual->GetTransform().Forward(), glm::normalize(platform->CurLookDir())); };
    EXPECT_NEAR(facing(), 1.0f, 1e-3f);
    // `out` keeps the first direction of travel. The dot product drops below zero once the
    // platform heads back, which has to happen within 5 * kFps frames.
    ASSERT_TRUE(game.RunUntil([&] { return glm::dot(platform->CurLookDir(), out) < 0.0f; }, 5 * kFps));
    // The wait ends on the frame where the platform's direction flips. One more frame lets the
    // figure follow, whichever of the two updates first.
    game.RunFrames(1);
    EXPECT_NEAR(facing(), 1.0f, 1e-3f) << "turned round with the platform";
    const float x0 = rider->GetTransform().Position().x;
    game.RunFrames(30);
    // The absolute value is used because the platform may be moving towards either side at this
    // moment.
    EXPECT_GT(std::abs(rider->GetTransform().Position().x - x0), 0.3f) << "carried along";

    // The character's verdict call: whatever it says, the ride stops.
    game.Go();
    // Called directly instead of waiting for a collision, so the result does not depend on where
    // the platform is when the character arrives.
    rider->PlayerIsCatch(game.Rich(), game.Character()->movePlayer->body.Get());
    const glm::vec3 caught = rider->GetTransform().Position();
    game.RunFrames(20);
    // Compared exactly: a platform that still moved would shift the figure by some amount within
    // 20 frames.
    EXPECT_EQ(rider->GetTransform().Position(), caught);
    EXPECT_FALSE(platform->Started());
    EXPECT_FLOAT_EQ(rider->anim->GetFloat("Speed"), 0.0f);
    EXPECT_FALSE(rider->IsActive());

    game.Core().Revive();
    // Checked with no frame in between, since the platform sets off again soon after the revive
    // and would no longer be exactly at its start.
    EXPECT_EQ(platform->GetTransform().LocalPosition(), restLocal) << "back at its start";
    EXPECT_TRUE(rider->IsActive());
    game.RunFrames(10);
    EXPECT_FLOAT_EQ(rider->anim->GetFloat("Speed"), 1.0f);
    EXPECT_NE(platform->GetTransform().LocalPosition(), restLocal) << "moving again";
}

// The figure's refusal and its catch read on its model: it shakes its head
// (turns about its up axis) for "Nope", hops up for "Catch".
struct GestureCase {
    const char* thief;
    // The richness the character is brought to before it meets the figure.
    int richness;
    // The expected verdict: true looks for the hop, false for the head shake.
    bool catches;
    friend std::ostream& operator<<(std::ostream& os, const GestureCase& c) { return os << c.thief << " " << c.richness; }
};

class ContentFigureGesture : public ::testing::TestWithParam<GestureCase> {};

// Runs the character into a single figure at a fixed richness and records the largest lift and
// turn of its pose node, so the check does not depend on the frame at which the gesture peaks.
TEST_P(ContentFigureGesture, ARefusalShakesAndACatchHops) {
    const GestureCase& c = GetParam();
    Game game;
    game.PlayLevelOf(SectionJson("OneFigure", 30.0f, json::array({Element(std::string("thieves/") + c.thief, "Figure", {0, 0, 20})})));
    auto* figure = At<game::AIBase>(Body(game), "Figure");
    ASSERT_NE(figure, nullptr);
    engine::Transform* pose = figure->visual->GetTransform().Find("Pose");
    ASSERT_NE(pose, nullptr);
    game.Go();
    game.RunFrames(2);
    // The call takes a change and not a level, hence the difference to the current target. With a
    // target of 40, a case of 10 passes -30 and a case of 50 passes 10.
    game.Rich().LooseOrWinMoneyWithFx(c.richness - game.Rich().TargetRichPoor(), false);
    game.SettleRichness();
    // The lift is measured from this height, so a pose node that does not rest at zero gives the
    // same result.
    const glm::vec3 rest = pose->LocalPosition();
    float maxLift = 0.0f, maxTurn = 0.0f;
    bool reacted = false;
    ASSERT_TRUE(game.RunUntil([&] {
        // The figure going inactive marks the meeting. The peaks are recorded from that frame on,
        // so earlier motion of the pose cannot pass for a gesture.
        if (!figure->IsActive()) reacted = true;
        if (reacted) {
            maxLift = std::max(maxLift, pose->LocalPosition().y - rest.y);
            // A head shake swings both ways, so the size of the turn counts and not its sign.
            maxTurn = std::max(maxTurn, std::abs(pose->LocalEulerAngles().y));
        }
        // The figure stands at 20 in a section of 30, so ending at 29 leaves 9 units of running
        // after it for the gesture to play out.
        return game.Distance() > kStartLength + 29.0f;
    }));
    ASSERT_TRUE(reacted) << "the character ran into it";
    if (c.catches) {
        EXPECT_GT(maxLift, 0.3f) << "hops";
    } else {
        // A refusal needs both bounds: a turn of more than 15 degrees, and a lift under 0.1, so
        // that a hop with some turning in it does not count as a shake.
        EXPECT_GT(maxTurn, 15.0f) << "shakes its head";
        EXPECT_LT(maxLift, 0.1f);
    }
}

// Takes one richness on either side of each thief's verdict: the Pickpocket refuses at 10 and
// catches at 50, the Photographer refuses at 30 and catches at 80.
INSTANTIATE_TEST_SUITE_P(RealThieves, ContentFigureGesture,
                         ::testing::Values(GestureCase{"Pickpocket", 10, false}, GestureCase{"Pickpocket", 50, true},
                                           GestureCase{"Photographer", 30, false},
                                           GestureCase{"Photographer", 80, true}),
                         [](const auto& info) {
                             // Test names must be unique within a suite and each thief appears
                             // twice, so the richness is added, as in Pickpocket_10.
                             return std::string(info.param.thief) + "_" + std::to_string(info.param.richness);
                         });

INSTANTIATE_TEST_SUITE_P(RealSections, ContentRider,
                         ::testing::Values(RiderCase{"ThiefOnPlatform", "Ride/Platform/Thief"},
                                           RiderCase{"PhotoPlatform", "Ride/Platform/Photo"}),
                         [](const auto& info) { return std::string(info.param.section); });

// ------------------------------------------------------------ finish

// A level of a plain section and the finish; once past the opening the
// richness is brought to `richness`.
void RunToTheFinishWith(Game& game, int richness) {
    // The last section is the finish. Its strips are switched off before Go, so that nothing on it
    // changes the richness between the settling below and the doors.
    game.PlayLevelOf(SectionJson("Plain", 20.0f));
    for (auto* strip : game.Core().CurrentSections.back()->Owner().GetComponentsInChildren<game::RandomSpawnItems>())
        strip->Owner().SetActive(false);  // its random pickups would move the richness
    game.Go();
    ASSERT_TRUE(game.RunUntil([&] { return game.Distance() > kStartLength + 2.0f; }));
    game.Rich().LooseOrWinMoneyWithFx(richness - game.Rich().TargetRichPoor(), false);
    game.SettleRichness();
}

// Reads the labels and the hidden gifts before the run, then lets the character finish and
// compares each zone's door, sound, gift and confetti with the one expectation `open`.
TEST(ContentFinish, EachZoneShowsItsMultiplierAndOpensItsDoorWithSoundAndGift) {
    Game game;
    // 45 is MIDDLE_CLASS: the POOR and MIDDLE_CLASS doors open, the RICH one stays shut.
    ASSERT_NO_FATAL_FAILURE(RunToTheFinishWith(game, 45));
    engine::SceneObject& finish = game.Core().CurrentSections.back()->Owner();
    const std::vector<game::WinZone*> zones = finish.GetComponentsInChildren<game::WinZone>();
    ASSERT_EQ(zones.size(), 5u);
    for (game::WinZone* zone : zones) {
        ASSERT_NE(zone->multCurrency.Get(), nullptr) << zone->Owner().Name();
        auto* label = zone->multCurrency->text.Get();
        ASSERT_NE(label, nullptr);
        // The label has to agree with the zone's own number: a zone whose multCurency is 3 reads
        // "x3".
        EXPECT_EQ(label->Text(), "x" + std::to_string(zone->multCurency)) << zone->Owner().Name();
        ASSERT_NE(zone->gift.Get(), nullptr) << zone->Owner().Name();
        EXPECT_FALSE(zone->gift->ActiveSelf()) << "hidden until its door opens";
    }

    ASSERT_TRUE(game.RunToEnd());
    ASSERT_EQ(game.State(), "GS_WON");
    // The doors get kFps more frames after the win, so their state and hinge angles are read after
    // the swing and not during it.
    game.RunFrames(kFps);
    for (game::WinZone* zone : zones) {
        // At a richness of 45 a zone with multiplier 2 is expected open and one with multiplier 3
        // shut.
        const bool open = zone->multCurency < 3;
        SCOPED_TRACE(zone->Owner().Name());
        EXPECT_EQ(zone->Passed(), open);
        EXPECT_EQ(zone->doorAnim->CurrentStateName(), open ? "Open" : "Closed");
        EXPECT_EQ(zone->passDoor.PlayCount(), open ? 1 : 0);
        // Asks for the whole parent chain, so a gift that is switched on under a hidden parent
        // does not count as shown.
        EXPECT_EQ(zone->gift->ActiveInHierarchy(), open);
        // Both panels swing away from the character about their hinges.
        engine::SceneObject& door = zone->doorAnim->Owner();
        for (const char* hinge : {"HingeL", "HingeR"}) {
            const float yaw = Node(door, hinge)->GetTransform().LocalEulerAngles().y;
            // For a shut door the bound of -1 accepts any angle, since an absolute value is at
            // least 0. The check below then requires a yaw near 0.
            EXPECT_GT(std::abs(yaw), open ? 90.0f : -1.0f) << hinge;
            if (!open) {
                EXPECT_NEAR(yaw, 0.0f, 1e-3f) << hinge;
            }
        }
        ASSERT_NE(zone->Fx.Get(), nullptr);
        EXPECT_EQ(zone->Fx->PlayCount(), open ? 1 : 0) << "confetti";
    }
}

// ------------------------------------------------------------ triggered bridge

TEST(ContentSlideBridge, TheBridgeSlidesInOnlyOnceTheCharacterReachesItsTrigger) {
    Game game;
    game.PlayLevelOf(std::vector<std::string>{"sections/SlideBridge"});
    engine::SceneObject& body = Body(game);
    auto* bridge = At<game::MovingPlatforme>(body, "Bridge");
    engine::SceneObject* barrier = Node(body, "Barrier");
    ASSERT_NE(bridge, nullptr);
    ASSERT_NE(barrier, nullptr);
    // The waiting position to the side, compared on x alone because the bridge slides in sideways.
    // Its place over the gap is x = 0.
    const float rest = bridge->GetTransform().LocalPosition().x;
    // A world position along the track, which the test compares directly with the distance run.
    const float triggerZ = Node(body, "BridgeTrigger")->GetTransform().Position().z;

    game.RunFrames(2 * kFps);
    EXPECT_FLOAT_EQ(bridge->GetTransform().LocalPosition().x, rest) << "waits while the run has not started";
    game.Go();
    ASSERT_TRUE(game.RunUntil([&] { return game.Distance() > triggerZ - 1.0f; }));
    EXPECT_FLOAT_EQ(bridge->GetTransform().LocalPosition().x, rest) << "waits until the trigger";
    EXPECT_TRUE(barrier->ActiveSelf());

    // The gap begins 12 units into the section. The time from the trigger to this point is all the
    // bridge has to slide in.
    const float gapStart = body.GetTransform().Position().z + 12.0f;
    ASSERT_TRUE(game.RunUntil([&] { return game.Distance() > triggerZ + 0.5f; }));
    EXPECT_FALSE(barrier->ActiveSelf()) << "the barrier lifts";
    ASSERT_TRUE(game.RunUntil([&] { return game.Distance() > gapStart; }));
    EXPECT_NEAR(bridge->GetTransform().LocalPosition().x, 0.0f, 0.1f) << "in place before the character is over the gap";
    game.RunFrames(2 * kFps);
    EXPECT_NEAR(bridge->GetTransform().LocalPosition().x, 0.0f, 0.1f) << "and it stays";
    // The coin is a child of the bridge, so it can be picked up where the character runs only if
    // the bridge has carried it there.
    EXPECT_TRUE(At<game::PickUpItem>(body, "Bridge/Coin1")->IsUse()) << "the coin it brings is collected";
}

// ------------------------------------------------------------ hide-on-pass decor

class ContentBannerStreet : public ::testing::TestWithParam<bool> {};

// Runs the same approach with the feature on and off. The off case shows that the triggers leave
// the banners alone without the new camera.
TEST_P(ContentBannerStreet, BannersHideAsTheCharacterComesOnlyUnderTheNewCamera) {
    const bool newCam = GetParam();
    Game game;
    // Declared after the game, so it is destroyed first and its destructor still finds the running
    // game's table.
    FeatureSwitch features;
    // Set before the level is loaded, so whatever reads the feature during loading gets the chosen
    // value.
    features.Set("New_Game_Cam", newCam);
    game.PlayLevelOf(std::vector<std::string>{"sections/BannerStreet"});
    engine::SceneObject& body = Body(game);
    std::vector<engine::SceneObject*> banners;
    // The banners come in the order of the scene's triggers. The test takes the front one as the
    // nearest and the back one as the farthest, so that order must follow the street.
    for (game::DisableObjectOnTrigger* d : body.GetComponentsInChildren<game::DisableObjectOnTrigger>())
        for (const auto& o : d->listObjectsToDisable) banners.push_back(o.Get());
    ASSERT_EQ(banners.size(), 3u);
    engine::SceneObject* first = banners.front();
    game.Go();
    ASSERT_TRUE(game.RunUntil([&] { return game.Distance() > first->GetTransform().Position().z - 1.0f; }));
    // One unit before the banner it must be hidden with the feature on and shown with it off.
    EXPECT_EQ(first->ActiveSelf(), !newCam) << "gone before the character is under it";
    EXPECT_TRUE(banners.back()->ActiveSelf()) << "the last one is still ahead";

    game.Core().Revive();  // back at the section's checkpoint: the street is whole again
    EXPECT_TRUE(first->ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(NewGameCam, ContentBannerStreet, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "on" : "off"; });

TEST(ContentBannerStreet, TheCoinLineComesBackAsOneAtARevive) {
    Game game;
    game.PlayLevelOf(std::vector<std::string>{"sections/BannerStreet"});
    engine::SceneObject& body = Body(game);
    std::vector<game::PickUpItem*> line;
    for (const char* n : {"Coin_20", "Coin_21", "Coin_23"}) line.push_back(At<game::PickUpItem>(body, n));
    // Stops here if a coin was renamed or removed, before the loop below uses the pointers.
    ASSERT_TRUE(std::all_of(line.begin(), line.end(), [](auto* p) { return p != nullptr; }));
    for (game::PickUpItem* p : line) p->UseItem();
    // The head of the line alone hears the revive: the links bring the rest.
    line.front()->OnRevive();
    for (game::PickUpItem* p : line) EXPECT_FALSE(p->IsUse()) << p->Owner().Name();
}

// ------------------------------------------------------------ spawners

TEST(ContentSpawnerAlley, SpawnersFillTheAlleyAndPooledPropsAreReusedByTheNextLevel) {
    Game game;
    // Sets, because the pools may hand the same props to different spawners in the second round.
    std::vector<std::set<engine::SceneObject*>> props(2);
    for (int round = 0; round < 2; ++round) {
        game.PlayLevelOf(std::vector<std::string>{"sections/SpawnerAlley"});
        engine::SceneObject& body = Body(game);
        const auto spawners = body.GetComponentsInChildren<game::PrefabSpawner>();
        ASSERT_EQ(spawners.size(), 10u);
        for (game::PrefabSpawner* s : spawners) {
            ASSERT_NE(s->instance.Get(), nullptr) << s->Owner().Name();
            EXPECT_EQ(s->instance->Parent(), &s->GetTransform());
            EXPECT_TRUE(s->instance->Owner().ActiveInHierarchy());
            // Props without a PooledObject are left out: eight of the ten spawners are expected to
            // give pooled ones.
            if (s->instance->Owner().GetComponent<toolkit::PooledObject>()) props[round].insert(&s->instance->Owner());
        }
        for (const char* arrow : {"ArrowLeft", "ArrowRight"}) {
            auto* s = At<game::PrefabSpawner>(body, arrow);
            EXPECT_EQ(s->instance->Owner().GetComponentsInChildren<game::PickUpItem>().size(), 5u) << arrow;
        }
    }
    EXPECT_EQ(props[0].size(), 8u) << "palms and cash piles come from the pools";
    // Equal addresses mean that the same objects came back. Newly created props would add unknown
    // addresses to the second set.
    EXPECT_EQ(props[1], props[0]) << "the next level takes the same props back from the pools";
}

// ------------------------------------------------------------ pickup models

struct ModelCase {
    const char* name;
    // The first two go into the One_Collectible and Visual_item features, the third into
    // PickUpItem's static debug flag.
    bool oneCollectible, visualItem, debugNoSafe;
    // The exact set of model names to be seen, not just an upper bound.
    std::set<std::string> allowed;
    friend std::ostream& operator<<(std::ostream& os, const ModelCase& c) { return os << c.name; }
};

class ContentPickupModels : public ::testing::TestWithParam<ModelCase> {};

TEST_P(ContentPickupModels, TheShownModelFollowsTheFeatures) {
    const ModelCase& c = GetParam();
    Game game;
    FeatureSwitch features;
    features.Set("One_Collectible", c.oneCollectible);
    features.Set("Visual_item", c.visualItem);
    // A static flag that outlives this game. It is set before the level creates its pickups and
    // put back to true right after, so later tests do not inherit the case's value.
    game::PickUpItem::DebugItemNoSafeEnabled = c.debugNoSafe;
    json items = json::array();
    // The models are drawn at random and every allowed one has to turn up, hence 24 pickups. They
    // stand one unit apart from z = 4 to z = 27, inside the section's 30.
    for (int i = 0; i < 24; ++i) items.push_back(Element("pickups/Luxury10", "Lux" + std::to_string(i), {0, 0, 4.0f + i}));
    game.PlayLevelOf(SectionJson("Models", 30.0f, items));
    game::PickUpItem::DebugItemNoSafeEnabled = true;

    std::set<std::string> seen;
    for (game::PickUpItem* item : Body(game).GetComponentsInChildren<game::PickUpItem>()) {
        ASSERT_NE(item->VisualInstance(), nullptr);
        seen.insert(item->VisualInstance()->Name());
        EXPECT_EQ(item->visual_ABTest->ActiveSelf(), c.visualItem) << "the extra look";
    }
    // Fails both for a model outside the list and for a listed one that was not drawn.
    EXPECT_EQ(seen, c.allowed);
}

// Turning the debug flag off takes Champagne out of the draw. One_Collectible narrows it to the
// Watch even with the flag on, and Visual_item keeps the full list while adding the extra look.
INSTANTIATE_TEST_SUITE_P(
    Luxury10, ContentPickupModels,
    ::testing::Values(ModelCase{"random_full_list", false, false, true, {"Watch", "Ring", "Handbag", "Champagne"}},
                      ModelCase{"safe_list_when_debug_says_so", false, false, false, {"Watch", "Ring", "Handbag"}},
                      ModelCase{"one_collectible", true, false, true, {"Watch"}},
                      ModelCase{"visual_item", false, true, true, {"Watch", "Ring", "Handbag", "Champagne"}}),
    [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------ checkpoints

TEST(ContentCheckpoint, ACheckpointCountsOnceEvenWhenARevivePutsTheCharacterOnItAgain) {
    Game game;
    game.PlayLevelOf(std::vector<std::string>{"sections/SpawnerAlley"});
    game::CheckpointsHandler* handler = game.Character()->checkpointsHandler.Get();
    ASSERT_NE(handler, nullptr);
    std::vector<game::Checkpoints*> passed;
    // Collects each reported checkpoint by address, so the counts below can pick out this one
    // among others on the track.
    handler->onCheckpoints.Add([&](game::Checkpoints& c) { passed.push_back(&c); });
    auto* checkpoint = At<game::Checkpoints>(Body(game), "Checkpoint");
    ASSERT_NE(checkpoint, nullptr);

    game.Go();
    const float past = checkpoint->GetTransform().Position().z + 3.0f;
    ASSERT_TRUE(game.RunUntil([&] { return game.Distance() > past; }));
    ASSERT_EQ(std::count(passed.begin(), passed.end(), checkpoint), 1);
    // Kept as a baseline instead of expecting 1, as other checkpoints may have played the sound
    // before.
    const int sounds = handler->passCheckpoint.PlayCount();

    game.Core().Revive();  // comes back standing on it, and runs through it again
    ASSERT_TRUE(game.RunUntil([&] { return game.Distance() > past; }));
    EXPECT_EQ(std::count(passed.begin(), passed.end(), checkpoint), 1);
    // No new sound between the two crossings, so the repeat is silent as well as uncounted.
    EXPECT_EQ(handler->passCheckpoint.PlayCount(), sounds);
    EXPECT_EQ(handler->LastCheckpoint(), checkpoint);
}

}  // namespace
