// The shipped character (characters/Default) played in a small live scene:
// its effects, sounds, animator states, poses and the gauge over its head,
// as the template wires them. Each test fails when that wiring is taken out.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/serial/AssetDatabase.h"
#include "engine/serial/LoadError.h"
#include "engine/serial/TypeRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiText.h"
#include "game/GameTypes.h"
#include "game/player/CharacterPose.h"
#include "game/player/MovePlayer.h"
#include "game/player/Player.h"
#include "game/player/PlayerGauge.h"
#include "game/player/RichManagePlayer.h"
#include "game/player/VisualPlayerRichPoor.h"
#include "game/run/CoreController.h"
#include "game/run/CoreDef.h"
#include "game/run/CoreDefProvider.h"
#include "game/track/AIBase.h"
#include "game/track/ConutinuePickUpZone.h"
#include "toolkit/audio/SFXInstance.h"
#include "toolkit/fx/FX.h"
#include "toolkit/haptics/VibrationManager.h"
#include "toolkit/localization/LocalesList.h"
#include "toolkit/localization/LocalizationManager.h"
#include "toolkit/pool/PoolsManager.h"
#include "toolkit/ui/UIIncrementableGauge.h"

namespace {

using engine::SceneObject;
using game::CharacterPose;

// Builds a small world around the character template and plays it in fixed steps of 1/60 s. SetUp
// creates what the character relies on first, the pools, the localization and a run holding the
// core definition, and then Respawn instantiates the character and caches pointers to its parts. A
// test starts the run with Go, changes the richness or sets an animator parameter, lets some
// frames pass, and reads the animator state, pose, gauge, effects and sounds. The helpers that
// look up nodes, effects and sounds search below the current character, so they follow a respawn.
class ContentCharacterTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // gtest can run the suite's set-up more than once in a process, for instance when tests
        // are repeated. The static flag fills the type registry only the first time.
        static bool registered = false;
        if (!registered) game::RegisterAllTypes(engine::TypeRegistry::Instance());
        registered = true;
    }

    void SetUp() override {
        // Time, input and vibration are kept in static state, which would otherwise carry over
        // from the previous test in the same process.
        engine::Time::Reset();
        engine::Input::Reset();
        toolkit::VibrationManager::ResetState();
        db.SetRoot(FD_SOURCE_DIR "/assets");
        def = db.Load<game::CoreDef>("defs/CoreDef");

        SceneObject* services = scene.CreateObject("Services");
        scene.CreateObject("Pools", &services->GetTransform())->AddComponent<toolkit::PoolsManager>();
        SceneObject* lang = scene.CreateObject("Localization", &services->GetTransform());
        // Switched off while it is being configured, so it does not become active before it has
        // its locales list.
        lang->SetActive(false);
        locale = lang->AddComponent<toolkit::LocalizationManager>();
        locale->localesList = db.Load<toolkit::LocalesList>("locales/LocalesList");
        locale->autoSetLang = false;
        lang->SetActive(true);
        // The label tests compare English words, so the language is chosen here explicitly.
        locale->SetLanguageCode("en");

        run = scene.CreateObject("Run");
        // The provider and the controller share one definition, and both are in place before the
        // character is created below this object.
        run->AddComponent<game::CoreDefProvider>()->coreDef = def;
        run->AddComponent<game::CoreController>()->def = def;
        Respawn();
    }

    // A new copy of the character in place of the last one.
    void Respawn() {
        // Null on the first call from SetUp, when there is nothing to replace. The old character
        // is destroyed at once, so two of them never share the run.
        if (character) {
            scene.DestroyImmediate(character);
            engine::Time::Reset();
        }
        character = scene.Instantiate(*db.LoadTemplate("characters/Default"), &run->GetTransform());
        // These pointers lead into the character just created. All of them must be renewed here,
        // because the ones from before a respawn point at destroyed objects.
        player = character->GetComponent<game::Player>();
        rich = player->richManagePlayer.Get();
        anim = player->Anim();
        gauge = rich->visualPlayerRichPoor->playerGauge.Get();
        pose = character->GetComponentInChildren<CharacterPose>(engine::Search{true, true});
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Tick(1.0f / 60.0f);
    }
    // Adding a half rounds to the nearest frame, so 0.3 s is 18 frames even if the float product
    // lands just under 18 and the cast would cut it to 17.
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }

    // The path starts below the character's root, and an unknown path gives null. Label and Alpha
    // use the result directly, so their nodes must exist in the template.
    SceneObject* Node(const std::string& path) const {
        engine::Transform* t = character->GetTransform().Find(path);
        return t ? &t->Owner() : nullptr;
    }
    // Names of the pooled effects playing below a node.
    std::vector<std::string> EffectsBelow(const engine::Transform* at) const {
        std::vector<std::string> names;
        if (!at) return names;
        // An effect that has not been played has a count of 0 and is left out. The names come in
        // hierarchy order, which the pop test uses to tell the first effect from the second.
        for (toolkit::FX* fx : at->Owner().GetComponentsInChildren<toolkit::FX>(engine::Search{false, false}))
            if (fx->PlayCount() > 0) names.push_back(fx->Owner().Name());
        return names;
    }
    // The clips of the one-shot sounds playing below the character.
    std::vector<std::string> SoundsPlaying() const {
        std::vector<std::string> clips;
        // A sound is listed once its source has a clip; a node without a source or a clip is
        // passed over.
        for (toolkit::SFXInstance* s : character->GetComponentsInChildren<toolkit::SFXInstance>())
            if (auto* source = s->Owner().GetComponent<engine::AudioSource>(); source && source->clip)
                clips.push_back(source->clip->Path());
        return clips;
    }
    std::string Label() const {
        auto* text = Node("Mover/Gauge/Label")->GetComponent<engine::UiText>();
        return text ? text->text : "";
    }
    float Alpha(const std::string& node) const { return Node(node)->GetComponent<engine::CanvasGroup>()->alpha; }
    // Runs frames until the shown richness reaches its target.
    void Settle() {
        // The shown value moves toward its target over several frames. The limit of 300 frames, 5
        // s, lets a value that never arrives fail the test's next check instead of hanging the
        // run. The extra frame afterwards lets the gauge and the reactions see the final value.
        for (int i = 0; i < 300 && rich->RichPoor() != rich->TargetRichPoor(); ++i) Frames(1);
        Frames(1);
    }

    // Members are destroyed in reverse order, so the scene and its objects go before the database
    // that their templates came from.
    engine::AssetDatabase db;
    engine::Scene scene;
    std::shared_ptr<game::CoreDef> def;
    toolkit::LocalizationManager* locale = nullptr;
    SceneObject* run = nullptr;
    SceneObject* character = nullptr;
    game::Player* player = nullptr;
    game::RichManagePlayer* rich = nullptr;
    engine::Animator* anim = nullptr;
    game::PlayerGauge* gauge = nullptr;
    CharacterPose* pose = nullptr;
};

