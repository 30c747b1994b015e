// A locale file on any bytes: it loads or is refused, and every text it holds
// formats (or is refused as a format) without a crash.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "engine/serial/AssetDatabase.h"
#include "engine/serial/JsonText.h"
#include "engine/serial/LoadError.h"
#include "toolkit/localization/CompositeFormat.h"
#include "toolkit/localization/LocaleDef.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static engine::AssetDatabase& db = fuzz::GameAssets();
    std::string why;
    auto json = engine::JsonText::Parse(std::string_view(reinterpret_cast<const char*>(data), size), why);
    if (!json || !json->is_object()) return 0;
    (*json)["type"] = "LocaleDef";
    try {
        auto locale = std::dynamic_pointer_cast<toolkit::LocaleDef>(db.AddAsset("fuzz/Locale", *json));
        const std::vector<std::string> args = {"12", "PLAYER", "-3"};
        for (const auto& [key, value] : locale->keys) toolkit::CompositeFormat::Format(value, args);
    } catch (const engine::LoadError&) {
    }
    return 0;
}
