#pragma once

#include "engine/core/Component.h"

namespace game {

// Base of every shop slot, so a panel's grid can hold any kind.
class UISkinSlotBase : public engine::Component {};

}  // namespace game
