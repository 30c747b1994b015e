// The designers' data loader on any bytes, with every game type registered and
// the shipped assets beside it (so "@path" references resolve): a template or
// a data asset loads or is refused with a LoadError, nothing else.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "engine/serial/AssetDatabase.h"
#include "engine/serial/JsonText.h"
#include "engine/serial/LoadError.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static engine::AssetDatabase& db = fuzz::GameAssets();
    std::string why;
    auto json = engine::JsonText::Parse(std::string_view(reinterpret_cast<const char*>(data), size), why);
    if (!json) return 0;
    try {
        if (json->is_object() && json->contains("type"))
            db.AddAsset("fuzz/Input", *json);
        else
            db.AddTemplate("fuzz/Input", *json);
    } catch (const engine::LoadError&) {
    }
    return 0;
}