TEST_F(ContentCharacterTest, TheAnimatorDeclaresEveryParameterTheCharacterCodeWrites) {
    // Absent parameters are silently ignored, so a missing one would leave a reaction unseen.
    using Type = engine::AnimatorParameterType;
    ASSERT_NE(anim, nullptr);
    // SlotMachineWin is listed twice on purpose: it is written both as a flag and as a trigger, so
    // the controller has to declare both under the same name.
    const std::vector<std::pair<const char*, Type>> written = {
        {"Speed", Type::Float},           {"Rich", Type::Float},          {"Flying", Type::Bool},
        {"good", Type::Bool},             {"bad", Type::Bool},            {"pickpocket", Type::Bool},
        {"pickpocket_Top", Type::Bool},   {"SlotMachineWin_Top", Type::Bool}, {"SlotMachineLose_Top", Type::Bool},
        {"SlotMachineWin", Type::Bool},   {"SlotMachineWin", Type::Trigger}, {"SlotMachineLose", Type::Trigger},
        {"Win", Type::Trigger},           {"Lose", Type::Trigger},        {"Revive", Type::Trigger},
        {"ShopSkinMode", Type::Trigger},  {"ExitShopSkinMode", Type::Trigger},
    };
    for (const auto& [name, type] : written)
        EXPECT_TRUE(anim->HasParameter(name, type)) << name << " " << engine::AnimatorParameterTypeName(type);
}

