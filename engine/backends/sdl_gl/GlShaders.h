#pragma once

#include <string>

namespace engine {

// GLSL ES 3.00 sources of the renderer's programs, without their first line:
// Source() puts the version and the variant's switches in front.
struct GlShaders {
    static std::string Source(const char* body, bool lit = false, bool texture = false, bool shadows = false);

    // Meshes: instanced, lit or flat, textured, fogged, shadowed.
    static const char* const kSurfaceVertex;
    static const char* const kSurfaceFragment;
    // Depth from the light for the shadow map.
    static const char* const kShadowVertex;
    static const char* const kShadowFragment;
    // The sky behind everything: a gradient from the horizon up, and the sun's glow.
    static const char* const kSkyVertex;
    static const char* const kSkyFragment;
    // Interface, text and particles: coloured, textured triangles.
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
    kAttribColor = 3,         // quads: colour and extra share the instance slots
    kAttribExtra = 4,
};

}  // namespace engine
