/*
 * Answers bridge requests with the empty handle or no result.
 */
#include "toolkit/ads/DesktopAndroidBridge.h"

#include "engine/platform/Log.h"

namespace toolkit {

IAndroidBridge::Handle DesktopAndroidBridge::FindClass(const std::string& className) {
    engine::Log::Info("Android bridge: no class " + className + " on this platform");
    // SDKProxy takes 0 as class not found and then skips both the field lookup and Call, so with
    // this bridge its requests end there.
    return 0;
}

IAndroidBridge::Handle DesktopAndroidBridge::GetStaticObjectField(Handle, const std::string&) { return 0; }

std::optional<std::string> DesktopAndroidBridge::Call(Handle, const std::string& method,
                                                      const std::vector<std::string>&) {
    engine::Log::Info("Android bridge: " + method + " not called, no Android on this platform");
    return std::nullopt;
}

}  // namespace toolkit
