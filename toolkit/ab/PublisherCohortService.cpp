/*
 * Holds the one service that the whole program shares, creating a desktop one on demand.
 */
#include "toolkit/ab/PublisherCohortService.h"

#include "toolkit/ab/DesktopPublisherCohortService.h"

namespace toolkit {

namespace {
std::shared_ptr<PublisherCohortService>& Slot() {
    // Built at the first call, so it does not depend on the initialization order of other globals.
    static std::shared_ptr<PublisherCohortService> service;
    return service;
}
}  // namespace

PublisherCohortService& PublisherCohortService::Current() {
    // Also runs after SetCurrent(nullptr). A reference returned earlier can dangle once the
    // service is replaced, so ask again instead of keeping it.
    if (!Slot()) Slot() = std::make_shared<DesktopPublisherCohortService>();
    return *Slot();
}

void PublisherCohortService::SetCurrent(std::shared_ptr<PublisherCohortService> service) {
    Slot() = std::move(service);
}

}  // namespace toolkit
