/*
 * Turns texture paths into GL texture ids, reading a path from disk on first use and answering
 * from a map after that. A path that fails is stored too, with the shared white texture's id, so
 * it is not tried or logged again until Clear. Creating and deleting need a current GL context,
 * and a newly made texture is left bound to GL_TEXTURE_2D.
 */
#include "engine/backends/sdl_gl/GlTextureCache.h"

#include <filesystem>

#include <stb_image.h>

#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"

namespace engine {

GlTextureCache::~GlTextureCache() { Clear(); }

void GlTextureCache::Clear() {
    // Failed paths all hold the id of white_, so it is skipped here and deleted once below.
    for (auto& [path, id] : textures_)
        if (id != white_) glDeleteTextures(1, &id);
    textures_.clear();
    if (white_) glDeleteTextures(1, &white_);
    white_ = 0;
}

GLuint GlTextureCache::White() {
    if (white_) return white_;
    const unsigned char pixel[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    // The default minifying filter expects mipmaps; with its single level the texture would be
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return white_;
}

GLuint GlTextureCache::Get(const std::string& path) {
    if (path.empty()) return 0;
    if (auto it = textures_.find(path); it != textures_.end()) return it->second;
    const GLuint id = Load(path);
    textures_.emplace(path, id);
    return id;
}

std::filesystem::path GlTextureCache::Resolve(const std::string& path) {
    namespace fs = std::filesystem;
    if (fs::path file = Paths::ImageFile(Paths::AssetsFolder(), path); !file.empty()) return file;
    std::error_code ec;
    // The error_code overload reports a failed lookup as false instead of throwing.
    return fs::is_regular_file(path, ec) ? fs::path(path) : fs::path();
}

GLuint GlTextureCache::Load(const std::string& path) {
    const std::filesystem::path file = Resolve(path);
    int w = 0, h = 0, channels = 0;
    // The final 4 makes stb_image expand any file to RGBA, matching the upload format below.
    unsigned char* pixels = file.empty() ? nullptr : stbi_load(file.string().c_str(), &w, &h, &channels, 4);
    if (!pixels) {
        Log::Warning("Texture '" + path + "' cannot be read" + (file.empty() ? " (no such file)" : "") +
                     ": drawn without it");
        return White();
    }
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    stbi_image_free(pixels);
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return id;
}

}  // namespace engine
