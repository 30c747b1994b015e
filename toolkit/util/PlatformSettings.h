#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace toolkit {

// Reads integer system settings of the device (Android's Settings.System
// table). The phone build installs a reader backed by the platform bridge;
// on the desktop there is no such table and every setting reads as 0.
class PlatformSettings {
public:
    using IntReader = std::function<std::optional<int>(std::string_view name)>;

    // The setting's value, or nullopt when the platform could not answer.
    static std::optional<int> GetSystemInt(std::string_view name);

    // Replaces the reader; returns the previous one. An empty reader restores
    // the desktop answer.
    static IntReader SetSystemIntReader(IntReader reader);
};

}  // namespace toolkit
