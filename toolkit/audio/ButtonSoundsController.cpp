/*
 * Forwards each click to the embedded SFX record, which makes a separate player per play, so quick
 * clicks can overlap.
 */
#include "toolkit/audio/ButtonSoundsController.h"

#include "engine/serial/FieldVisitor.h"

namespace toolkit {

void ButtonSoundsController::Visit(engine::FieldVisitor& v) { engine::Field(v, "clickSound", clickSound); }

void ButtonSoundsController::OnButtonClick() { clickSound.Play(&GetTransform()); }

}  // namespace toolkit
