/*
 * Reads materials into the plain values the renderer's shaders take. Both From functions start
 * from the struct's defaults and return them for a null material; otherwise the shader name
 * decides what is read. Particles and Unlit return early, so added colour and emission are filled
 * in only for the lit path, which also takes unknown shader names.
 */
#include "engine/backends/sdl_gl/SurfaceParams.h"

#include <set>

#include "engine/platform/Log.h"
#include "engine/render/Material.h"

namespace engine {

namespace {

glm::vec4 ColorOr(const Material& m, const char* name, const glm::vec4& fallback) {
    return m.HasProperty(name) ? m.GetColor(name) : fallback;
}

void WarnUnknownShader(const std::string& shader) {
    static std::set<std::string> warned;
    if (warned.insert(shader).second)
        Log::Warning("Unknown shader '" + shader + "': drawn as Standard");
}

}  // namespace

SurfaceParams SurfaceParams::From(const Material* material) {
    SurfaceParams p;
    if (!material) return p;
    const Material& m = *material;
    const std::string& shader = m.shader;
    p.uvTransform = glm::vec4(m.mainTextureScale, m.mainTextureOffset);
    p.texture = m.MainTexture();
    p.worldUv = m.IsKeywordEnabled("_WORLDUV");

    if (shader == "Particles") {
        p.kind = SurfaceKind::Particles;
        p.transparent = true;
        const glm::vec4 tint = ColorOr(m, "_TintColor", glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
        // Only the colour doubles, not the alpha: the 0.5 fallback becomes opaque white.
        p.color = glm::vec4(glm::vec3(tint) * 2.0f, tint.a);
        return p;
    }
    if (shader == "Unlit") {
        p.kind = SurfaceKind::Unlit;
        p.color = ColorOr(m, Material::kMainColor, glm::vec4(1.0f));
        // The small margin keeps an alpha that rounds to just under 1 out of blending.
        p.transparent = p.color.a < 0.999f;
        return p;
    }
    if (shader == "Transparent") {
        p.color = ColorOr(m, Material::kMainColor, glm::vec4(1.0f));
        p.transparent = true;
    } else {
        if (shader != "Standard") WarnUnknownShader(shader);
        p.color = ColorOr(m, Material::kMainColor, glm::vec4(1.0f));
        // This path leaves transparent false, so the alpha is fixed at 1 to match.
        p.color.a = 1.0f;
    }
    p.colorAdd = glm::vec3(ColorOr(m, "_ColorAdd", glm::vec4(0.0f)));
    if (m.IsKeywordEnabled("_EMISSION")) {
        p.emission = glm::vec3(ColorOr(m, "_EmissionColor", glm::vec4(0.0f)));
        // A black emission lights nothing, map or not: no texture to sample.
        if (p.emission != glm::vec3(0.0f)) p.emissionMap = m.GetTexture("_EmissionMap");
    }
    return p;
}

SkyParams SkyParams::From(const Material* skyMaterial) {
    SkyParams p;
    if (!skyMaterial) return p;
    p.panorama = skyMaterial->MainTexture();
    // Other shaders keep the default tint of 1.
    if (skyMaterial->shader == "Skybox") p.tint = glm::vec3(skyMaterial->GetColor("_Tint")) * 2.0f;
    return p;
}

}  // namespace engine
