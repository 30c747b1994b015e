/*
 * Checks the synthesised sounds and the audio assets described in JSON. Clips and mixer groups are
 * added to an AssetDatabase as parsed text, then measured by their samples and gains, and broken
 * descriptions are fed in to see that the error names the part at fault. The fixture registers the
 * audio types first, as the database has to know a type before it can build one. The last test
 * reads the game's own audio folder from disk.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioTypes.h"
#include "engine/audio/Synth.h"
#include "engine/serial/AssetDatabase.h"
#include "engine/serial/TypeRegistry.h"

using namespace engine;
using nlohmann::json;

namespace {

// Largest distance from zero, or 0 for a clip without samples. A NaN sample slips through, as
// std::max keeps its first argument when the comparison is false, so finiteness needs its own
// check.
float Peak(const AudioClip& clip) {
    float peak = 0.0f;
    for (float s : clip.Samples()) peak = std::max(peak, std::fabs(s));
    return peak;
}

std::string LoadFailure(AssetDatabase& db, const std::string& path, const char* data) {
    try {
        db.AddAsset(path, json::parse(data));
    } catch (const LoadError& e) {
        return e.what();
    }
    // Shares no text with the field names and values the tests look for, so a load that wrongly
    // succeeds fails their find.
    return "loaded";
}

class AudioClipTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterAudioTypes(TypeRegistry::Instance()); }
    AssetDatabase db;
};

TEST(AudioSynth, EverySoundIsShortFiniteAudibleAndTheSameEachTime) {
    ASSERT_FALSE(Synth::Names().empty());
    for (const std::string& name : Synth::Names()) {
        std::shared_ptr<AudioClip> clip = Synth::Make(name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_EQ(clip->Name(), name);
        EXPECT_EQ(clip->SampleRate(), Synth::kSampleRate);
        EXPECT_GT(clip->Length(), 0.02f) << name;
        EXPECT_LT(clip->Length(), 2.0f) << name;
        EXPECT_TRUE(std::all_of(clip->Samples().begin(), clip->Samples().end(), [](float s) { return std::isfinite(s); }))
            << name;
        EXPECT_NEAR(Peak(*clip), 0.8f, 1e-4f) << name;
        // No click at the end: the last sample has faded out.
        EXPECT_LT(std::fabs(clip->Samples().back()), 0.01f) << name;
        // Compared sample by sample, so randomness in a sound has to repeat exactly.
        EXPECT_EQ(Synth::Make(name)->Samples(), clip->Samples()) << name;
    }
    EXPECT_EQ(Synth::Make("trumpet"), nullptr);
}

TEST(AudioSynth, VariantsAreOtherTakes) {
    for (const char* name : {"step", "step_heel", "coin"})
        EXPECT_NE(Synth::Make(name, 0)->Samples(), Synth::Make(name, 1)->Samples()) << name;
    // Variant 2 carries its number in the name, whereas a sound made without a variant keeps its
    // bare name.
    EXPECT_EQ(Synth::Make("step", 2)->Name(), "step_2");
}

TEST_F(AudioClipTest, ADataClipNamesASynthesisedSoundAndBakesItsGain) {
    db.AddAsset("audio/coin", json::parse(R"({"type": "AudioClip", "synth": "coin"})"));
    db.AddAsset("audio/coin_soft", json::parse(R"({"type": "AudioClip", "synth": "coin", "gain": 0.5})"));
    auto coin = db.Load<AudioClip>("audio/coin");
    EXPECT_EQ(coin->Name(), "coin") << "named after its file";
    EXPECT_EQ(coin->Samples(), Synth::Make("coin")->Samples());
    // Synthesised sounds peak at 0.8, so a gain of 0.5 gives 0.4 in the samples themselves; no
    // source or mixer is involved.
    EXPECT_NEAR(Peak(*db.Load<AudioClip>("audio/coin_soft")), 0.4f, 1e-4f);

    const std::string unknown = LoadFailure(db, "audio/bad", R"({"type": "AudioClip", "synth": "trumpet"})");
    EXPECT_NE(unknown.find("audio/bad"), std::string::npos) << unknown;
    EXPECT_NE(unknown.find("synth"), std::string::npos) << unknown;
    EXPECT_NE(unknown.find("trumpet"), std::string::npos) << unknown;
    EXPECT_NE(LoadFailure(db, "audio/missing", R"({"type": "AudioClip"})").find("synth"), std::string::npos);
}

TEST_F(AudioClipTest, MixerGroupsFromDataChainTheirVolumes) {
    db.AddAsset("audio/Mixer", json::parse(R"({"type": "AudioMixer", "parameters": [
        {"name": "MasterVolume", "value": 0}, {"name": "SFXVolume", "value": -6.0206}]})"));
    // Added in order of reference: mixer, Master, then SFX, which names both.
    db.AddAsset("audio/Master", json::parse(
        R"({"type": "AudioMixerGroup", "mixer": "@audio/Mixer", "volumeParameter": "MasterVolume"})"));
    auto sfx = std::dynamic_pointer_cast<AudioMixerGroup>(db.AddAsset("audio/SFX", json::parse(R"({
        "type": "AudioMixerGroup", "mixer": "@audio/Mixer", "parent": "@audio/Master", "volumeParameter": "SFXVolume"})")));
    ASSERT_NE(sfx, nullptr);
    // Master at 0 dB gives 1, SFX at -6.0206 dB gives 10^(-6.0206/20) = 0.5, and the product is
    // 0.5.
    EXPECT_NEAR(sfx->Gain(), 0.5f, 1e-4f);
    db.Load<AudioMixer>("audio/Mixer")->SetFloat("MasterVolume", -100.0f);
    EXPECT_EQ(sfx->Gain(), 0.0f) << "the run-time value lives on the shared asset";

    const std::string badParam = LoadFailure(db, "audio/Music", R"({"type": "AudioMixerGroup",
        "mixer": "@audio/Mixer", "volumeParameter": "MusicVolume"})");
    EXPECT_NE(badParam.find("volumeParameter"), std::string::npos) << badParam;
    const std::string twice = LoadFailure(db, "audio/Mixer2", R"({"type": "AudioMixer", "parameters": [
        {"name": "SFXVolume"}, {"name": "SFXVolume"}]})");
    EXPECT_NE(twice.find("parameters[1].name"), std::string::npos) << twice;
}

TEST_F(AudioClipTest, TheGamesAudioDataLoads) {
    const std::filesystem::path root = std::filesystem::path(FD_SOURCE_DIR) / "assets";
    db.SetRoot(root);
    int clips = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / "audio")) {
        if (entry.path().extension() != ".json") continue;
        std::string path = std::filesystem::relative(entry.path(), root).replace_extension().generic_string();
        std::shared_ptr<Asset> asset;
        EXPECT_NO_THROW(asset = db.LoadAsset(path)) << path;
        // Groups and other assets just need to load; a null asset from a failed load is passed
        // over here as well.
        if (auto clip = std::dynamic_pointer_cast<AudioClip>(asset)) {
            ++clips;
            EXPECT_GT(Peak(*clip), 0.0f) << path;
        }
    }
    // Without this an audio folder with no clips would pass.
    EXPECT_GT(clips, 0);
    EXPECT_EQ(db.Load<AudioMixerGroup>("audio/groups/SFX")->Gain(), 1.0f);
}

}  // namespace
