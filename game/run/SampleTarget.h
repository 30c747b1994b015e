#pragma once

#include "engine/core/Component.h"

namespace game {

// A target of the per-section flow: hitting the last one of a section ends
// it. No content uses it yet; it marks where such a target sits.
class SampleTarget : public engine::Component {};

}  // namespace game
