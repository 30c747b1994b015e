/*
 * Works out a group's volume by multiplying gains up its chain of parents. Gain reads the mixers
 * afresh on each call, so a changed parameter counts from the next call on. AfterLoad checks that
 * the named parameter exists and that the chain ends.
 */
#include "engine/audio/AudioMixerGroup.h"

#include "engine/audio/AudioMixer.h"
#include "engine/serial/FieldVisitor.h"

namespace engine {

namespace {
// Deeper than any designer would nest; a loop in the data stops here.
constexpr int kMaxDepth = 16;
}  // namespace

AudioMixerGroup::AudioMixerGroup(std::string name, std::shared_ptr<AudioMixer> ofMixer, std::string parameter,
                                 std::shared_ptr<AudioMixerGroup> parentGroup)
    : mixer(std::move(ofMixer)), parent(std::move(parentGroup)), volumeParameter(std::move(parameter)),
      name_(std::move(name)) {}

void AudioMixerGroup::Visit(FieldVisitor& v) {
    Field(v, "name", name_);
    Field(v, "mixer", mixer);
    Field(v, "parent", parent);
    Field(v, "volumeParameter", volumeParameter);
}

void AudioMixerGroup::AfterLoad(AssetProblems& problems) {
    if (!volumeParameter.empty()) {
        if (!mixer)
            problems.Fail("mixer", "the mixer that exposes '" + volumeParameter + "'");
        else if (!mixer->HasParameter(volumeParameter))
            problems.Fail("volumeParameter", "a parameter of mixer '" + mixer->Name() + "', '" + volumeParameter +
                                                 "' is not one");
    }
    // Meeting this group again shows a loop through it. A loop further up that never returns here
    // is caught by the depth count instead.
    int depth = 0;
    for (const AudioMixerGroup* g = parent.get(); g; g = g->parent.get())
        if (g == this || ++depth > kMaxDepth) {
            problems.Fail("parent", "a chain of parent groups that ends, this one loops");
            break;
        }
}

float AudioMixerGroup::Gain() const {
    // Starts at full volume; a group without a mixer, a parameter name or a matching parameter
    // leaves the product as it is. A group at -20 dB under a parent at -20 dB gives 0.1 x 0.1 =
    // 0.01.
    float gain = 1.0f;
    int depth = 0;
    // Without the depth test a looping chain would keep this walk going for ever.
    for (const AudioMixerGroup* g = this; g && depth < kMaxDepth; g = g->parent.get(), ++depth) {
        float dB = 0.0f;
        if (g->mixer && !g->volumeParameter.empty() && g->mixer->GetFloat(g->volumeParameter, dB))
            gain *= AudioMixer::DbToGain(dB);
    }
    return gain;
}

std::string AudioMixerGroup::Name() const {
    if (!name_.empty()) return name_;
    const std::string& path = Path();
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace engine
