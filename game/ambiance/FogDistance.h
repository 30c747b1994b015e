#pragma once

#include "engine/serial/Asset.h"

namespace game {

// Linear fog distances of an ambiance, in world units from the camera.
//   {"type": "FogDistance", "start": 45, "end": 140}
class FogDistance : public engine::Asset {
public:
    float start = 240.0f;
    float end = 500.0f;

    void Visit(engine::FieldVisitor& v) override;
};

}  // namespace game
