#pragma once

#include <string>
#include <vector>

#include "engine/platform/Application.h"
#include "engine/serial/Asset.h"
#include "engine/serial/FieldVisitor.h"

namespace engine {
// Platform names as designers write them in data.
template <>
struct EnumNames<RuntimePlatform> {
    static constexpr const char* names[] = {"Desktop", "Android", "IPhone"};
    static constexpr EnumInfo Info() { return {names, 3}; }
};
}  // namespace engine

namespace toolkit {

// Where to send a player who wants to rate the game on one platform.
struct RatingPlatformConf {
    engine::RuntimePlatform platform = engine::RuntimePlatform::Desktop;
    std::string ratingUrl;  // the store page; only http and https are ever opened

    void Visit(engine::FieldVisitor& v);
};

// The store pages for rating, one entry per platform (the first match wins).
class RatingConf : public engine::Asset {
public:
    std::vector<RatingPlatformConf> platformsConf;

    void Visit(engine::FieldVisitor& v) override;
    // Refuses a page that could never be opened, naming the entry.
    void AfterLoad(engine::AssetProblems& problems) override;
};

}  // namespace toolkit
