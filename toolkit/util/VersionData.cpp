/*
 * Exchanges the build's version fields with a visitor and derives from them one comparable number
 * and several display strings.
 */
#include "toolkit/util/VersionData.h"

namespace toolkit {

void VersionData::Visit(engine::FieldVisitor& v) {
    engine::Field(v, "VersionMajor", VersionMajor);
    engine::Field(v, "VersionMinor", VersionMinor);
    engine::Field(v, "VersionBuild", VersionBuild);
    engine::Field(v, "CloudBuildNumber", CloudBuildNumber);
    engine::Field(v, "Branch", Branch);
    engine::Field(v, "CommitId", CommitId);
}

// 1.2.3 gives 1002003. Codes order like versions only while minor and build stay below 1000:
// 1.0.1000 and 1.1.0 both give 1001000.
int VersionData::GetVersionCode() const { return VersionMajor * 1000000 + VersionMinor * 1000 + VersionBuild; }

std::string VersionData::GetVersionLongName() const {
    return std::to_string(VersionMajor) + "." + std::to_string(VersionMinor) + "." + std::to_string(VersionBuild);
}

std::string VersionData::GetVersionName() const {
    return std::to_string(VersionMajor) + "." + std::to_string(VersionMinor);
}

// With the default field values this reads "local-unknown".
std::string VersionData::GetSourceVersion() const { return Branch + "-" + CommitId; }

std::string VersionData::GetFullDebugVersion() const {
    return GetVersionLongName() + "-" + std::to_string(CloudBuildNumber) + "-" + Branch + "-" + CommitId;
}

}  // namespace toolkit
