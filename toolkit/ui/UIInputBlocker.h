#pragma once

#include "engine/core/Component.h"

namespace toolkit {

// Marks an interface element whose area keeps touches from the game (a panel
// behind buttons, a popup's backdrop). UIUtils::IsInputBlocked looks for it on
// every element under the finger.
class UIInputBlocker : public engine::Component {};

}  // namespace toolkit
