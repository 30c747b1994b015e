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
    std::string emissionMap;            // _EmissionMap, only with the _EMISSION keyword: emission x its texel
    glm::vec4 uvTransform{1, 1, 0, 0};  // main texture scale (xy) and offset (zw), for both textures
    bool worldUv = false;               // the _WORLDUV keyword: textures mapped by world position

    // Whether the surface samples a texture, so it is shaded per pixel; a
    // plain colour is finished per vertex.
    bool Textured() const { return !texture.empty() || !emissionMap.empty(); }

    // A null material reads as the default white lit surface. Shaders:
    //   Standard     lit, opaque (the colour's alpha is ignored); _ColorAdd, and with
    //                _EMISSION both _EmissionColor and _EmissionMap
    //   Transparent  lit, blended by the colour's alpha
    //   Unlit        flat colour; blended when its alpha is below 1
    //   Particles    _TintColor doubled, so mid grey leaves particle colours as they are
    // An unknown shader draws as Standard, with one warning per name.
    static SurfaceParams From(const Material* material);
};

// The sky, read off the scene's sky material: a panorama when its _MainTex
// is set (see SurfaceUv.h for how it wraps the view), else a gradient.
struct SkyParams {
    std::string panorama;  // _MainTex path under assets/ ("" for the gradient)
    glm::vec3 tint{1.0f};  // _Tint doubled, so the Skybox's mid grey leaves the panorama as painted

    static SkyParams From(const Material* skyMaterial);
};

}  // namespace engine
