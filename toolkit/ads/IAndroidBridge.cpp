/*
 * Holds the process-wide bridge, creating the desktop one on demand.
 */
#include "toolkit/ads/IAndroidBridge.h"

#include "toolkit/ads/DesktopAndroidBridge.h"

namespace toolkit {

namespace {
// A local static is built on first use, so static initialisation order does not matter.
std::shared_ptr<IAndroidBridge>& Slot() {
    static std::shared_ptr<IAndroidBridge> bridge;
    return bridge;
}
}  // namespace

IAndroidBridge& IAndroidBridge::Current() {
    if (!Slot()) Slot() = std::make_shared<DesktopAndroidBridge>();
    return *Slot();
}

void IAndroidBridge::SetCurrent(std::shared_ptr<IAndroidBridge> bridge) { Slot() = std::move(bridge); }

}  // namespace toolkit
