// The preferences file on any bytes: read back as values or dropped, never a crash.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "FuzzSupport.h"
#include "engine/platform/Prefs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = (fuzz::UseScratchDataFolder(), true);
    (void)ready;
    std::ofstream(engine::Prefs::FilePath(), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    engine::Prefs::ResetForTests();
    engine::Prefs::GetInt("SoundOn", 1);
    engine::Prefs::GetString("ab_cohort");
    engine::Prefs::HasKey("");
    return 0;
}
