#pragma once

#include "engine/core/Component.h"

namespace toolkit {

// Lets an object be set up active in the scene (so its creation runs) and
// then hides it before the first frame.
class DisableOnStart : public engine::Component {
protected:
    void OnStart() override;
};

}  // namespace toolkit
