#pragma once

#include <memory>
#include <vector>

#include "engine/serial/Asset.h"
#include "toolkit/localization/LocaleDef.h"

namespace toolkit {

// The languages the game ships, in order; the first is the default one.
//   {"type": "LocalesList", "locales": ["@locales/en", "@locales/fr"]}
class LocalesList : public engine::Asset {
public:
    std::vector<std::shared_ptr<LocaleDef>> locales;

    void Visit(engine::FieldVisitor& v) override;
    // An empty list is allowed (the manager reports it); a hole in it is not.
    void AfterLoad(engine::AssetProblems& problems) override;

    // The first locale; null for an empty list.
    LocaleDef* Default() const { return locales.empty() ? nullptr : locales.front().get(); }
};

}  // namespace toolkit
