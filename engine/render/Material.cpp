/*
 * Holds a material's own colours, textures and keywords in small lists searched by name, on top of
 * a fixed table of what each known shader declares. Loading fills the lists through Visit, then
 * AfterLoad checks them against the table. Reads look at the material's own list first; only
 * colours then fall back to the table's default. Setters add or replace entries without asking the
 * table, so code may set names that the shader does not declare.
 */
#include "engine/render/Material.h"

#include <algorithm>
#include <set>

#include "engine/platform/Log.h"

namespace engine {

namespace {

struct ShaderProperty {
    const char* name;
    bool isColor;
    // Read only when isColor is true; texture entries leave it zero.
    glm::vec4 defaultColor;
};

// An empty list is how callers recognise an unknown shader. The tables are static, so the pointers
// FindDeclared hands out stay valid after it returns.
const std::vector<ShaderProperty>& PropertiesOf(std::string_view shader) {
    static const glm::vec4 white(1.0f), black(0.0f, 0.0f, 0.0f, 1.0f), grey(0.5f, 0.5f, 0.5f, 1.0f);
    static const std::vector<ShaderProperty> standard = {{"_Color", true, white},
                                                         {"_MainTex", false, {}},
                                                         {"_ColorAdd", true, black},
                                                         {"_EmissionColor", true, black},
                                                         {"_EmissionMap", false, {}}};
    static const std::vector<ShaderProperty> unlit = {{"_Color", true, white}, {"_MainTex", false, {}}};
    static const std::vector<ShaderProperty> particles = {{"_TintColor", true, grey}, {"_MainTex", false, {}}};
    static const std::vector<ShaderProperty> skybox = {{"_Tint", true, grey}, {"_MainTex", false, {}}};
    static const std::vector<ShaderProperty> none;
    if (shader == "Standard" || shader == "Transparent") return standard;
    if (shader == "Unlit") return unlit;
    if (shader == "Particles") return particles;
    if (shader == "Skybox") return skybox;
    return none;
}

const ShaderProperty* FindDeclared(std::string_view shader, std::string_view name) {
    for (const ShaderProperty& p : PropertiesOf(shader))
        if (name == p.name) return &p;
    return nullptr;
}

// Gives list.end() when nothing matches. Taking List& lets the setters write through the iterator
// while const readers get a const one.
template <class List>
auto FindByName(List& list, std::string_view name) {
    return std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.name == name; });
}

template <class List>
void CheckNames(const List& list, const char* field, AssetProblems& problems) {
    std::set<std::string> seen;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string path = std::string(field) + "[" + std::to_string(i) + "].name";
        // Empty names never enter the set, so two of them are each reported as empty and not as
        // duplicates.
        if (list[i].name.empty())
            problems.Fail(path, "a property name such as \"_Color\"");
        else if (!seen.insert(list[i].name).second)
            problems.Fail(path, "a name used once, '" + list[i].name + "' appears twice");
    }
}

}  // namespace

Material::Material(std::string shaderName, std::string name) : shader(std::move(shaderName)), name_(std::move(name)) {}

void Material::Visit(FieldVisitor& v) {
    Field(v, "shader", shader);
    Field(v, "colors", colors_);
    Field(v, "textures", textures_);
    Field(v, "mainTextureScale", mainTextureScale);
    Field(v, "mainTextureOffset", mainTextureOffset);
    Field(v, "keywords", keywords_);
}

void Material::AfterLoad(AssetProblems& problems) {
    if (PropertiesOf(shader).empty()) {
        problems.Fail("shader", "a shader the renderer has (Standard, Transparent, Unlit, Particles, Skybox), got '" +
                                    shader + "'");
        // Stops here because with no declared properties every named entry would also be warned
        // about as undeclared.
        return;
    }
    CheckNames(colors_, "colors", problems);
    CheckNames(textures_, "textures", problems);
    WarnUndeclared(colors_, "colors");
    WarnUndeclared(textures_, "textures");
}

// A property the shader never reads is most often a misspelt one: it loads,
// with a word, since code may read it on purpose.
template <class List>
void Material::WarnUndeclared(const List& list, const char* field) const {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (!list[i].name.empty() && !FindDeclared(shader, list[i].name))
            Log::Warning(Path() + ".json: " + field + "[" + std::to_string(i) + "].name: the shader '" + shader +
                         "' has no property '" + list[i].name + "'");
}

std::string Material::Name() const {
    if (!name_.empty()) return name_;
    const std::string& path = Path();
    // For a path "materials/gold" the name is "gold"; a path without a slash is used whole.
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

const std::string& Material::DisplayName() const {
    // Rebuilt on every call and kept in a mutable member, so there is something to return a
    // reference to. A later call overwrites the text behind an earlier reference.
    displayName_ = Name();
    return displayName_;
}

std::shared_ptr<Material> Material::Clone() const {
    auto copy = std::make_shared<Material>();
    // Copies neither the name nor the asset path, so the name is set separately below. Cloning a
    // clone of "gold" gives "gold (Instance) (Instance)".
    copy->CopyPropertiesFrom(*this);
    copy->name_ = Name() + " (Instance)";
    return copy;
}

void Material::CopyPropertiesFrom(const Material& other) {
    shader = other.shader;
    mainTextureScale = other.mainTextureScale;
    mainTextureOffset = other.mainTextureOffset;
    colors_ = other.colors_;
    textures_ = other.textures_;
    keywords_ = other.keywords_;
}

bool Material::HasProperty(std::string_view name) const {
    // A name set on this material counts even when the shader does not declare it, and so does one
    // set as either a colour or a texture.
    return FindDeclared(shader, name) || FindByName(colors_, name) != colors_.end() ||
           FindByName(textures_, name) != textures_.end();
}

glm::vec4 Material::GetColor(std::string_view name) const {
    if (auto it = FindByName(colors_, name); it != colors_.end()) return it->value;
    // For "Standard" with nothing set, "_EmissionColor" gives (0, 0, 0, 1), while "_MainTex" is
    // declared but is no colour and so gives (0, 0, 0, 0).
    if (const ShaderProperty* p = FindDeclared(shader, name); p && p->isColor) return p->defaultColor;
    return glm::vec4(0.0f);
}

void Material::SetColor(std::string_view name, const glm::vec4& value) {
    if (auto it = FindByName(colors_, name); it != colors_.end())
        it->value = value;
    else
        colors_.push_back({std::string(name), value});
}

std::string Material::GetTexture(std::string_view name) const {
    if (auto it = FindByName(textures_, name); it != textures_.end()) return it->path;
    return {};
}

void Material::SetTexture(std::string_view name, std::string path) {
    if (auto it = FindByName(textures_, name); it != textures_.end())
        it->path = std::move(path);
    else
        textures_.push_back({std::string(name), std::move(path)});
}

void Material::EnableKeyword(std::string_view keyword) {
    // Checking first keeps repeated calls from adding the keyword twice.
    if (!IsKeywordEnabled(keyword)) keywords_.emplace_back(keyword);
}

// Removes every equal entry, so duplicates that came from data go too; an absent keyword changes
// nothing.
void Material::DisableKeyword(std::string_view keyword) { std::erase(keywords_, keyword); }

bool Material::IsKeywordEnabled(std::string_view keyword) const {
    return std::find(keywords_.begin(), keywords_.end(), keyword) != keywords_.end();
}

}  // namespace engine
