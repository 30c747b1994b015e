#include "game/ui/UiScreenTypes.h"

#include "engine/serial/TypeRegistry.h"
#include "game/ui/UIMenu.h"

namespace game {

void RegisterUiScreenTypes(engine::TypeRegistry& registry) {
    // Every screen registers with .InheritsFrom<UIMenu>() so that its
    // animation's end reaches DisableNow.
    registry.RegisterComponent<UIMenu>("UIMenu").InheritsFrom<toolkit::UIMenuBase>();
}

}  // namespace game
