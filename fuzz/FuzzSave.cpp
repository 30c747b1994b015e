// The save loader on any bytes: never a crash, and whatever it accepts it
// writes back to a text it accepts again unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/app/SavedData.h"
#include "game/app/SavedDataController.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    game::SavedData record;
    std::string why;
    if (!game::SavedDataController::FromJson(text, record, why)) return 0;
    const std::string written = game::SavedDataController::ToJson(record);
    game::SavedData again;
    if (!game::SavedDataController::FromJson(written, again, why)) std::abort();
    if (game::SavedDataController::ToJson(again) != written) std::abort();
    return 0;
}
