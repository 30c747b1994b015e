#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioClip;

// The game's sounds, made by code rather than recorded: short mono clips
// built from tones and filtered noise, the same samples for the same name and
// variant on every run. A variant is another take: footsteps change their
// noise and pitch, tonal sounds move up by that many semitones.
class Synth {
public:
    static constexpr int kSampleRate = 22050;

    // Every sound it knows, in a stable order.
    static const std::vector<std::string>& Names();
    static bool Knows(std::string_view name);

    // A clip named after the sound; null for a name it does not know.
    static std::shared_ptr<AudioClip> Make(std::string_view name, int variant = 0);
    // The samples alone (mono, kSampleRate, peak 0.8). False for an unknown name.
    static bool Render(std::string_view name, int variant, std::vector<float>& samples);
};

}  // namespace engine
