#pragma once

#include "toolkit/ads/IAndroidBridge.h"

namespace toolkit {

// No Android here: every request is logged and nothing is found or answered,
// so callbacks the Android side would send never come.
class DesktopAndroidBridge : public IAndroidBridge {
public:
    Handle FindClass(const std::string& className) override;
    Handle GetStaticObjectField(Handle classHandle, const std::string& field) override;
    std::optional<std::string> Call(Handle object, const std::string& method,
                                    const std::vector<std::string>& args) override;
    void Release(Handle handle) override {}
};

}  // namespace toolkit
