#pragma once

#include <string>

#include "engine/serial/Asset.h"
#include "engine/serial/FieldVisitor.h"

namespace toolkit {

// The build's version, written by the build into the "Version" resource.
class VersionData : public engine::Asset {
public:
    int VersionMajor = 0;
    int VersionMinor = 1;
    int VersionBuild = 1;
    int CloudBuildNumber = 0;
    std::string Branch = "local";
    std::string CommitId = "unknown";

    void Visit(engine::FieldVisitor& v) override;

    // major * 1000000 + minor * 1000 + build
    int GetVersionCode() const;
    // "major.minor.build", shown to players
    std::string GetVersionLongName() const;
    // "major.minor", the build name sent to analytics
    std::string GetVersionName() const;
    // "branch-commit"
    std::string GetSourceVersion() const;
    // "major.minor.build-cloudBuild-branch-commit", for the debug panel
    std::string GetFullDebugVersion() const;
};

}  // namespace toolkit
