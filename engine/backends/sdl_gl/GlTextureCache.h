#pragma once

#include <filesystem>
#include <string>
#include <unordered_map>

#include "engine/backends/sdl_gl/GlApi.h"

namespace engine {

// Textures by their path under assets/ ("textures/gold" reads
// textures/gold.png), loaded once. A texture that cannot be read is logged
// once and draws as plain white, so the colour alone shows.
class GlTextureCache {
public:
    ~GlTextureCache();
    // 0 for an empty path: the caller draws without a texture.
    GLuint Get(const std::string& path);
    GLuint White();
    void Clear();
    // The file a texture path reads: Paths::ImageFile under the assets
    // folder, else the path itself; empty when there is none.
    static std::filesystem::path Resolve(const std::string& path);

private:
    GLuint Load(const std::string& path);
    std::unordered_map<std::string, GLuint> textures_;
    GLuint white_ = 0;
};

}  // namespace engine
