#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Pictures of the frame as PNG files.
class Screenshot {
public:
    // Writes RGBA pixels whose rows run bottom first (as GL reads them) to a
    // PNG, opaque. False with `error` saying why when the file cannot be written.
    static bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
                         std::string& error);
    // The current framebuffer's pixels, bottom row first (a GL context must be current).
    static std::vector<std::uint8_t> ReadFramebuffer(int width, int height);
    // Whether a file could be created at `path` (its folder exists and is writable),
    // so a long run can refuse a bad path before it starts.
    static bool CanWrite(const std::string& path, std::string& error);
};

}  // namespace engine
