#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/backends/sdl_gl/Font.h"
#include "engine/backends/sdl_gl/GlApi.h"
#include "engine/backends/sdl_gl/GlMeshCache.h"
#include "engine/backends/sdl_gl/GlProgram.h"
#include "engine/backends/sdl_gl/GlShaders.h"
#include "engine/backends/sdl_gl/GlTextureCache.h"
#include "engine/backends/sdl_gl/QuadBatch.h"
#include "engine/backends/sdl_gl/RenderQueue.h"
#include "engine/backends/sdl_gl/UiGeometry.h"
#include "engine/physics/Layers.h"

namespace engine {

class Camera;
class Light;
class RenderSettings;
class Scene;

struct RendererSettings {
    std::string fontPath = Font::kDefaultPath;  // the default font of texts
    int shadowMapSize = 1024;                   // texels across; 0 turns shadows off
    float shadowDistance = 35.0f;               // how far ahead of the camera shadows show
    float shadowStrength = 0.7f;                // 1: no direct light in shadow
    float exposure = 1.0f;                      // scales light before the filmic curve
    LayerMask visibleLayers = LayerMask::Everything();
};

// Draws a scene through its main camera with OpenGL ES 3.0: shadows from the
// first directional light that has them on, opaque meshes batched by
// material, the sky (the sky material's panorama, else a gradient), blended
// meshes back to front, particles, world-space interface, then the overlay
// interface on top.
class GlRenderer {
public:
    struct FrameStats {
        int drawCalls = 0;
        int batches = 0;    // mesh batches of the main view
        int instances = 0;  // meshes drawn in the main view
        int culled = 0;
        int shadowCasters = 0;
        int triangles = 0;        // of the meshes in the main view
        int shadowTriangles = 0;  // of the meshes drawn into the shadow map
        int particles = 0;
        int uiTriangles = 0;
    };

    explicit GlRenderer(RendererSettings settings = {});
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Builds the programs and buffers; needs the context current. False with
    // `error` when the driver refuses them.
    bool Init(std::string& error);
    // One frame into the default framebuffer, `width` x `height` pixels.
    void Render(Scene& scene, int width, int height);

    const FrameStats& Stats() const { return stats_; }
    const RendererSettings& Settings() const { return settings_; }
    // The default font, loaded on first use; null (said once) when it cannot be read.
    Font* DefaultFont();
    // The font for a text's font path ("" for the default), loaded on first use.
    Font* FontFor(const std::string& path);

private:
    struct SurfaceUniforms {
        GLint viewProj, shadowViewProj, uvTransform, shadowNormalOffset, color, colorAdd, emission, texture, lightDir,
            lightColor, skyAmbient, groundAmbient, shadowMap, shadowStrength, eye, fogColor, fog, exposure;
    };
    // One compiled combination of lighting, texture and shadows.
    struct SurfaceVariant {
        std::unique_ptr<GlProgram> program;
        SurfaceUniforms u{};
        std::uint64_t frame = 0;  // the frame whose shared uniforms it holds
        bool failed = false;
    };
    struct Environment {
        glm::vec3 lightDir{0.0f, 1.0f, 0.0f};
        glm::vec3 lightColor{0.0f};
        glm::vec3 skyAmbient{0.4f}, groundAmbient{0.3f};
        glm::vec3 fogColor{0.5f};
        glm::vec3 fog{0.0f};  // start, end, on
        glm::vec3 skyTop{0.4f, 0.6f, 0.9f}, skyHorizon{0.8f, 0.9f, 1.0f}, skyBelow{0.7f};
        SkyParams sky;
    };
    // What every surface program of a frame shares.
    struct FrameUniforms {
        glm::mat4 viewProj{1.0f};
        glm::vec3 eye{0.0f};
        Environment env;
    };

    SurfaceVariant* Variant(const SurfaceVariantKey& key, std::string* error = nullptr);
    void UseVariant(SurfaceVariant& v);
    Environment ReadEnvironment(const Camera& camera, const Light* sun) const;
    bool RenderShadows(const std::vector<MeshRenderer*>& renderers, const Camera& camera, const Light& sun,
                       float lowestReceiver);
    void UploadInstances(const std::vector<DrawInstance>& instances);
    // Points every instance attribute of the bound vertex array at the
    // instances from `firstInstance` on, the normal matrices too even where
    // the shader reads none: an enabled attribute with no buffer behind it
    // fails the draw in WebGL (desktop drivers let it pass).
    void PointInstances(std::uint32_t firstInstance);
    void DrawBatches(const std::vector<DrawBatch>& batches, bool shadowsOn);
    // The panorama when the sky material names one that can be read, else the gradient.
    void DrawSky(const Camera& camera, const Environment& env);
    bool DrawSkyPanorama(const Camera& camera, const Environment& env);
    GlProgram* SkyPanoramaProgram();
    void DrawQuads(const QuadBatch& batch, const glm::mat4& matrix);
    // The texture a run samples (0: none).
    GLuint BindQuadTexture(const QuadRun& run);
    // The program for a run's mode, with or without a texture; built on first
    // use, null (said once) when the driver refuses it.
    GlProgram* QuadProgram(QuadMode mode, bool texture, std::string* error = nullptr);

    RendererSettings settings_;
    bool ready_ = false;
    SurfaceVariant variants_[SurfaceVariantKey::kCount];
    SurfaceVariant* current_ = nullptr;
    FrameUniforms frame_;
    std::uint64_t frameIndex_ = 0;
    GlProgram shadow_, sky_;
    std::unique_ptr<GlProgram> skyPanorama_;  // built when a panorama is first drawn
    bool skyPanoramaFailed_ = false;
    static constexpr int kQuadModes = 5;
    std::unique_ptr<GlProgram> quads_[kQuadModes][2];
    bool quadFailed_[kQuadModes][2] = {};
    GLuint instanceBuffer_ = 0;
    GLsizeiptr instanceCapacity_ = 0;
    GLuint skyArray_ = 0, skyVertices_ = 0, skyIndices_ = 0;
    GLsizei skyIndexCount_ = 0;
    GLuint quadArray_ = 0, quadVertices_ = 0, quadIndices_ = 0;
    GLsizeiptr quadVertexCapacity_ = 0, quadIndexCapacity_ = 0;
    GLuint shadowFramebuffer_ = 0, shadowTexture_ = 0;
    GLuint surfaceSampler_ = 0;  // how mesh surfaces filter their textures
    bool shadowsWork_ = false;
    glm::mat4 shadowViewProj_{1.0f};
    float shadowTexelWorld_ = 0.0f;

    GlMeshCache meshes_;
    GlTextureCache textures_;
    RenderQueue queue_, casters_;
    QuadBatch particles_;
    UiGeometry ui_;

    struct FontEntry {
        std::shared_ptr<Font> font;
        GLuint texture = 0;
        std::uint32_t uploadedVersion = 0;
    };
    std::unordered_map<std::string, FontEntry> fonts_;  // by path; a null font when it failed
    FrameStats stats_;
};

}  // namespace engine