TEST_F(ContentCharacterTest, GainsAndLossesPopTheirEffectAtTheSpawnPoint) {
    player->Go();
    engine::Transform* spawn = rich->spawnFx.Get();
    ASSERT_NE(spawn, nullptr);
    // No frame runs between these calls and the check, so the pops must appear within the calls
    // themselves.
    rich->LooseOrWinMoneyWithFx(10, false);
    rich->LooseOrWinMoneyWithFx(-5, false);
    const std::vector<std::string> popped = EffectsBelow(spawn);
    ASSERT_EQ(popped.size(), 2u);
    // rfind from position 0 is a starts-with test, so a pooled copy whose name has something added
    // after GainPop still matches.
    EXPECT_EQ(popped[0].rfind("GainPop", 0), 0u) << popped[0];
    EXPECT_EQ(popped[1].rfind("LossPop", 0), 0u) << popped[1];
    // The pop plays where the spawn point is, on the lateral mover.
    for (toolkit::FX* fx : spawn->Owner().GetComponentsInChildren<toolkit::FX>(engine::Search{false, false}))
        EXPECT_NEAR(glm::distance(fx->GetTransform().Position(), spawn->Position()), 0.0f, 1e-4f);
}

TEST_F(ContentCharacterTest, AGainZoneRunsTheGainStreamWhileTheCharacterIsInside) {
    rich->SetRichPoorValue(30, true);
    SceneObject* zone = scene.CreateObject("Zone", &run->GetTransform());
    // Inactive until the collider and the zone are set up, so the trigger never takes part half
    // configured.
    zone->SetActive(false);
    zone->GetTransform().SetPosition({0.0f, 0.0f, 4.0f});
    auto* box = zone->AddComponent<engine::BoxCollider>();
    // Around the zone's position at z = 4 this gives a box from z 2.5 to 5.5, x -3 to 3 and, with
    // the raised centre, y 0 to 2, so a character running straight ahead from the start passes
    // through it.
    box->size = {6.0f, 2.0f, 3.0f};
    box->center = {0.0f, 1.0f, 0.0f};
    box->isTrigger = true;
    zone->AddComponent<game::ConutinuePickUpZone>()->typeItem = game::TypeItem::Rich;
    zone->SetActive(true);

    toolkit::FX* gain = rich->fxGainContinue.Get();
    toolkit::FX* loss = rich->fxLooseContinue.Get();
    ASSERT_TRUE(gain && loss);
    // An effect without a particle system counts as not streaming.
    auto streaming = [](toolkit::FX* fx) { return fx->particles && fx->particles->IsPlaying(); };
    player->Go();
    // A short run before the zone shows that the stream is off outside it, so the later check sees
    // it start and not merely being on.
    Frames(10);
    EXPECT_FALSE(streaming(gain));
    bool ranInside = false;
    // Waits at most 90 frames, 1.5 s, and stops at the first frame where the gain stream runs
    // without the loss stream, so the test does not depend on the exact frame of entry.
    for (int i = 0; i < 90 && !ranInside; ++i) {
        Frames(1);
        ranInside = streaming(gain) && !streaming(loss);
    }
    EXPECT_TRUE(ranInside);
    // The zone has to pay as well as look right: the target has risen above the 30 set at the
    // start.
    EXPECT_GT(rich->TargetRichPoor(), 30);
    Seconds(1.5f);  // well past the zone
    EXPECT_FALSE(streaming(gain));
    EXPECT_FALSE(streaming(loss));
}

