#pragma once

#include <memory>

#include "toolkit/util/VersionData.h"

namespace toolkit {

class VersionUtils {
public:
    // Resource name of the build's VersionData.
    static constexpr const char* VersionDataPath = "Version";

    // The build's version, or null when the resource is missing or unreadable
    // (unreadable is logged).
    static std::shared_ptr<VersionData> GetVersionData();
    // Writes the resource back; only tools that edit the game may do so.
    static void SaveVersionData(VersionData& version);
};

}  // namespace toolkit
