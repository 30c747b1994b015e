#pragma once

#include "engine/ui/Graphic.h"

namespace toolkit {

// An invisible touch area: a graphic that draws nothing (the renderer draws
// only pictures and texts) and that every hit inside its rectangle reaches,
// as the graphic's own hit rule already says.
// Data: {"type": "UITouchable"} next to a UiRect.
class UITouchable : public engine::Graphic {};

}  // namespace toolkit
