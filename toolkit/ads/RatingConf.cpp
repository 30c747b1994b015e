/*
 * Reads the rating pages from data and checks each address on load.
 */
#include "toolkit/ads/RatingConf.h"

namespace toolkit {

void RatingPlatformConf::Visit(engine::FieldVisitor& v) {
    engine::Field(v, "platform", platform);
    engine::Field(v, "ratingUrl", ratingUrl);
}

void RatingConf::Visit(engine::FieldVisitor& v) { engine::Field(v, "platformsConf", platformsConf); }

void RatingConf::AfterLoad(engine::AssetProblems& problems) {
    // The loop goes on after a failure, so one load names each bad entry. Indexes start at 0: the
    // second entry is reported as platformsConf[1].ratingUrl.
    for (std::size_t i = 0; i < platformsConf.size(); ++i)
        if (!engine::Application::IsOpenableUrl(platformsConf[i].ratingUrl))
            problems.Fail("platformsConf[" + std::to_string(i) + "].ratingUrl",
                          "an http:// or https:// address without spaces");
}

}  // namespace toolkit
