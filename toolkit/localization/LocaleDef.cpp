#include "toolkit/localization/LocaleDef.h"

#include "engine/serial/FieldVisitor.h"

namespace toolkit {

namespace {

// One text as translators write it: an ordered list of these reads better by
// hand than two parallel lists, and a refusal can point at the entry.
struct KeyEntry {
    std::string key;
    std::string value;
    void Visit(engine::FieldVisitor& v) {
        engine::Field(v, "key", key);
        engine::Field(v, "value", value);
    }
};

}  // namespace

void LocaleDef::Visit(engine::FieldVisitor& v) {
    engine::Field(v, "language", language);
    engine::Field(v, "languageCode", languageCode);

    std::vector<KeyEntry> entries;
    entries.reserve(keys.Count());
    for (const auto& [key, value] : keys) entries.push_back({key, value});
    engine::Field(v, "keys", entries);
    keys.Clear();
    duplicateKeys.clear();
    emptyKeyEntries.clear();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const KeyEntry& e = entries[i];
        if (e.key.empty()) {
            emptyKeyEntries.push_back(i);
            continue;
        }
        if (keys.ContainsKey(e.key)) duplicateKeys.push_back(e.key);
        keys.Set(e.key, e.value);
    }
}

void LocaleDef::AfterLoad(engine::AssetProblems& problems) {
    const int number = static_cast<int>(language);
    if (!engine::LanguageFromInt(number))
        problems.Fail("language", "expected a language number from 0 to " + std::to_string(engine::kLanguageCount - 1) +
                                      ", got " + std::to_string(number));
    for (std::size_t i : emptyKeyEntries)
        problems.Fail("keys[" + std::to_string(i) + "].key", "expected a key, got an empty text");
    for (const std::string& key : duplicateKeys)
        problems.Fail("keys", "key \"" + key + "\" is listed more than once");
}

const std::string* LocaleDef::Find(std::string_view key) const {
    // The dictionary is keyed by std::string; most keys are short enough for
    // this copy to stay in the string's own buffer.
    return keys.Find(std::string(key));
}

}  // namespace toolkit
