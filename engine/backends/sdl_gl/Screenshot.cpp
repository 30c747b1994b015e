/*
 * Turns the frame GL has drawn into a PNG on disk. ReadFramebuffer hands back tightly packed RGBA
 * rows in GL's bottom-up order, and WritePng expects just that layout, flips it and streams the
 * encoded bytes through a callback into a C file. CanWrite touches no pixels: it checks a path
 * beforehand. The two that can fail report through a false result and an error text.
 */
#include "engine/backends/sdl_gl/Screenshot.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include <unistd.h>

#include <stb_image_write.h>

#include "engine/backends/sdl_gl/GlApi.h"

namespace engine {

namespace {
// The encoder's callback returns nothing, so a failed write is remembered here for WritePng to
// find afterwards.
struct Output {
    std::FILE* file;
    bool failed = false;
    int error = 0;
};
void WriteToFile(void* context, void* data, int size) {
    auto* out = static_cast<Output*>(context);
    // After one failure later chunks are dropped, which also keeps the errno of the first failure.
    if (out->failed) return;
    if (std::fwrite(data, 1, static_cast<std::size_t>(size), out->file) != static_cast<std::size_t>(size)) {
        out->failed = true;
        out->error = errno;
    }
}
}  // namespace

bool Screenshot::WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
                          std::string& error) {
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    // A negative width makes rowBytes huge, but the sign tests come first and stop the product
    // from being used.
    if (width <= 0 || height <= 0 || rgba.size() < rowBytes * static_cast<std::size_t>(height)) {
        error = "no picture to write (" + std::to_string(width) + "x" + std::to_string(height) + ")";
        return false;
    }
    // Top row first for the file, and no see-through pixels.
    std::vector<std::uint8_t> flipped(rowBytes * static_cast<std::size_t>(height));
    // With height 3, output rows 0, 1, 2 come from source rows 2, 1, 0.
    for (int y = 0; y < height; ++y)
        std::memcpy(&flipped[static_cast<std::size_t>(y) * rowBytes],
                    &rgba[static_cast<std::size_t>(height - 1 - y) * rowBytes], rowBytes);
    for (std::size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;

    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    Output out{file};
    const int ok = stbi_write_png_to_func(WriteToFile, &out, width, height, 4, flipped.data(),
                                          static_cast<int>(rowBytes));
    // fclose flushes what is still buffered, so a full disk may show up only here.
    const bool closed = std::fclose(file) == 0;
    if (!closed && !out.failed) out = {nullptr, true, errno};
    if (!ok || out.failed) {
        error = "cannot write " + path + ": " + (ok ? std::strerror(out.error) : "the PNG could not be encoded");
        // A half-written picture is not left behind.
        std::remove(path.c_str());
        return false;
    }
    return true;
}

std::vector<std::uint8_t> Screenshot::ReadFramebuffer(int width, int height) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

bool Screenshot::CanWrite(const std::string& path, std::string& error) {
    namespace fs = std::filesystem;
    if (path.empty()) {
        error = "no file name";
        return false;
    }
    // A bare name such as shot.png has an empty parent, which means the current folder.
    fs::path folder = fs::path(path).parent_path();
    if (folder.empty()) folder = ".";
    std::error_code ec;
    if (fs::is_directory(path, ec)) {
        error = path + " is a folder";
        return false;
    }
    if (!fs::is_directory(folder, ec)) {
        error = "the folder " + folder.string() + " does not exist";
        return false;
    }
    if (::access(folder.c_str(), W_OK) != 0) {
        error = "the folder " + folder.string() + " is not writable";
        return false;
    }
    if (fs::exists(path, ec) && ::access(path.c_str(), W_OK) != 0) {
        error = path + " is not writable";
        return false;
    }
    return true;
}

}  // namespace engine