TEST_F(ContentCharacterTest, CrossingALevelPlaysItsSoundAndAReactionThatClearsItsFlag) {
    struct Case {
        const char* name;
        int from, change;
        const char* sound;
        const char* flag;
        CharacterPose::Kind shown;
    };
    // 10 + 15 = 25 goes up over a level boundary, and 45 - 10 = 35 goes down over one.
    const std::vector<Case> cases = {
        {"up", 10, 15, "audio/LevelUp", "good", CharacterPose::Kind::Good},
        {"down", 45, -10, "audio/LevelDown", "bad", CharacterPose::Kind::Bad},
    };
    for (const Case& k : cases) {
        // A fresh character per case, so the sound of the first crossing is not counted in the
        // second.
        Respawn();
        rich->SetRichPoorValue(k.from, true);
        player->Go();
        Frames(20);  // running
        // The reaction has to start from Run, since the end of the case checks that the animator
        // comes back to it.
        ASSERT_EQ(anim->CurrentStateName(), "Run") << k.name;
        rich->LooseOrWinMoneyWithFx(k.change, false);
        Settle();
        // The whole list is compared, so a second sound on the same crossing fails as well.
        EXPECT_EQ(SoundsPlaying(), std::vector<std::string>{k.sound}) << k.name;
        // The flag set by the crossing needs a few frames to change the animator state and then
        // the pose.
        Frames(3);
        EXPECT_EQ(pose->CurrentKind(), k.shown) << k.name << " in " << anim->CurrentStateName();
        EXPECT_TRUE(anim->GetBool(k.flag)) << k.name;
        // 36 frames, enough for the reaction to finish. A flag left on could start the same
        // reaction again.
        Seconds(0.6f);
        EXPECT_FALSE(anim->GetBool(k.flag)) << k.name << ": the reaction's end clears it";
        EXPECT_EQ(anim->CurrentStateName(), "Run") << k.name;
    }
}

TEST_F(ContentCharacterTest, TheGaugeFollowsTheRichnessWithItsLocalizedLabel) {
    EXPECT_FALSE(Node("Mover/Gauge")->ActiveSelf());  // hidden until the run starts
    player->Go();
    Frames(2);
    EXPECT_TRUE(Node("Mover/Gauge")->ActiveInHierarchy());
    EXPECT_EQ(Label(), "BROKE");
    const int start = def->player.richValueStart;  // the run starts broke
    ASSERT_LT(start, 20);
    // The gauge shows the value as a share of 100, so a value of 65 fills 0.65 of it.
    EXPECT_NEAR(gauge->Fill(), start / 100.0f, 1e-4f);
    const glm::vec4 broke = def->GetTextRich(0).color;
    EXPECT_EQ(Node("Mover/Gauge/Label")->GetComponent<engine::UiText>()->color, broke);

    // Adding the difference lands on 65 whatever the starting value is.
    rich->LooseOrWinMoneyWithFx(65 - start, false);  // 65: RICH
    Settle();
    // The gauge may still be easing toward the new value when the richness has settled, so it gets
    // another second.
    Frames(60);
    EXPECT_EQ(Label(), "RICH");
    EXPECT_NEAR(gauge->Fill(), 0.65f, 1e-4f);
    EXPECT_EQ(Node("Mover/Gauge/Label")->GetComponent<engine::UiText>()->color, def->GetTextRich(65).color);

    // The label must follow a language change by itself, with no change of money to trigger it.
    locale->SetLanguageCode("fr");
    Frames(1);
    EXPECT_EQ(Label(), "RICHE");
}

