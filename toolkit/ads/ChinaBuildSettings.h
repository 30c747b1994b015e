#pragma once

#include <string>

#include "engine/serial/Asset.h"
#include "engine/serial/FieldVisitor.h"

namespace toolkit {

// One build flavour of the publisher's SDK. The access token is a secret of
// the build machine: it is filled in at build time, never kept in the
// repository (the data leaves it empty), and no game code reads it.
struct HalverdBuildSettings {
    std::string bundleId;
    std::string accessToken;
    std::string appName;

    void Visit(engine::FieldVisitor& v);
};

// The publisher SDK's settings for the worldwide and the China builds. Read
// by the build tooling only.
class ChinaBuildSettings : public engine::Asset {
public:
    HalverdBuildSettings wwSettings;
    HalverdBuildSettings chinaSettings;
    bool testMode = false;

    void Visit(engine::FieldVisitor& v) override;
    // A token written into the data would end up in the repository: refused.
    void AfterLoad(engine::AssetProblems& problems) override;
};

}  // namespace toolkit
