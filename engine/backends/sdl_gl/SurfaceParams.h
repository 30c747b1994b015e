#pragma once

#include <string>

#include <glm/glm.hpp>

namespace engine {

class Material;

// How a surface is shaded, read off a material once per batch: the shader
// family, whether it blends, and the property values the shaders take.
enum class SurfaceKind { Lit, Unlit, Particles };

struct SurfaceParams {
    SurfaceKind kind = SurfaceKind::Lit;
    bool transparent = false;           // blended, drawn back to front after opaque surfaces
    glm::vec4 color{1.0f};              // _Color, or _TintColor's colour x 2 for particles
    glm::vec3 colorAdd{0.0f};           // _ColorAdd
    glm::vec3 emission{0.0f};           // _EmissionColor, only with the _EMISSION keyword
    std::string texture;                // _MainTex path under assets/ ("" for none)
    glm::vec4 uvTransform{1, 1, 0, 0};  // main texture scale (xy) and offset (zw)

    // A null material reads as the default white lit surface. Shaders:
    //   Standard     lit, opaque (the colour's alpha is ignored)
    //   Transparent  lit, blended by the colour's alpha
    //   Unlit        flat colour; blended when its alpha is below 1
    //   Particles    _TintColor doubled, so mid grey leaves particle colours as they are
    // An unknown shader draws as Standard, with one warning per name.
    static SurfaceParams From(const Material* material);
};

}  // namespace engine
