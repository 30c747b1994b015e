#pragma once

#include <string>

namespace engine {

// Which surface program a batch needs: lit or flat, a texture (or an
// emission map) sampled per pixel, shadows, the emission map itself, world mapping.
struct SurfaceVariantKey {
    bool lit = false;
    bool texture = false;
    bool shadows = false;
    bool emissionMap = false;  // only with texture
    bool worldUv = false;      // only with texture
    static constexpr int kCount = 32;
    // 0..kCount-1; plain-coloured keys ignore the two texture-only switches.
    int Index() const;
};

// GLSL ES 3.00 sources of the renderer's programs, without their first line:
// Source() puts the version and the variant's switches in front.
struct GlShaders {
    static std::string Source(const char* body, const SurfaceVariantKey& key = {});
    // The interface program for one QuadMode, with or without a texture.
    static std::string QuadSource(const char* body, int mode, bool texture);

    // Meshes: instanced, lit or flat, textured, fogged, shadowed.
    static const char* const kSurfaceVertex;
    static const char* const kSurfaceFragment;
    // Depth from the light for the shadow map.
    static const char* const kShadowVertex;
    static const char* const kShadowFragment;
    // The sky behind everything: a gradient from the horizon up, and the sun's glow.
    static const char* const kSkyVertex;
    static const char* const kSkyFragment;
    // The sky from an equirectangular panorama, fading into the fog at the horizon.
    static const char* const kSkyPanoramaVertex;
    static const char* const kSkyPanoramaFragment;
    // Interface, text and particles: coloured, textured triangles; images
    // as rounded boxes with outlines and soft shadows, text as distance fields.
    static const char* const kQuadVertex;
    static const char* const kQuadFragment;
};

// Attribute slots shared by the mesh programs and the mesh buffers.
enum GlAttribute {
    kAttribPosition = 0,
    kAttribNormal = 1,
    kAttribUv = 2,
    kAttribModel = 3,         // four columns: 3..6
    kAttribNormalMatrix = 7,  // three columns: 7..9
    kAttribColor = 3,         // quads: their corners' data share the instance slots
    kAttribShape = 4,
    kAttribStyle = 5,
    kAttribOutline = 6,
};

}  // namespace engine
