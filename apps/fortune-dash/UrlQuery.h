#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace app {

// The game's options from a page address's query, as command-line arguments
// for Options::Parse: "?seed=7&autoplay=1&levels=1" gives
// {"--seed", "7", "--autoplay", "--levels", "1"}. Values are percent-decoded
// ('+' is a space). A switch is on for "1", "true", "yes" or no value, off
// (left out) for anything else. Keys a page has no use for (files, the
// terminal driver) and keys the game does not know (a link's tracking tags)
// are left out and named in `ignored`.
std::vector<std::string> QueryToArguments(std::string_view query, std::vector<std::string>* ignored = nullptr);

}  // namespace app
