#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/serial/Asset.h"
#include "engine/serial/FieldVisitor.h"

namespace engine {

// One named colour of a material (HDR values above 1 allowed).
struct MaterialColor {
    std::string name;
    glm::vec4 value{1.0f};
    void Visit(FieldVisitor& v) {
        Field(v, "name", name);
        Field(v, "value", value);
    }
};

// One named texture of a material, by its path under assets/.
struct MaterialTexture {
    std::string name;
    std::string path;
    void Visit(FieldVisitor& v) {
        Field(v, "name", name);
        Field(v, "path", path);
    }
};

// How a surface looks: a shader by name with named colour and texture
// properties and a set of keywords. Loaded as a data asset and shared by every
// renderer that names it; Clone() gives an object its own copy to change.
//   {"type": "Material", "shader": "Standard",
//    "colors": [{"name": "_Color", "value": "#FFD700"}],
//    "textures": [{"name": "_MainTex", "path": "textures/gold"}],
//    "mainTextureScale": [1, 1], "mainTextureOffset": [0, 0], "keywords": ["_EMISSION"]}
// Shaders the renderer knows declare their properties with defaults:
//   Standard   _Color (white), _MainTex, _ColorAdd (black), _EmissionColor (black), _EmissionMap
//   Unlit      _Color (white), _MainTex
//   Particles  _TintColor (mid grey), _MainTex
//   Skybox     _Tint (mid grey), _MainTex
class Material : public Asset {
public:
    static constexpr const char* kMainColor = "_Color";
    static constexpr const char* kMainTexture = "_MainTex";

    Material() = default;
    explicit Material(std::string shaderName, std::string name = {});

    std::string shader = "Standard";
    glm::vec2 mainTextureScale{1.0f};  // (-1, 1) mirrors the texture
    glm::vec2 mainTextureOffset{0.0f};

    void Visit(FieldVisitor& v) override;
    void AfterLoad(AssetProblems& problems) override;

    // The explicit name, else the last part of the asset's path.
    std::string Name() const;
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& DisplayName() const override;

    // A separate material with the same values, named "<name> (Instance)".
    std::shared_ptr<Material> Clone() const;
    void CopyPropertiesFrom(const Material& other);

    // Declared by the shader or set on this material.
    bool HasProperty(std::string_view name) const;

    // Unset colours read the shader's default, else transparent black.
    glm::vec4 GetColor(std::string_view name) const;
    void SetColor(std::string_view name, const glm::vec4& value);
    glm::vec4 Color() const { return GetColor(kMainColor); }
    void SetColor(const glm::vec4& value) { SetColor(kMainColor, value); }

    // Unset textures read "" (none).
    std::string GetTexture(std::string_view name) const;
    void SetTexture(std::string_view name, std::string path);
    std::string MainTexture() const { return GetTexture(kMainTexture); }
    void SetMainTexture(std::string path) { SetTexture(kMainTexture, std::move(path)); }

    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;

    const std::vector<MaterialColor>& Colors() const { return colors_; }
    const std::vector<MaterialTexture>& Textures() const { return textures_; }
    const std::vector<std::string>& Keywords() const { return keywords_; }

private:
    template <class List>
    void WarnUndeclared(const List& list, const char* field) const;

    std::string name_;
    std::vector<MaterialColor> colors_;
    std::vector<MaterialTexture> textures_;
    std::vector<std::string> keywords_;
    mutable std::string displayName_;
};

}  // namespace engine
