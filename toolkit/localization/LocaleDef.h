#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Language.h"
#include "engine/serial/Asset.h"
#include "toolkit/util/SerializableDictionary.h"

namespace toolkit {

// The texts of one language. In data:
//   {"type": "LocaleDef", "language": 10, "languageCode": "fr",
//    "keys": [{"key": "play", "value": "JOUER"}, ...]}
// `language` is the platform's language number (engine::Language).
class LocaleDef : public engine::Asset {
public:
    using KeysDic = SerializableDictionary<std::string, std::string>;

    engine::Language language = engine::Language::Unknown;
    std::string languageCode;  // "en", "fr": the debug buttons and --lang
    KeysDic keys;

    void Visit(engine::FieldVisitor& v) override;
    // Refuses a language number outside the platform's list, empty keys and
    // keys listed twice (the second would silently win otherwise).
    void AfterLoad(engine::AssetProblems& problems) override;

    // The text of `key`; null when this locale lacks it.
    const std::string* Find(std::string_view key) const;

private:
    std::vector<std::string> duplicateKeys;  // seen while reading, refused by AfterLoad
    std::vector<std::size_t> emptyKeyEntries;
};

}  // namespace toolkit
