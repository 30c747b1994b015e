// One --control line on any bytes, against a running game: every line gets
// one answer that is a JSON object with "ok", and the driver goes on.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "automation/ControlSession.h"
#include "automation/GameHost.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static automation::GameHost* host = fuzz::Game();
    static automation::ControlSession session(*host);
    std::string line(reinterpret_cast<const char*>(data), size);
    // One line: the driver splits its input at line ends.
    if (line.find('\n') != std::string::npos) return 0;
    // Long advances are the game's own time, not the driver's parsing: keep
    // each input to a few frames so the fuzzer stays fast.
    const nlohmann::json command = nlohmann::json::parse(line, nullptr, false);
    if (command.is_object()) {
        for (const char* count : {"frames", "seconds"})
            if (command.contains(count) && command[count].is_number() && command[count].get<double>() > 10) return 0;
    }
    const std::string answer = session.Handle(line);
    const nlohmann::json parsed = nlohmann::json::parse(answer, nullptr, false);
    if (!parsed.is_object() || !parsed.contains("ok")) std::abort();
    return 0;
}