TEST_F(ContentCharacterTest, TheGaugePulsesRedAtNoMoneyAndGlowsGoldAtTheTop) {
    // The glows pulse, so a single reading could fall on a dim moment. The highest alpha over 80
    // frames, about 1.3 s, tells a pulsing glow from one that is off.
    auto peak = [&](const std::string& node) {
        float best = 0.0f;
        for (int i = 0; i < 80; ++i) {
            Frames(1);
            best = std::max(best, Alpha(node));
        }
        return best;
    };
    player->Go();
    Frames(5);
    EXPECT_EQ(peak("Mover/Gauge/DangerGlow"), 0.0f);
    EXPECT_EQ(peak("Mover/Gauge/MaxGlow"), 0.0f);

    rich->LooseOrWinMoneyWithFx(-10, false);  // 0, armed: one more loss ends the run
    Settle();
    ASSERT_TRUE(gauge->Danger());
    EXPECT_GT(peak("Mover/Gauge/DangerGlow"), 0.8f);
    EXPECT_EQ(Alpha("Mover/Gauge/MaxGlow"), 0.0f);

    // Jumping from nothing to the top must put out the red glow as well as start the gold one.
    rich->SetRichPoorValue(def->player.maxValueRich, true);
    ASSERT_TRUE(gauge->Max());
    Frames(2);
    EXPECT_EQ(Alpha("Mover/Gauge/DangerGlow"), 0.0f);
    EXPECT_GT(peak("Mover/Gauge/MaxGlow"), 0.9f);

    // A middle value, away from both ends: the gold glow has to go out when the richness leaves
    // the top.
    rich->SetRichPoorValue(50, true);
    Frames(2);
    EXPECT_EQ(Alpha("Mover/Gauge/MaxGlow"), 0.0f);
}

TEST_F(ContentCharacterTest, APickpocketCatchStaggersTheCharacterUntilTheWaitEnds) {
    rich->SetRichPoorValue(50, true);
    player->Go();
    Frames(20);
    SceneObject* thief = scene.Instantiate(*db.LoadTemplate("thieves/Pickpocket"), &run->GetTransform());
    thief->GetTransform().SetPosition({2.0f, 0.0f, 5.0f});
    // The catch is reported to the player directly, so the test does not depend on the thief's
    // movement or on a collision.
    player->OnAIDisable(*thief->GetComponent<game::AIBase>());
    Frames(3);
    EXPECT_EQ(anim->CurrentStateName(), "Stagger");
    EXPECT_EQ(pose->CurrentKind(), CharacterPose::Kind::Stagger);
    // Long enough for the catch's wait to end and clear its flag; the short stretch that follows
    // gives the animator time to return to Run.
    Seconds(1.3f);
    EXPECT_FALSE(anim->GetBool("pickpocket"));
    EXPECT_FALSE(anim->GetBool("bad")) << "the stagger already showed the level lost";
    EXPECT_NE(anim->CurrentStateName(), "Stagger");
    Seconds(0.3f);
    EXPECT_EQ(anim->CurrentStateName(), "Run");  // off again once the wait is over
}

// What the character's code sets for each track event, and the state that shows it.
TEST_F(ContentCharacterTest, EveryActionShowsItsStateAndLeavesNoFlagBehind) {
    // trigger chooses between SetTrigger and SetBool. SlotMachineWin exists in both forms, so the
    // name alone would not say which one to use.
    struct Case {
        const char* param;
        bool trigger;
        const char* state;
        CharacterPose::Kind kind;
    };
    const std::vector<Case> cases = {
        {"SlotMachineWin", true, "Cheer", CharacterPose::Kind::Cheer},
        {"SlotMachineWin", false, "Cheer", CharacterPose::Kind::Cheer},  // a photographer
        {"SlotMachineLose", true, "Slump", CharacterPose::Kind::Slump},
        {"pickpocket_Top", false, "StaggerTop", CharacterPose::Kind::StaggerTop},
        {"SlotMachineWin_Top", false, "CheerTop", CharacterPose::Kind::CheerTop},
        {"SlotMachineLose_Top", false, "SlumpTop", CharacterPose::Kind::SlumpTop},
    };
    for (const Case& k : cases) {
        // Starting over keeps a flag or state left by one case from deciding the next.
        Respawn();
        player->Go();
        Frames(20);
        if (k.trigger) anim->SetTrigger(k.param);
        else anim->SetBool(k.param, true);
        Frames(2);
        EXPECT_EQ(anim->CurrentStateName(), k.state) << k.param;
        EXPECT_EQ(pose->CurrentKind(), k.kind) << k.param;
        // 120 frames, enough for the action to play out and for the animator to return to Run.
        Seconds(2.0f);
        EXPECT_EQ(anim->CurrentStateName(), "Run") << k.param;
        // Only flags are read back: a trigger holds no value that could stay set after the action.
        if (!k.trigger) {
            EXPECT_FALSE(anim->GetBool(k.param)) << k.param;
        }
    }
}

