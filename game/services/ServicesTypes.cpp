/*
 * Registers the analytics and ad overlay components by name, and binds the overlay's Close method
 * so that it can be found by name.
 */
#include "game/services/ServicesTypes.h"

#include "engine/serial/TypeRegistry.h"
#include "game/services/AnalyticsController.h"
#include "game/services/DesktopAdPresenter.h"

namespace game {

void RegisterServicesTypes(engine::TypeRegistry& registry) {
    registry.RegisterComponent<AnalyticsController>("AnalyticsController");
    registry.RegisterComponent<DesktopAdPresenter>("DesktopAdPresenter").Method("Close", &DesktopAdPresenter::Close);
}

}  // namespace game
