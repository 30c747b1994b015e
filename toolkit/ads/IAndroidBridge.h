#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace toolkit {

// What the SDK proxy needs of the platform's bridge to Android code: a class
// by name, one of its static fields, a call on an object. Handles are opaque;
// 0 is none. The phone build installs a bridge over the platform's native
// interface; elsewhere DesktopAndroidBridge stands in and answers nothing.
class IAndroidBridge {
public:
    using Handle = std::uint64_t;

    virtual ~IAndroidBridge() = default;

    virtual Handle FindClass(const std::string& className) = 0;
    virtual Handle GetStaticObjectField(Handle classHandle, const std::string& field) = 0;
    // The call's result as text; nullopt when there is none.
    virtual std::optional<std::string> Call(Handle object, const std::string& method,
                                            const std::vector<std::string>& args) = 0;
    virtual void Release(Handle handle) = 0;

    // The bridge in use: the desktop stand-in until another is installed.
    static IAndroidBridge& Current();
    // Installs a bridge; null goes back to the desktop stand-in.
    static void SetCurrent(std::shared_ptr<IAndroidBridge> bridge);
};

}  // namespace toolkit
