/*
 * Binds each interface class to the string by which the registry knows it, so these strings must
 * stay in step with the names used in the data. One call fills the registry passed in and keeps no
 * state of its own. Some component types also expose methods by name, while UiMotionClips goes in
 * through the asset call instead of the component call.
 */
#include "engine/ui/UiTypes.h"

#include "engine/serial/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiMotion.h"
#include "engine/ui/UiMotionClips.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"

namespace engine {

void RegisterUiTypes(TypeRegistry& registry) {
    registry.RegisterComponent<Canvas>("Canvas").Method("UpdateLayout", &Canvas::UpdateLayout);
    registry.RegisterComponent<UiRect>("UiRect");
    registry.RegisterComponent<CanvasGroup>("CanvasGroup");
    registry.RegisterComponent<Image>("Image");
    registry.RegisterComponent<UiText>("UiText");
    registry.RegisterComponent<Button>("Button").Method("Click", &Button::Click);
    registry.RegisterComponent<Toggle>("Toggle").Method("Click", &Toggle::Click);
    // Method calls chain, so one registration can expose several names. Renaming the C++ method
    // does not change the exposed string.
    registry.RegisterComponent<InputField>("InputField")
        .Method("Focus", &InputField::Focus)
        .Method("EndEdit", &InputField::EndEdit);
    registry.RegisterComponent<GridLayout>("GridLayout").Method("ApplyLayout", &GridLayout::ApplyLayout);
    registry.RegisterComponent<EventSystem>("EventSystem");
    registry.RegisterComponent<UiMotion>("UiMotion").Method("Apply", &UiMotion::Apply);
    registry.RegisterAsset<UiMotionClips>("UiMotionClips");
}

}  // namespace engine
