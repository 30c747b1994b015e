/*
 * Routes each lookup through one process-wide reader slot, with a logged 0 as the answer while the
 * slot is empty.
 */
#include "toolkit/util/PlatformSettings.h"

#include "engine/platform/Log.h"

namespace toolkit {

namespace {

std::optional<int> DesktopReader(std::string_view name) {
    engine::Log::Info("System setting " + std::string(name) + " does not exist on the desktop: read as 0");
    return 0;
}

// Built on the first call, so static initialisers elsewhere can install a reader before main.
PlatformSettings::IntReader& Reader() {
    static PlatformSettings::IntReader reader;
    return reader;
}

}  // namespace

std::optional<int> PlatformSettings::GetSystemInt(std::string_view name) {
    if (Reader()) return Reader()(name);
    return DesktopReader(name);
}

PlatformSettings::IntReader PlatformSettings::SetSystemIntReader(IntReader reader) {
    IntReader previous = std::move(Reader());
    Reader() = std::move(reader);
    return previous;
}

}  // namespace toolkit
