#pragma once

#include "engine/core/Component.h"

namespace engine {

// The ears of the scene: while no listener is active and enabled nothing is
// heard, though sounds go on playing (and ending) as usual. Turning the game's
// master sound off disables it.
class AudioListener : public Component {
public:
    AudioListener() = default;
    AudioListener(const AudioListener& other) : Component(other) {}
    ~AudioListener() override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool registered_ = false;
};

}  // namespace engine
