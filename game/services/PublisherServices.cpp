/*
 * Holds the process-wide publisher services, building the desktop ones whenever the slot is empty
 * at a request.
 */
#include "game/services/PublisherServices.h"

#include "game/services/DesktopPublisherServices.h"

namespace game {

namespace {
std::shared_ptr<PublisherServices>& Slot() {
    static std::shared_ptr<PublisherServices> services;
    return services;
}
}  // namespace

PublisherServices& PublisherServices::Instance() {
    if (!Slot()) Slot() = std::make_shared<DesktopPublisherServices>();
    return *Slot();
}

// The slot gives up its share of the old object, so don't keep references from Instance() across
// this call.
void PublisherServices::SetInstance(std::shared_ptr<PublisherServices> services) { Slot() = std::move(services); }

}  // namespace game