TEST_F(ContentCharacterTest, GlidingHoldsTheUmbrellaUpOverTheHead) {
    player->Go();
    Frames(20);
    player->movePlayer->ActiveUmbrella(true);
    Seconds(0.5f);
    EXPECT_EQ(anim->CurrentStateName(), "Fly");
    // FindDeep looks the bone and the canopy up by name anywhere below the character, while the
    // head is reached by its full path.
    const glm::vec3 hand = character->GetTransform().FindDeep("mixamorig:RightHand")->Position();
    const glm::vec3 canopy = character->GetTransform().FindDeep("Canopy")->Position();
    const glm::vec3 head = Node("Mover/Lean/Visual/Pose/Head")->GetTransform().Position();
    EXPECT_GT(hand.y, head.y) << "the hand is raised";
    EXPECT_GT(canopy.y, hand.y + 0.5f) << "the canopy is above the hand";
    // Together with the height check this puts the canopy over the raised hand: at least 0.5 above
    // it and no more than 0.4 to the side.
    EXPECT_NEAR(canopy.x, hand.x, 0.4f);
    player->movePlayer->ActiveUmbrella(false);
    Frames(2);
    EXPECT_EQ(anim->CurrentStateName(), "Run");
}

TEST_F(ContentCharacterTest, AClearingBehaviourNamingWhatTheAnimatorLacksIsRefused) {
    struct Case {
        nlohmann::json clear;
        std::string error;
    };
    // Both names are near misses of real ones: a missing letter, and a capital P that shows names
    // are case-sensitive. In the second case the first flag is valid, so the message has to point
    // at listAnim[1] and not at the whole list.
    const std::vector<Case> cases = {
        {{{"type", "EndAnimBool"}, {"state", "Stager"}, {"listAnim", {"pickpocket"}}},
         "t/Figure0.json: components[1](EndAnimBool).state: the animator's controller has no state 'Stager'"},
        {{{"type", "EndAnimBool"}, {"state", "Stagger"}, {"listAnim", {"pickpocket", "pickPocket"}}},
         "t/Figure1.json: components[1](EndAnimBool).listAnim[1]: the animator's controller has no flag 'pickPocket'"},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& k = cases[i];
        // The Animator comes first, which is why the clearing behaviour is components[1] in the
        // expected messages.
        nlohmann::json figure = {{"name", "Figure"},
                                 {"components", {{{"type", "Animator"}, {"controller", "@anim/Character"}}, k.clear}}};
        std::string error;
        try {
            // The refusal has to come while the template is being added, before anything is
            // instantiated from it. Each case uses its own path, which the message must name.
            db.AddTemplate("t/Figure" + std::to_string(i), figure);
        } catch (const engine::LoadError& e) {
            error = e.what();
        }
        // Only the first line is compared, so more detail may follow it; without a line break
        // substr keeps the whole text. If nothing was thrown the text is empty and the comparison
        // fails.
        EXPECT_EQ(error.substr(0, error.find('\n')), k.error);
    }
}

}  // namespace
