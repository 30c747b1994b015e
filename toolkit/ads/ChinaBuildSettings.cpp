/*
 * Loads the worldwide and China build settings through one shared field layout, then checks that
 * neither carries an access token.
 */
#include "toolkit/ads/ChinaBuildSettings.h"

namespace toolkit {

void HalverdBuildSettings::Visit(engine::FieldVisitor& v) {
    engine::Field(v, "bundleId", bundleId);
    engine::Field(v, "accessToken", accessToken);
    engine::Field(v, "appName", appName);
}

void ChinaBuildSettings::Visit(engine::FieldVisitor& v) {
    engine::Field(v, "wwSettings", wwSettings);
    engine::Field(v, "chinaSettings", chinaSettings);
    engine::Field(v, "testMode", testMode);
}

void ChinaBuildSettings::AfterLoad(engine::AssetProblems& problems) {
    // Worded as what the field must be. Both tokens are checked, so one load can report two
    // problems.
    const char* what = "empty: the access token is set by the build, not in the data";
    if (!wwSettings.accessToken.empty()) problems.Fail("wwSettings.accessToken", what);
    if (!chinaSettings.accessToken.empty()) problems.Fail("chinaSettings.accessToken", what);
}

}  // namespace toolkit
