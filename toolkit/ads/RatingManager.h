#pragma once

#include <memory>

#include "toolkit/ads/RatingConf.h"
#include "toolkit/util/UniqueInstance.h"

namespace toolkit {

// Opens the store page where players rate the game, for the platform the
// game runs on.
class RatingManager : public UniqueInstance<RatingManager> {
public:
    std::shared_ptr<RatingConf> conf;

    void Visit(engine::FieldVisitor& v) override;

    // True when this platform's page was handed to the system.
    bool OpenRating();
    // Through the scene's rating manager, if there is one.
    static void TryOpenRating();
};

}  // namespace toolkit
