/*
 * Draws a scene's frame with OpenGL ES: shadow map, opaque meshes, sky, transparent meshes,
 * particles, world interface and finally the screen overlay. Init must succeed before Render does
 * anything. Render queues the visible meshes, and DrawBatches picks a shader variant for a batch
 * and draws it from one instance buffer that the shadow pass shares. Programs, fonts and textures
 * are made when first needed, and failed programs and fonts are remembered. Code that binds a
 * program outside UseVariant must clear current_, or the next surface draw could run with the
 * wrong program.
 */
#include "engine/backends/sdl_gl/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/backends/sdl_gl/Billboards.h"
#include "engine/backends/sdl_gl/GlShaders.h"
#include "engine/backends/sdl_gl/ShadowCamera.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"

namespace engine {

namespace {

// 16 floats of model matrix and 9 of normal matrix. PointInstances computes its offsets by hand,
// so padding or a new member would shift what the shaders read.
static_assert(sizeof(DrawInstance) == 25 * sizeof(float), "instances are uploaded as packed floats");
// 3 for position, 2 for texture coordinate and four vec4s: 3 + 2 + 16 = 21, the layout Init
// describes to GL.
static_assert(sizeof(QuadVertex) == 21 * sizeof(float), "quad vertices are uploaded as packed floats");

constexpr int kTextureUnitMain = 0;
constexpr int kTextureUnitShadow = 1;
constexpr int kTextureUnitEmission = 2;
constexpr float kCasterReach = 40.0f;  // metres toward the sun that casters are looked for

glm::vec3 Rgb(const glm::vec4& c) { return glm::vec3(c); }

// An explicitly set colour of the sky material, the way designers give one.
bool SkyColorOf(const Material* m, glm::vec3& out) {
    // Names are tried in order, so _Color wins over _Tint wherever the two stand in the material.
    // When no name matches, `out` is left alone and the caller's default survives.
    if (!m) return false;
    for (const char* name : {"_Color", "_Tint", "_SkyTint"})
        for (const MaterialColor& c : m->Colors())
            if (c.name == name) {
                out = Rgb(c.value);
                return true;
            }
    return false;
}

// Replaces a streaming buffer's contents and leaves the buffer bound. Capacity at least doubles
// when it has to grow: from 1000 bytes, a need of 1200 gives 2000 and a need of 5000 gives 5000.
// For an index buffer the right vertex array must be bound first, since the binding is stored in
// it.
void GrowBuffer(GLenum target, GLuint buffer, GLsizeiptr bytes, GLsizeiptr& capacity, const void* data) {
    glBindBuffer(target, buffer);
    if (bytes > capacity) {
        capacity = std::max<GLsizeiptr>(bytes, capacity * 2);
        glBufferData(target, capacity, nullptr, GL_STREAM_DRAW);
    } else {
        // Orphan the old storage so the driver need not wait for the last frame.
        glBufferData(target, capacity, nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(target, 0, bytes, data);
}

}  // namespace

GlRenderer::GlRenderer(RendererSettings settings) : settings_(std::move(settings)) {}

GlRenderer::~GlRenderer() {
    // The failing returns of Init all come before it creates these objects, so without ready_
    // there is nothing to delete. The GL context must still be current here.
    if (!ready_) return;
    for (auto& [path, entry] : fonts_)
        if (entry.texture) glDeleteTextures(1, &entry.texture);
    glDeleteBuffers(1, &instanceBuffer_);
    glDeleteVertexArrays(1, &skyArray_);
    glDeleteBuffers(1, &skyVertices_);
    glDeleteBuffers(1, &skyIndices_);
    glDeleteVertexArrays(1, &quadArray_);
    glDeleteBuffers(1, &quadVertices_);
    glDeleteBuffers(1, &quadIndices_);
    if (shadowFramebuffer_) glDeleteFramebuffers(1, &shadowFramebuffer_);
    if (shadowTexture_) glDeleteTextures(1, &shadowTexture_);
    if (surfaceSampler_) glDeleteSamplers(1, &surfaceSampler_);
}

// Returns the surface program for a set of features, building it the first time. A failure is
// remembered, so a broken variant is neither compiled nor reported again on later draws. The
// message goes to `error` when the caller gives one and to the log otherwise.
GlRenderer::SurfaceVariant* GlRenderer::Variant(const SurfaceVariantKey& key, std::string* error) {
    SurfaceVariant& v = variants_[key.Index()];
    if (v.program) return &v;
    if (v.failed) return nullptr;
    auto program = std::make_unique<GlProgram>();
    const std::string vs = GlShaders::Source(GlShaders::kSurfaceVertex, key);
    const std::string fs = GlShaders::Source(GlShaders::kSurfaceFragment, key);
    std::string problem;
    if (!program->Build("surface", vs.c_str(), fs.c_str(), problem)) {
        v.failed = true;
        if (error)
            *error = problem;
        else
            Log::Error("A surface shader does not build; what uses it is not drawn: " + problem);
        return nullptr;
    }
    GlProgram& p = *program;
    // Filled by position: this list must follow the order of the members of SurfaceUniforms.
    v.u = {p.Uniform("uViewProj"),  p.Uniform("uShadowViewProj"), p.Uniform("uUvTransform"),
           p.Uniform("uShadowNormalOffset"), p.Uniform("uColor"), p.Uniform("uColorAdd"),
           p.Uniform("uEmission"),  p.Uniform("uTexture"),        p.Uniform("uLightDir"),
           p.Uniform("uLightColor"), p.Uniform("uSkyAmbient"),    p.Uniform("uGroundAmbient"),
           p.Uniform("uShadowMap"), p.Uniform("uShadowStrength"), p.Uniform("uEye"),
           p.Uniform("uFogColor"),  p.Uniform("uFog"),            p.Uniform("uExposure")};
    // glUniform calls act on the program in use. Texture units are part of the program's state, so
    // setting them once after the build is enough.
    p.Use();
    glUniform1i(v.u.texture, kTextureUnitMain);
    glUniform1i(v.u.shadowMap, kTextureUnitShadow);
    glUniform1i(p.Uniform("uEmissionMap"), kTextureUnitEmission);
    v.program = std::move(program);
    // Use above changed the bound program without UseVariant knowing; clearing this makes it bind
    // again.
    current_ = nullptr;
    return &v;
}

// Binds the variant if another one is current, then loads the frame's shared uniforms the first
// time the variant is used in that frame. A program keeps its uniform values, so later batches of
// the same frame skip the upload. frame_, shadowViewProj_ and shadowTexelWorld_ must therefore be
// final before the first call of a frame.
void GlRenderer::UseVariant(SurfaceVariant& v) {
    if (current_ != &v) {
        v.program->Use();
        current_ = &v;
    }
    if (v.frame == frameIndex_) return;
    v.frame = frameIndex_;
    const SurfaceUniforms& u = v.u;
    const Environment& env = frame_.env;
    // The shaders light in linear space (gamma 2).
    const auto linear = [](const glm::vec3& c) { return c * c; };
    glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, glm::value_ptr(frame_.viewProj));
    glUniformMatrix4fv(u.shadowViewProj, 1, GL_FALSE, glm::value_ptr(shadowViewProj_));
    // One and a half shadow texels in world units: a texel of 0.04 gives an offset of 0.06, so the
    // offset follows the map's resolution.
    glUniform1f(u.shadowNormalOffset, shadowTexelWorld_ * 1.5f);
    glUniform1f(u.shadowStrength, settings_.shadowStrength);
    glUniform3fv(u.lightDir, 1, glm::value_ptr(env.lightDir));
    // Squared as the shaders expect: 0.5 becomes 0.25. The fog colour further down is passed as it
    // is.
    glUniform3fv(u.lightColor, 1, glm::value_ptr(linear(env.lightColor)));
    glUniform3fv(u.skyAmbient, 1, glm::value_ptr(linear(env.skyAmbient)));
    glUniform3fv(u.groundAmbient, 1, glm::value_ptr(linear(env.groundAmbient)));
    glUniform3fv(u.eye, 1, glm::value_ptr(frame_.eye));
    glUniform3fv(u.fogColor, 1, glm::value_ptr(env.fogColor));
    glUniform3fv(u.fog, 1, glm::value_ptr(env.fog));
    glUniform1f(u.exposure, settings_.exposure);
}

// Builds the basic programs first and returns false with the driver's message if one is refused,
// before any buffer exists. The remaining steps create the sky grid, the instance buffer, the
// sampler, the quad layout and the shadow map. A shadow map that cannot be used is only a warning.
bool GlRenderer::Init(std::string& error) {
    // The variant nearly everything uses is built now, to know the driver takes it.
    if (!Variant(SurfaceVariantKey{.lit = true}, &error)) return false;
    const std::string shadowVs = GlShaders::Source(GlShaders::kShadowVertex);
    const std::string shadowFs = GlShaders::Source(GlShaders::kShadowFragment);
    const std::string skyVs = GlShaders::Source(GlShaders::kSkyVertex);
    const std::string skyFs = GlShaders::Source(GlShaders::kSkyFragment);
    if (!shadow_.Build("shadow", shadowVs.c_str(), shadowFs.c_str(), error) ||
        !sky_.Build("sky", skyVs.c_str(), skyFs.c_str(), error))
        return false;
    // The interface's plainest program, to know the driver takes the quad shaders.
    if (!QuadProgram(QuadMode::Image, false, &error)) return false;

    // The sky's grid over the screen.
    constexpr int kColumns = 8, kRows = 24;
    // 9 by 25 points covering clip space from -1 to 1, which make 8 * 24 * 2 = 384 triangles.
    std::vector<float> grid;
    std::vector<std::uint32_t> gridIndices;
    for (int r = 0; r <= kRows; ++r)
        for (int c = 0; c <= kColumns; ++c) {
            grid.push_back(-1.0f + 2.0f * static_cast<float>(c) / kColumns);
            grid.push_back(-1.0f + 2.0f * static_cast<float>(r) / kRows);
        }
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            // For r = 1, c = 2: i is 11 and up is 20, giving triangles 11, 12, 21 and 11, 21, 20.
            // Both run counter-clockwise, which matters because the sky is drawn with back faces
            // culled.
            const std::uint32_t i = static_cast<std::uint32_t>(r * (kColumns + 1) + c);
            const std::uint32_t up = i + kColumns + 1;
            gridIndices.insert(gridIndices.end(), {i, i + 1, up + 1, i, up + 1, up});
        }
    glGenVertexArrays(1, &skyArray_);
    glBindVertexArray(skyArray_);
    glGenBuffers(1, &skyVertices_);
    glBindBuffer(GL_ARRAY_BUFFER, skyVertices_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(grid.size() * sizeof(float)), grid.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(kAttribPosition);
    glVertexAttribPointer(kAttribPosition, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glGenBuffers(1, &skyIndices_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, skyIndices_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(gridIndices.size() * sizeof(std::uint32_t)),
                 gridIndices.data(), GL_STATIC_DRAW);
    skyIndexCount_ = static_cast<GLsizei>(gridIndices.size());
    glBindVertexArray(0);

    // Has no storage yet; GrowBuffer allocates it on the first upload.
    glGenBuffers(1, &instanceBuffer_);

    // Surfaces read the nearer mip level rather than blending two: half the
    // texel reads over the ground's large share of the screen, and tiling
    // detail hides the steps. Interface images keep their own filtering.
    glGenSamplers(1, &surfaceSampler_);
    glSamplerParameteri(surfaceSampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glSamplerParameteri(surfaceSampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(surfaceSampler_, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glSamplerParameteri(surfaceSampler_, GL_TEXTURE_WRAP_T, GL_REPEAT);

    glGenVertexArrays(1, &quadArray_);
    glBindVertexArray(quadArray_);
    glGenBuffers(1, &quadVertices_);
    glGenBuffers(1, &quadIndices_);
    // Both stay tied to quadArray_: the attribute pointers record the vertex buffer and the array
    // records the index buffer. GrowBuffer gives them new storage under the same names, so this
    // setup holds for later frames.
    glBindBuffer(GL_ARRAY_BUFFER, quadVertices_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndices_);
    const GLsizei stride = sizeof(QuadVertex);
    glEnableVertexAttribArray(kAttribPosition);
    glVertexAttribPointer(kAttribPosition, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(0));
    glEnableVertexAttribArray(kAttribUv);
    glVertexAttribPointer(kAttribUv, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
    const GLuint vec4s[] = {kAttribColor, kAttribShape, kAttribStyle, kAttribOutline};
    for (int i = 0; i < 4; ++i) {
        glEnableVertexAttribArray(vec4s[i]);
        // The four vec4s start at floats 5, 9, 13 and 17, and the last one ends at 21, the size of
        // a QuadVertex.
        glVertexAttribPointer(vec4s[i], 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>((5 + 4 * i) * sizeof(float)));
    }
    glBindVertexArray(0);

    if (settings_.shadowMapSize > 0) {
        const GLsizei size = settings_.shadowMapSize;
        glGenTextures(1, &shadowTexture_);
        // On its own unit: a depth texture left on another one is a kind no
        // other sampler accepts (WebGL refuses the draw).
        glActiveTexture(GL_TEXTURE0 + kTextureUnitShadow);
        glBindTexture(GL_TEXTURE_2D, shadowTexture_);
        glTexStorage2D(GL_TEXTURE_2D, 1, GL_DEPTH_COMPONENT24, size, size);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // ES 3.0 allows linear filtering of a depth texture only with the compare mode on. A
        // lookup then returns the result of testing the reference depth against the stored one,
        // not the depth itself.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glGenFramebuffers(1, &shadowFramebuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
        const GLenum none = GL_NONE;
        // The framebuffer has no colour attachment, so colour output and reading are turned off.
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        shadowsWork_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (!shadowsWork_) Log::Warning("The shadow map cannot be drawn to on this driver: no shadows");
        // Back to the main unit, so that textures bound later do not displace the shadow map.
        glActiveTexture(GL_TEXTURE0 + kTextureUnitMain);
    }
    ready_ = true;
    return true;
}

// Finds a font by path, an empty one meaning the default. The result is stored under the path as
// asked for, even when it is null, so a missing font is searched for and warned about once. The
// warning carries the error of the first attempt.
Font* GlRenderer::FontFor(const std::string& requested) {
    const std::string& path = requested.empty() ? settings_.fontPath : requested;
    auto it = fonts_.find(path);
    if (it == fonts_.end()) {
        std::string error;
        std::shared_ptr<Font> font = Font::Load(path, error);
        if (!font && !requested.empty()) {
            // A designer's font path may be relative to the assets folder, or
            // name a file beside the default font ("DejaVuSans-Bold.ttf").
            std::string second;
            // Joining an absolute path to a folder yields the absolute path, so in that case the
            // same file is simply tried again.
            font = Font::Load((Paths::AssetsFolder() / path).string(), second);
            // With the default font in /usr/share/fonts/truetype/dejavu, "DejaVuSans-Bold.ttf" is
            // looked for in that folder.
            if (!font && std::filesystem::path(path).is_relative())
                font = Font::Load((std::filesystem::path(settings_.fontPath).parent_path() / path).string(), second);
        }
        if (!font) Log::Warning("Font not available (" + error + "): texts using it are not drawn");
        it = fonts_.emplace(path, FontEntry{font}).first;
    }
    return it->second.font.get();
}

Font* GlRenderer::DefaultFont() { return FontFor({}); }

// Collects the frame's light, fog and sky colours from the sun, the render settings and the
// camera. Without a sun, the light fields keep the defaults of Environment.
GlRenderer::Environment GlRenderer::ReadEnvironment(const Camera& camera, const Light* sun) const {
    Environment env;
    const RenderSettings& rs = RenderSettings::Current();
    if (sun) {
        // Reversed, so the shaders get the direction toward the light; the sky's sun uses the same
        // vector.
        env.lightDir = -glm::normalize(sun->Direction());
        env.lightColor = Rgb(sun->color) * sun->intensity;
    }
    env.skyAmbient = Rgb(rs.ambientColor);
    env.groundAmbient = env.skyAmbient * 0.75f;
    env.fogColor = Rgb(rs.fogColor);
    // The third component is a switch, 1 with fog and 0 without; the panorama sky reads it again
    // as its haze.
    env.fog = glm::vec3(rs.fogStart, rs.fogEnd, rs.fog ? 1.0f : 0.0f);

    env.sky = SkyParams::From(rs.skyMaterial.get());
    // The camera's background is the starting colour; SkyColorOf overwrites it if the sky material
    // sets one.
    glm::vec3 sky = Rgb(camera.backgroundColor);
    SkyColorOf(rs.skyMaterial.get(), sky);
    // Deeper overhead, paler toward the horizon, where it meets the fog.
    env.skyTop = glm::mix(sky, glm::vec3(0.16f, 0.44f, 0.93f), 0.6f);
    // With fog the horizon takes the fog's own colour, so distant ground and sky meet without a
    // seam. Otherwise it goes 55 percent of the way to white: a channel of 0.2 becomes 0.64.
    env.skyHorizon = rs.fog ? env.fogColor : glm::mix(sky, glm::vec3(1.0f), 0.55f);
    env.skyBelow = env.skyHorizon * 0.92f;
    return env;
}

// The shadow and main passes share this buffer, and an upload replaces all of it. Each pass has to
// upload its own instances and issue its draws before the next upload.
void GlRenderer::UploadInstances(const std::vector<DrawInstance>& instances) {
    if (instances.empty()) return;
    GrowBuffer(GL_ARRAY_BUFFER, instanceBuffer_, static_cast<GLsizeiptr>(instances.size() * sizeof(DrawInstance)),
               instanceCapacity_, instances.data());
}

// ES 3.0 has no draw call that takes a first instance, so the attribute pointers are moved
// instead. Instance 10 starts at byte 1000, and its normal matrix follows the 64 bytes of the
// model matrix at 1064. The pointers are written into the bound vertex array, so the mesh's array
// must be bound first.
void GlRenderer::PointInstances(std::uint32_t firstInstance) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const GLsizei stride = sizeof(DrawInstance);
    const std::size_t base = static_cast<std::size_t>(firstInstance) * sizeof(DrawInstance);
    for (int c = 0; c < 4; ++c)
        glVertexAttribPointer(kAttribModel + c, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(base + c * 4 * sizeof(float)));
    for (int c = 0; c < 3; ++c)
        glVertexAttribPointer(kAttribNormalMatrix + c, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(base + (16 + c * 3) * sizeof(float)));
}

// Fits a light camera to the visible range, collects the casters inside it and draws their depth
// into the shadow map. It also sets shadowViewProj_ and shadowTexelWorld_, which UseVariant hands
// to the surface shaders, so it must run before the main pass. The viewport and framebuffer are
// left for the caller to set again.
bool GlRenderer::RenderShadows(const std::vector<MeshRenderer*>& renderers, const Camera& camera, const Light& sun,
                               float lowestReceiver) {
    // Beyond the far plane nothing is visible, so a shorter far clip also shrinks the area the map
    // has to cover.
    const float distance = std::min(settings_.shadowDistance, camera.farClip);
    const auto corners = ShadowCamera::ViewCorners(camera, distance);
    ShadowCamera light = ShadowCamera::Fit(corners, sun.Direction(), kCasterReach, settings_.shadowMapSize);
    // Only what lies above the lowest receiver needs the map: looking down,
    // most of the far end of the view is under the ground. Whole metres, so
    // the map's size (and the shadows' edges) stays put while the ground does.
    if (std::isfinite(lowestReceiver)) {
        const ShadowCamera above =
            ShadowCamera::Fit(ShadowCamera::AboveHeight(corners, std::floor(lowestReceiver)), sun.Direction(),
                              kCasterReach, settings_.shadowMapSize);
        // The cut-down fit is taken only when it gives finer texels; otherwise the fit to the
        // whole view stays.
        if (above.texelWorldSize < light.texelWorldSize) light = above;
    }
    shadowViewProj_ = light.viewProjection;
    shadowTexelWorld_ = light.texelWorldSize;
    // Culled against the light's view and not the camera's: an object outside the picture can
    // still throw a shadow into it.
    casters_.BuildShadowCasters(renderers, Frustum::FromMatrix(light.viewProjection), settings_.visibleLayers);
    stats_.shadowCasters = casters_.GetStats().drawn;

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    glViewport(0, 0, settings_.shadowMapSize, settings_.shadowMapSize);
    glDepthMask(GL_TRUE);
    // Cleared before the scissor is switched on, because the scissor limits clears too and the
    // border would keep old depths.
    glClear(GL_DEPTH_BUFFER_BIT);
    // A border of cleared texels is kept: a receiver outside the map clamps
    // onto it and is in the light, with no test in the pixel shader.
    glEnable(GL_SCISSOR_TEST);
    // For a 2048 map this allows texels 1 to 2046 in both directions, leaving a ring one texel
    // wide at the cleared depth.
    glScissor(1, 1, settings_.shadowMapSize - 2, settings_.shadowMapSize - 2);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Both faces, pushed back a little: thin plates cast too, and lit faces
    // do not shade themselves.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    glDisable(GL_BLEND);
    shadow_.Use();
    // The shadow program is bound now, so the surface variant that was current no longer is.
    current_ = nullptr;
    glUniformMatrix4fv(shadow_.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(shadowViewProj_));
    UploadInstances(casters_.Instances());
    for (const DrawBatch& b : casters_.Opaque()) {
        const GlMeshCache::Entry& mesh = meshes_.Get(*b.mesh);
        glBindVertexArray(mesh.vertexArray);
        PointInstances(b.firstInstance);
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(b.instanceCount));
        ++stats_.drawCalls;
        stats_.shadowTriangles += mesh.indexCount / 3 * static_cast<int>(b.instanceCount);
    }
    // The main pass sets depth testing, culling and blending itself, but not these two. A scissor
    // left on would crop the picture to the shadow map's area.
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
}

// Draws batches in the order given, choosing a variant for each from its material and the frame's
// shadow state. Program, material uniforms and front face are changed only when they differ from
// the previous batch. Depth, blend and cull state come from the caller, and the instances must
// already be uploaded.
void GlRenderer::DrawBatches(const std::vector<DrawBatch>& batches, bool shadowsOn) {
    // These start at values no real variant or facing has, so the first drawn batch sets
    // everything.
    const Material* lastMaterial = nullptr;
    const SurfaceVariant* lastVariant = nullptr;
    int lastMirrored = -1;
    // A bound sampler overrides the filtering and wrapping stored in the textures themselves.
    glBindSampler(kTextureUnitMain, surfaceSampler_);
    glBindSampler(kTextureUnitEmission, surfaceSampler_);
    for (const DrawBatch& b : batches) {
        const SurfaceParams& p = b.surface;
        const bool lit = p.kind == SurfaceKind::Lit;
        GLuint texture = 0, emissionMap = 0;
        if (p.Textured()) {
            texture = textures_.Get(p.texture);
            emissionMap = textures_.Get(p.emissionMap);
            // An emission map alone still needs a main texture to multiply: white.
            if (emissionMap && !texture) texture = textures_.White();
        }
        // Unlit surfaces, and lit ones that do not receive shadows, use a program without the
        // shadow lookup.
        SurfaceVariant* v = Variant({.lit = lit,
                                     .texture = texture != 0,
                                     .shadows = lit && shadowsOn && b.receiveShadows,
                                     .emissionMap = emissionMap != 0,
                                     .worldUv = p.worldUv});
        // The program failed to build, so the batch is skipped and the rest are still drawn.
        if (!v) continue;
        UseVariant(*v);
        // Material uniforms live in the program, so a change of variant needs them again even if
        // the material is the same.
        if (v != lastVariant || b.material != lastMaterial) {
            lastVariant = v;
            lastMaterial = b.material;
            // Lit colours are squared for linear light, 0.5 becoming 0.25, while alpha is not.
            // Unlit colours are passed unchanged.
            const glm::vec4 linear(glm::vec3(p.color) * glm::vec3(p.color), p.color.a);
            glUniform4fv(v->u.color, 1, glm::value_ptr(lit ? linear : p.color));
            glUniform3fv(v->u.colorAdd, 1, glm::value_ptr(p.colorAdd));
            glUniform3fv(v->u.emission, 1, glm::value_ptr(p.emission));
            if (texture) {
                glUniform4fv(v->u.uvTransform, 1, glm::value_ptr(p.uvTransform));
                glActiveTexture(GL_TEXTURE0 + kTextureUnitMain);
                glBindTexture(GL_TEXTURE_2D, texture);
            }
            if (emissionMap) {
                glActiveTexture(GL_TEXTURE0 + kTextureUnitEmission);
                glBindTexture(GL_TEXTURE_2D, emissionMap);
            }
        }
        // Mirroring reverses the triangles' winding. Without the switch to clockwise, back-face
        // culling would remove the visible side and show the inside.
        if (static_cast<int>(b.mirrored) != lastMirrored) {
            glFrontFace(b.mirrored ? GL_CW : GL_CCW);
            lastMirrored = b.mirrored;
        }
        const GlMeshCache::Entry& mesh = meshes_.Get(*b.mesh);
        glBindVertexArray(mesh.vertexArray);
        PointInstances(b.firstInstance);
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(b.instanceCount));
        ++stats_.drawCalls;
        stats_.triangles += mesh.indexCount / 3 * static_cast<int>(b.instanceCount);
    }
    // Later draws expect the usual winding, and with the samplers unbound the textures use their
    // own filtering again.
    glFrontFace(GL_CCW);
    glBindSampler(kTextureUnitMain, 0);
    glBindSampler(kTextureUnitEmission, 0);
}

// Built the first time a sky panorama is drawn. A failure is remembered and logged once, and the
// null result makes DrawSky use the gradient.
GlProgram* GlRenderer::SkyPanoramaProgram() {
    if (skyPanorama_) return skyPanorama_.get();
    if (skyPanoramaFailed_) return nullptr;
    auto program = std::make_unique<GlProgram>();
    const std::string vs = GlShaders::Source(GlShaders::kSkyPanoramaVertex);
    const std::string fs = GlShaders::Source(GlShaders::kSkyPanoramaFragment);
    std::string problem;
    if (!program->Build("sky panorama", vs.c_str(), fs.c_str(), problem)) {
        skyPanoramaFailed_ = true;
        Log::Error("The sky panorama's shader does not build; the sky is drawn as a gradient: " + problem);
        return nullptr;
    }
    program->Use();
    glUniform1i(program->Uniform("uPanorama"), kTextureUnitMain);
    current_ = nullptr;
    skyPanorama_ = std::move(program);
    return skyPanorama_.get();
}

// Draws the sky from a panorama image. False means nothing was drawn, whether for lack of a
// texture or of a program, and the caller should draw the gradient instead.
bool GlRenderer::DrawSkyPanorama(const Camera& camera, const Environment& env) {
    const GLuint texture = textures_.Get(env.sky.panorama);
    // A panorama that cannot be read comes back white: the gradient reads better.
    if (!texture || texture == textures_.White()) return false;
    GlProgram* program = SkyPanoramaProgram();
    if (!program) return false;
    program->Use();
    current_ = nullptr;
    const glm::mat4 inverse = glm::inverse(camera.ViewProjectionMatrix());
    glUniformMatrix4fv(program->Uniform("uInvViewProj"), 1, GL_FALSE, glm::value_ptr(inverse));
    glUniform3fv(program->Uniform("uEye"), 1, glm::value_ptr(camera.GetTransform().Position()));
    glUniform3fv(program->Uniform("uTint"), 1, glm::value_ptr(env.sky.tint));
    glUniform3fv(program->Uniform("uFogColor"), 1, glm::value_ptr(env.fogColor));
    glUniform1f(program->Uniform("uHaze"), env.fog.z);
    const glm::vec3 forward = camera.GetTransform().Forward();
    // The camera's heading in radians: 0 looking along +z and a quarter turn (pi / 2) along +x.
    glUniform1f(program->Uniform("uHeading"), std::atan2(forward.x, forward.z));
    glActiveTexture(GL_TEXTURE0 + kTextureUnitMain);
    glBindTexture(GL_TEXTURE_2D, texture);
    // The depth buffer was cleared to 1. LEQUAL lets a sky lying exactly at that depth through,
    // where LESS would reject it; nearer meshes still hide it.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glBindVertexArray(skyArray_);
    glDrawElements(GL_TRIANGLES, skyIndexCount_, GL_UNSIGNED_INT, nullptr);
    ++stats_.drawCalls;
    // The depth function goes back for the passes that follow. Depth writing stays off, as the
    // transparent pass wants it.
    glDepthFunc(GL_LESS);
    return true;
}

// Tries the panorama if the sky names one and falls back to a vertical gradient with the sun. Both
// use the same grid and depth settings.
void GlRenderer::DrawSky(const Camera& camera, const Environment& env) {
    if (!env.sky.panorama.empty() && DrawSkyPanorama(camera, env)) return;
    sky_.Use();
    current_ = nullptr;
    const glm::mat4 inverse = glm::inverse(camera.ViewProjectionMatrix());
    glUniformMatrix4fv(sky_.Uniform("uInvViewProj"), 1, GL_FALSE, glm::value_ptr(inverse));
    glUniform3fv(sky_.Uniform("uEye"), 1, glm::value_ptr(camera.GetTransform().Position()));
    glUniform3fv(sky_.Uniform("uTop"), 1, glm::value_ptr(env.skyTop));
    glUniform3fv(sky_.Uniform("uHorizon"), 1, glm::value_ptr(env.skyHorizon));
    glUniform3fv(sky_.Uniform("uBelow"), 1, glm::value_ptr(env.skyBelow));
    glUniform3fv(sky_.Uniform("uSunDir"), 1, glm::value_ptr(env.lightDir));
    glUniform3fv(sky_.Uniform("uSunColor"), 1, glm::value_ptr(env.lightColor));
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glBindVertexArray(skyArray_);
    glDrawElements(GL_TRIANGLES, skyIndexCount_, GL_UNSIGNED_INT, nullptr);
    current_ = nullptr;
    ++stats_.drawCalls;
    glDepthFunc(GL_LESS);
}

// One program per quad mode, with and without a texture, built on first use. As with Variant, a
// failure is kept and reported a single time, to the caller or to the log.
GlProgram* GlRenderer::QuadProgram(QuadMode mode, bool texture, std::string* error) {
    const int m = static_cast<int>(mode), t = texture ? 1 : 0;
    if (quads_[m][t]) return quads_[m][t].get();
    if (quadFailed_[m][t]) return nullptr;
    auto program = std::make_unique<GlProgram>();
    const std::string vs = GlShaders::QuadSource(GlShaders::kQuadVertex, m, texture);
    const std::string fs = GlShaders::QuadSource(GlShaders::kQuadFragment, m, texture);
    std::string problem;
    if (!program->Build("quad", vs.c_str(), fs.c_str(), problem)) {
        quadFailed_[m][t] = true;
        if (error)
            *error = problem;
        else
            Log::Error("An interface shader does not build; what uses it is not drawn: " + problem);
        return nullptr;
    }
    program->Use();
    glUniform1i(program->Uniform("uTexture"), kTextureUnitMain);
    // The distance in bake pixels spanned by the full texel range: 128 / 6 is about 21.33 per
    // pixel, so 255 / 21.33 is about 11.95.
    glUniform1f(program->Uniform("uTextDistance"), 255.0f / Font::kDistanceScale);
    current_ = nullptr;
    quads_[m][t] = std::move(program);
    return quads_[m][t].get();
}

// Binds the run's texture on the main unit and sets its blending. A return of 0 means no texture
// was found, and DrawQuads then picks the untextured program.
GLuint GlRenderer::BindQuadTexture(const QuadRun& run) {
    glActiveTexture(GL_TEXTURE0 + kTextureUnitMain);
    GLuint texture = 0;
    if (run.mode == QuadMode::Text) {
        for (auto& [path, entry] : fonts_) {
            if (entry.font.get() != run.atlas) continue;
            // An atlas gets its texture when its text is first drawn, with storage only; the
            // version check below fills it.
            if (!entry.texture) {
                glGenTextures(1, &entry.texture);
                glBindTexture(GL_TEXTURE_2D, entry.texture);
                glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, Font::kAtlasSize, Font::kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                             nullptr);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            }
            glBindTexture(GL_TEXTURE_2D, entry.texture);
            // Glyphs have been baked since the last upload, so the whole atlas is sent again, one
            // byte per texel.
            if (entry.uploadedVersion != entry.font->AtlasVersion()) {
                glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
                glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, Font::kAtlasSize, Font::kAtlasSize, GL_RED, GL_UNSIGNED_BYTE,
                                entry.font->Atlas().data());
                entry.uploadedVersion = entry.font->AtlasVersion();
            }
            texture = entry.texture;
            break;
        }
    } else {
        texture = textures_.Get(run.texture);
        if (texture) glBindTexture(GL_TEXTURE_2D, texture);
    }
    // Additive runs add their colour scaled by alpha and leave the target's alpha alone. Others
    // blend over: at alpha 0.25 a quarter of the new colour and three quarters of the old.
    if (run.additive)
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    return texture;
}

// Uploads the whole batch once, then draws its runs in order, so later quads lie over earlier
// ones. The caller sets depth testing and turns blending on; BindQuadTexture picks only the blend
// factors.
void GlRenderer::DrawQuads(const QuadBatch& batch, const glm::mat4& matrix) {
    if (batch.Empty()) return;
    current_ = nullptr;
    // Must come before the index upload: the index buffer binding is stored in the bound vertex
    // array, and would otherwise land in a mesh's.
    glBindVertexArray(quadArray_);
    GrowBuffer(GL_ARRAY_BUFFER, quadVertices_,
               static_cast<GLsizeiptr>(batch.Vertices().size() * sizeof(QuadVertex)), quadVertexCapacity_,
               batch.Vertices().data());
    GrowBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndices_,
               static_cast<GLsizeiptr>(batch.Indices().size() * sizeof(std::uint32_t)), quadIndexCapacity_,
               batch.Indices().data());
    GlProgram* inUse = nullptr;
    for (const QuadRun& run : batch.Runs()) {
        if (run.indexCount == 0) continue;
        // The texture comes first because its presence decides which program the run needs.
        const GLuint texture = BindQuadTexture(run);
        GlProgram* program = QuadProgram(run.mode, texture != 0);
        if (!program) continue;
        if (program != inUse) {
            program->Use();
            glUniformMatrix4fv(program->Uniform("uMatrix"), 1, GL_FALSE, glm::value_ptr(matrix));
            inUse = program;
        }
        // The offset is in bytes: a run starting at index 6 begins at byte 24.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(static_cast<std::size_t>(run.firstIndex) * sizeof(std::uint32_t)));
        ++stats_.drawCalls;
    }
    glBindVertexArray(0);
}

// Draws one frame to the default framebuffer. Opaque meshes come first and fill the depth buffer,
// the sky then covers what is left, and blended layers follow from there. Statistics restart at
// zero even when the size is empty and nothing is drawn.
void GlRenderer::Render(Scene& scene, int width, int height) {
    stats_ = {};
    if (!ready_ || width <= 0 || height <= 0) return;
    Camera* camera = Camera::Main(&scene);
    const Light* sun = nullptr;
    // The first directional light in the list is the sun; further ones are ignored.
    for (const Light* l : Light::Active(&scene))
        if (l->type == LightType::Directional) {
            sun = l;
            break;
        }

    // Built before any drawing, so the glyphs it asks for are baked by the time BindQuadTexture
    // compares atlas versions.
    ui_.Build(scene, [this](const std::string& path) { return FontFor(path); });
    stats_.uiTriangles = static_cast<int>((ui_.Overlay().Indices().size() + ui_.World().Indices().size()) / 3);

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    // glClear obeys the write masks, so a mask left off would keep last frame's contents.
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // Without a camera the screen gets a plain dark colour and only the overlay is drawn.
    if (!camera) {
        glClearColor(0.05f, 0.05f, 0.08f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        const Environment env = ReadEnvironment(*camera, sun);
        const std::vector<MeshRenderer*> renderers = MeshRenderer::Active(&scene);
        queue_.Build(renderers, RenderView::FromCamera(*camera, settings_.visibleLayers));
        stats_.batches = static_cast<int>(queue_.Opaque().size() + queue_.Transparent().size());
        stats_.instances = queue_.GetStats().drawn;
        stats_.culled = queue_.GetStats().culled;
        // Runs after the queue is built because it needs the lowest receiver found there. Without
        // a sun that casts shadows, or a working map, the pass is skipped and the variants without
        // shadows are used.
        const bool shadowsOn = sun && sun->shadows && shadowsWork_ &&
                               RenderShadows(renderers, *camera, *sun, queue_.GetStats().lowestReceiver);
        // The shadow pass left its own viewport behind, so the window's is set again.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width, height);

        const glm::vec3 clear = camera->clearFlags == CameraClear::SolidColor ? Rgb(camera->backgroundColor)
                                                                               : env.skyHorizon;
        glClearColor(clear.r, clear.g, clear.b, 1.0f);
        glDepthMask(GL_TRUE);
        // DepthOnly keeps the colours already on the screen and resets just the depth.
        glClear((camera->clearFlags == CameraClear::DepthOnly ? 0 : GL_COLOR_BUFFER_BIT) | GL_DEPTH_BUFFER_BIT);

        const glm::mat4 viewProj = camera->ViewProjectionMatrix();
        // A new index makes each variant reload its shared uniforms at its first use. The fields
        // of frame_ below must be set before DrawBatches runs.
        ++frameIndex_;
        frame_.viewProj = viewProj;
        frame_.eye = camera->GetTransform().Position();
        frame_.env = env;
        current_ = nullptr;
        glActiveTexture(GL_TEXTURE0 + kTextureUnitShadow);
        glBindTexture(GL_TEXTURE_2D, shadowTexture_);  // a shadow sampler always has its kind of texture
        // Textures first seen this frame are uploaded on the active unit: never the shadow one.
        glActiveTexture(GL_TEXTURE0 + kTextureUnitMain);

        // Replaces the casters' instances in the shared buffer, whose draws have been issued by
        // now.
        UploadInstances(queue_.Instances());
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glDisable(GL_BLEND);
        DrawBatches(queue_.Opaque(), shadowsOn);

        // After the opaque meshes, so the pixels they cover fail the depth test and cost no sky
        // shading.
        if (camera->clearFlags == CameraClear::Skybox) DrawSky(*camera, env);

        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Transparent surfaces are still hidden by opaque ones, but write no depth and so cannot
        // cut away blended things drawn after them.
        glDepthMask(GL_FALSE);
        DrawBatches(queue_.Transparent(), shadowsOn);

        // Particles, far systems first.
        particles_.Clear();
        std::vector<ParticleSystem*> systems = scene.FindAll<ParticleSystem>();
        const glm::vec3 eye = camera->GetTransform().Position(), forward = camera->GetTransform().Forward();
        // Drops disabled and empty systems before sorting.
        std::erase_if(systems, [](const ParticleSystem* p) { return !p->Enabled() || p->ParticleCount() == 0; });
        // Sorted by depth along the view direction, not by straight distance: a system 12 ahead
        // comes before one 5 ahead. The stable sort keeps the scene's order for equal depths, so
        // overlapping systems do not swap from frame to frame.
        std::stable_sort(systems.begin(), systems.end(), [&](const ParticleSystem* a, const ParticleSystem* b) {
            return glm::dot(a->GetTransform().Position() - eye, forward) >
                   glm::dot(b->GetTransform().Position() - eye, forward);
        });
        const glm::vec3 right = camera->GetTransform().Right(), up = camera->GetTransform().Up();
        for (const ParticleSystem* p : systems) {
            const SurfaceParams surface = SurfaceParams::From(p->material.get());
            // A system without a material keeps its particles' own colours, since white changes
            // nothing when multiplied.
            const glm::vec4 tint = p->material ? surface.color : glm::vec4(1.0f);
            Billboards::Add(particles_, p->Particles(), right, up, tint, surface.texture, p->spot);
            stats_.particles += p->ParticleCount();
        }
        // Quads show from both sides, so world interface panels can be seen from behind. Depth
        // testing stays on and meshes still cover them.
        glDisable(GL_CULL_FACE);
        DrawQuads(particles_, viewProj);
        DrawQuads(ui_.World(), viewProj);
    }

    // The overlay: screen pixels, origin bottom left, over everything.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    // One unit is one pixel: (0, 0) is the bottom left corner and (width, height) the top right.
    // The wide depth range keeps quads with a z between -10000 and 10000 from being clipped.
    const glm::mat4 screen = glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height),
                                        -10000.0f, 10000.0f);
    DrawQuads(ui_.Overlay(), screen);
    // Blending and depth writing go back to what the opaque pass uses, and no vertex array stays
    // bound that later buffer calls could alter.
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

}  // namespace engine
