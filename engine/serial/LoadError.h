#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// Broken designer data: the message names the file, the field path and what
// was expected. Thrown only by loaders, never through frame callbacks.
class LoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace engine
