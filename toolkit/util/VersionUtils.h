#pragma once

#include <memory>
#include <string>

#include "toolkit/util/VersionData.h"

namespace toolkit {

class VersionUtils {
public:
    // Resource name of the build's VersionData.
    static constexpr const char* VersionDataPath = "Version";

    // The build's version, or null when the resource is missing or unreadable
    // (unreadable is logged).
    static std::shared_ptr<VersionData> GetVersionData();
    // "major.minor.build" of the build's version, shown to players; empty
    // without the resource.
    static std::string GetVersionLongName();
    // Writes the resource back; only tools that edit the game may do so.
    static void SaveVersionData(VersionData& version);
};

}  // namespace toolkit
