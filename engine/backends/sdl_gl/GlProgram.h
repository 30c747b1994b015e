#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/backends/sdl_gl/GlApi.h"

namespace engine {

// A linked vertex + fragment shader pair with its uniforms looked up by name
// once and kept.
class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links; on failure `error` holds the driver's log.
    bool Build(std::string_view name, const char* vertexSource, const char* fragmentSource, std::string& error);
    void Use() const { glUseProgram(program_); }
    GLint Uniform(const char* name);
    GLuint Id() const { return program_; }

private:
    GLuint program_ = 0;
    std::unordered_map<std::string, GLint> uniforms_;
};

}  // namespace engine
