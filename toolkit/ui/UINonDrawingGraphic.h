#pragma once

#include "engine/ui/Graphic.h"

namespace toolkit {

// An invisible hit area: a graphic that draws nothing and so never costs a
// rebuild of the interface's geometry; hit tests keep the graphic's default
// rule (anywhere inside its rectangle, when raycastTarget is on).
// Data: {"type": "UINonDrawingGraphic"} next to a UiRect.
class UINonDrawingGraphic : public engine::Graphic {};

}  // namespace toolkit
