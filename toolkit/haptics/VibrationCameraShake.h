#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/math/Random.h"

namespace toolkit {

// On the camera (or a node above it): plays the desktop vibrator's shakes as
// a jitter of the node's local position that fades over the vibration's
// length. Moves by offsets, so whatever else places the node keeps working.
class VibrationCameraShake : public engine::Component {
public:
    float maxOffset = 0.15f;  // world units at full strength

    VibrationCameraShake() = default;
    VibrationCameraShake(const VibrationCameraShake& other);

    void Visit(engine::FieldVisitor& v) override;

    void Shake(float seconds, float strength);
    bool Shaking() const { return remaining_ > 0.0f; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    void ClearOffset();

    float duration_ = 0.0f;
    float remaining_ = 0.0f;
    float strength_ = 0.0f;
    glm::vec3 offset_{0.0f};
    engine::Random random_{7};
};

}  // namespace toolkit
