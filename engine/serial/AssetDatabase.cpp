/*
 * Loads JSON files into shared assets and into template node trees, and reloads them while the
 * game runs. Look-ups go through a cache, then ReadFile, then a builder; a path that failed is
 * remembered, so its file is not read again at each use. Assets are replaced in place, because
 * others hold the same object, while a template is swapped for a newly built tree. Templates may
 * copy other templates, so loading_ guards against cycles and instances_ records who copies whom
 * for reloads. Errors in a file are gathered in a ReadContext and thrown together as a LoadError.
 */
#include "engine/serial/AssetDatabase.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <typeinfo>

#include "engine/physics/Layers.h"
#include "engine/platform/FileIO.h"
#include "engine/platform/Log.h"
#include "engine/serial/AssetLinkCutter.h"
#include "engine/serial/FieldTape.h"
#include "engine/serial/JsonReader.h"
#include "engine/serial/JsonText.h"
#include "engine/serial/TemplateSwap.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {

namespace {

// Lets through letters, digits and a few signs. Backslashes and colons are refused with the rest,
// and so is ".." anywhere, even inside a name such as "a..b". The cast is needed because isalnum
// is undefined for negative char values.
bool IsSafeAssetPath(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.find("..") != std::string::npos) return false;
    for (char c : path)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '/' || c == '.' || c == ' '))
            return false;
    return true;
}

// A key read by BuildNode, FillNode or ReadPlacement must be listed here too, or strict reading
// reports it as unknown.
const char* const kNodeKeys[] = {"name", "active", "layer", "position", "rotation", "scale",
                                 "components", "children", "instance", "set", "edit"};

bool IsNodeKey(const std::string& key) {
    return std::find(std::begin(kNodeKeys), std::end(kNodeKeys), key) != std::end(kNodeKeys);
}

}  // namespace

AssetDatabase::AssetDatabase() = default;
AssetDatabase::AssetDatabase(std::filesystem::path root) : root_(std::move(root)) {}

AssetDatabase& AssetDatabase::Default() {
    static AssetDatabase database;
    return database;
}

// Affects later file reads; what is already loaded stays cached until Clear.
void AssetDatabase::SetRoot(std::filesystem::path root) { root_ = std::move(root); }

void AssetDatabase::Clear() {
    // The map holds plain pointers into store_, so the trees must be destroyed before their paths
    // are forgotten. Assets are shared pointers and live on where someone still holds them.
    for (auto& [path, root] : templates_) store_.DestroyImmediate(root);
    templates_.clear();
    assets_.clear();
    loading_.clear();
    failed_.clear();
    instances_.clear();
    scenes_.clear();
    added_.clear();
}

std::string AssetDatabase::FileOf(const std::string& path) const { return path + ".json"; }

nlohmann::json AssetDatabase::ReadFile(const std::string& path) const {
    // Checked before the path is joined to the root, so a bad path does not reach the file system.
    if (!IsSafeAssetPath(path)) throw LoadError("'" + path + "': not a valid asset path");
    std::filesystem::path file = root_ / (path + ".json");
    ReadError readError;
    std::optional<std::string> text = FileIO::ReadAll(file, &readError);
    if (!text) throw LoadError(FileOf(path) + ": cannot open (" + readError.message + ")");
    // Templates nest a few levels per node; far deeper is a broken file, and
    // building it would run out of stack.
    std::string why;
    std::optional<nlohmann::json> data = JsonText::Parse(*text, why, JsonText::kMaxDepth);
    if (!data) throw LoadError(FileOf(path) + ": " + why);
    return std::move(*data);
}

std::shared_ptr<Asset> AssetDatabase::LoadAsset(const std::string& path) {
    // While an asset is being read it is already listed, so a reference back to it gets the
    // unfinished object instead of starting a second load.
    if (auto it = assets_.find(path); it != assets_.end()) return it->second;
    if (failed_.count(path)) throw LoadError(FileOf(path) + " is broken (reported above)");
    try {
        return BuildAsset(path, ReadFile(path));
    } catch (const LoadError& e) {
        // Later users get the short message above instead of the full report again. Reload and
        // Clear forget the failure.
        failed_[path] = e.what();
        throw;
    }
}

// Unlike a reload, this makes a new object: holders of the old one keep the old values.
std::shared_ptr<Asset> AssetDatabase::AddAsset(const std::string& path, const nlohmann::json& data) {
    assets_.erase(path);
    added_.erase(path);
    std::shared_ptr<Asset> asset = BuildAsset(path, data);
    // Kept after a successful build, so a later reload uses this data rather than a file.
    added_[path] = data;
    return asset;
}

// With aside set, the asset is built but not listed, so ReplaceAsset can try new data while the
// current object stays in use.
std::shared_ptr<Asset> AssetDatabase::BuildAsset(const std::string& path, const nlohmann::json& data, bool aside) {
    ReadContext context;
    context.file = FileOf(path);
    context.assets = this;
    if (!data.is_object() || !data.contains("type") || !data["type"].is_string()) {
        context.Fail("type", "expected the asset's type name, e.g. \"type\": \"CoreDef\"");
        // An error was just recorded, so this throws and the lines below can rely on a string
        // type.
        context.ThrowIfFailed();
    }
    const std::string typeName = data["type"].get<std::string>();
    const TypeRegistry::AssetType* type = TypeRegistry::Instance().FindAsset(typeName);
    if (!type) {
        context.Fail("type", "unknown asset type '" + typeName + "'");
        context.ThrowIfFailed();
    }
    std::shared_ptr<Asset> asset = type->create();
    asset->path_ = path;
    if (!aside) assets_[path] = asset;  // visible to references back to it while it loads
    // A refused asset leaves the database and lets go of what it names.
    auto forget = [&] {
        if (!aside) assets_.erase(path);
        // Assets that hold each other in a ring would otherwise keep a refused one alive.
        AssetLinkCutter cutter;
        asset->Visit(cutter);
    };
    JsonReader reader(data, context);
    try {
        reader.ReadObject(*asset, {"type"});
    } catch (...) {
        // Catches every exception, not just LoadError, so a half-read asset does not stay listed.
        forget();
        throw;
    }
    // Designer rules run on fully read fields; after a read error they could report problems that
    // merely follow from it.
    if (context.errors.empty()) {
        AssetProblems problems;
        asset->AfterLoad(problems);
        for (auto& [field, what] : problems.items) context.Fail(field, what);
    }
    // Has to come before the throw on the next line.
    if (!context.errors.empty()) forget();
    context.ThrowIfFailed();
    return asset;
}

// The returned tree belongs to store_ and serves as the master that copies are made from.
SceneObject* AssetDatabase::LoadTemplate(const std::string& path) {
    // While a new version of a template is read, the old one is still listed.
    if (loading_.count(path)) throw LoadError(FileOf(path) + ": the template includes itself");
    if (auto it = templates_.find(path); it != templates_.end()) return it->second;
    if (failed_.count(path)) throw LoadError(FileOf(path) + " is broken (reported above)");
    try {
        return BuildTemplate(path, ReadFile(path));
    } catch (const LoadError& e) {
        if (!loading_.count(path)) failed_[path] = e.what();
        throw;
    }
}

SceneObject* AssetDatabase::AddTemplate(const std::string& path, const nlohmann::json& data) {
    if (auto it = templates_.find(path); it != templates_.end()) {
        // The old tree goes before the new one is built, so pointers to it end here, and if the
        // build fails the path is left without a template.
        store_.DestroyImmediate(it->second);
        templates_.erase(it);
        instances_.erase(path);
    }
    added_.erase(path);
    SceneObject* root = BuildTemplate(path, data);
    added_[path] = data;
    return root;
}

// A scene is a template copied into the target.
SceneObject* AssetDatabase::LoadScene(const std::string& path, Scene& target) {
    SceneObject* root = LoadTemplate(path);
    // Marked once the template has loaded; Reload then checks this path without replacing it.
    scenes_.insert(path);
    return target.Instantiate(*root, nullptr);
}

// Lists the tree after BuildTree succeeds, so a failed build leaves both maps as they were.
SceneObject* AssetDatabase::BuildTemplate(const std::string& path, const nlohmann::json& data) {
    std::set<std::string> instances;
    SceneObject* root = BuildTree(path, data, instances);
    templates_[path] = root;
    instances_[path] = std::move(instances);
    return root;
}

// Builds a tree without listing it. The caller must list, swap or destroy the result.
SceneObject* AssetDatabase::BuildTree(const std::string& path, const nlohmann::json& data,
                                      std::set<std::string>& instances) {
    if (loading_.count(path)) throw LoadError(FileOf(path) + ": the template includes itself");
    // Stays set during the nested loads: if a copies b and b copies a, the second request for a
    // finds it here and fails instead of recursing without end.
    loading_.insert(path);
    ReadContext context;
    context.file = FileOf(path);
    context.assets = this;
    SceneObject* root = nullptr;
    try {
        root = BuildNode(data, "", nullptr, context, nullptr);
        if (root) {
            // Runs once all nodes have been read, so a reference can name a node that comes later
            // in the file. The component checks follow, and so see the references filled in.
            context.ResolvePending();
            if (context.errors.empty()) CheckComponents(context);
        }
    } catch (...) {
        // If the path stayed in loading_, each later load of it would be reported as including
        // itself.
        loading_.erase(path);
        if (root) store_.DestroyImmediate(root);
        throw;
    }
    loading_.erase(path);
    if (!context.errors.empty()) {
        if (root) store_.DestroyImmediate(root);
        context.ThrowIfFailed();
    }
    // Handed over on success alone, so the caller's set is untouched by a failed build.
    instances = std::move(context.instances);
    return root;
}

// ---------------------------------------------------------------- reload

std::set<std::string> AssetDatabase::InstancesOf(const std::string& path) const {
    // Gives the templates copied directly, not those copied by them in turn.
    auto it = instances_.find(path);
    return it == instances_.end() ? std::set<std::string>{} : it->second;
}

nlohmann::json AssetDatabase::SourceOf(const std::string& path) const {
    // Data added from code takes precedence over a file of the same path.
    if (auto it = added_.find(path); it != added_.end()) return it->second;
    if (IsSafeAssetPath(path) && !std::filesystem::exists(root_ / (path + ".json")))
        throw LoadError(FileOf(path) + ": the file is gone; the last good version stays in use");
    return ReadFile(path);
}

std::vector<ReloadResult> AssetDatabase::Reload(const std::string& path) {
    std::vector<ReloadResult> results{ReloadOne(path)};
    // Dependents contain copies of the old tree, so they are rebuilt as well. Assets need no such
    // pass, being changed in place. If the first result failed, nothing else is touched.
    const bool replacedTemplate = results.front().ok && templates_.count(path) && !scenes_.count(path);
    if (replacedTemplate)
        for (const std::string& dependent : DependentsInBuildOrder(path)) results.push_back(ReloadOne(dependent));
    return results;
}

// A LoadError ends up in the result's error text instead of leaving this function, so one broken
// dependent does not stop the others from reloading.
ReloadResult AssetDatabase::ReloadOne(const std::string& path) {
    ReloadResult result;
    result.path = path;
    // A file that failed before may load now; the next look-up tries again.
    failed_.erase(path);
    try {
        if (assets_.count(path)) {
            ReplaceAsset(path, SourceOf(path));
            result.note = "everything using it sees the new values now";
        } else if (scenes_.count(path)) {
            // This test has to come before the one for templates, because a loaded scene is listed
            // in templates_ too. The tree is built in full to find errors, then destroyed.
            std::set<std::string> unused;
            store_.DestroyImmediate(BuildTree(path, SourceOf(path), unused));
            result.note = "checked, not replaced: the game scene already runs, this edit takes effect at the next start";
        } else if (templates_.count(path)) {
            ReplaceTemplate(path, SourceOf(path));
            result.note = "copies made from now on use it, copies already made stay as they are";
        } else {
            result.note = "not in use yet, read when first needed";
        }
        result.ok = true;
    } catch (const LoadError& e) {
        result.error = e.what();
    }
    return result;
}

// Keeps the shared object and overwrites its fields, so holders of a pointer to it see the new
// values without being told.
void AssetDatabase::ReplaceAsset(const std::string& path, const nlohmann::json& data) {
    std::shared_ptr<Asset> current = assets_.at(path);
    // Built apart first: if the new data is broken, this throws before the current asset has
    // changed.
    std::shared_ptr<Asset> fresh = BuildAsset(path, data, true);
    const Asset& currentAsset = *current;
    const Asset& freshAsset = *fresh;
    // Field values are carried over from one object to the other, which needs both to be of the
    // same type. typeid on these references gives the actual class, not Asset.
    if (typeid(freshAsset) != typeid(currentAsset)) {
        const TypeRegistry::AssetType* type = TypeRegistry::Instance().FindAsset(std::type_index(typeid(currentAsset)));
        throw LoadError(FileOf(path) + ": type: expected '" + (type ? type->name : std::string("?")) +
                        "' as before; a reload cannot change an asset's type, restart the game for that");
    }
    FieldTape before, after;
    // Recorded before anything is overwritten, so that a refusal below can put the old values
    // back.
    before.Take(*current);
    after.Take(*fresh);
    after.PlayOnto(*current);
    // Rules that depend on the object's identity (a group that would become
    // its own parent) only show on the shared object itself.
    AssetProblems problems;
    // Also rebuilds data derived from the fields, which still matches the old values at this
    // point.
    current->AfterLoad(problems);
    if (!problems.items.empty()) {
        before.PlayOnto(*current);
        AssetProblems again;
        // Derived data must be built again from the restored values. The problems that are
        // reported come from the first call.
        current->AfterLoad(again);
        ReadContext context;
        context.file = FileOf(path);
        for (auto& [field, what] : problems.items) context.Fail(field, what);
        context.ThrowIfFailed();
    }
}

void AssetDatabase::ReplaceTemplate(const std::string& path, const nlohmann::json& data) {
    SceneObject* old = templates_.at(path);
    std::set<std::string> instances;
    // The old tree stays listed while the new one is built, so an error leaves it in use.
    SceneObject* fresh = BuildTree(path, data, instances);
    const TemplateSwap swap(*old, *fresh);
    if (std::string lost = swap.LostReferences(); !lost.empty()) {
        // A reference that would be lost refuses the whole swap: the new tree is discarded and the
        // old one stays.
        store_.DestroyImmediate(fresh);
        throw LoadError(FileOf(path) + ": " + lost);
    }
    // References have to move to the new tree before the old one is destroyed at the end.
    swap.TakeOverReferences();
    templates_[path] = fresh;
    instances_[path] = std::move(instances);
    store_.DestroyImmediate(old);
}

std::vector<std::string> AssetDatabase::DependentsInBuildOrder(const std::string& path) const {
    // Depth first along "is copied by"; the reverse of the finishing order
    // puts every template after all the templates it copies.
    std::vector<std::string> finished;
    // Starting with the path itself keeps it out of the result, as the caller has already reloaded
    // it.
    std::set<std::string> seen{path};
    std::function<void(const std::string&)> visit = [&](const std::string& source) {
        // Say head copies hat, and body copies both. Whichever is visited first, body finishes
        // before head, so the reversed list is head, body, and body is rebuilt from the new head.
        for (const auto& [candidate, sources] : instances_)
            if (sources.count(source) && templates_.count(candidate) && seen.insert(candidate).second) {
                visit(candidate);
                finished.push_back(candidate);
            }
    };
    visit(path);
    std::reverse(finished.begin(), finished.end());
    return finished;
}

// Covers components whose fields this file read, including those changed through "set". Components
// an instance brings along unchanged were checked when their own template was built.
void AssetDatabase::CheckComponents(ReadContext& context) {
    for (const auto& [component, fieldPath] : context.readComponents) {
        AssetProblems problems;
        component->CheckTemplate(problems);
        for (auto& [field, what] : problems.items) context.Fail(fieldPath + "." + field, what);
    }
}

void AssetDatabase::ReadPlacement(const nlohmann::json& node, const std::string& fieldPath, SceneObject& object,
                                  ReadContext& context) {
    struct Placement {
        std::string name;
        bool active = true;
        std::string layer;
        glm::vec3 position{0.0f};
        glm::quat rotation{1, 0, 0, 0};
        glm::vec3 scale{1.0f};
    } p;
    // Starting from the node's present values lets an instance or an edited node keep whatever the
    // file does not mention.
    p.name = object.Name();
    p.active = object.ActiveSelf();
    p.layer = Layers::LayerToName(object.Layer());
    p.position = object.GetTransform().LocalPosition();
    p.rotation = object.GetTransform().LocalRotation();
    p.scale = object.GetTransform().LocalScale();
    JsonReader reader(node, context, fieldPath);
    Field(reader, "name", p.name);
    Field(reader, "active", p.active);
    Field(reader, "layer", p.layer);
    Field(reader, "position", p.position);
    Field(reader, "rotation", p.rotation);
    if (node.contains("scale") && node["scale"].is_number()) {
        // A single number scales evenly: "scale": 2 becomes (2, 2, 2).
        float s = p.scale.x;
        Field(reader, "scale", s);
        p.scale = glm::vec3(s);
    } else {
        Field(reader, "scale", p.scale);
    }
    // A zero scale hides the node and breaks what divides by it; a negative one
    // mirrors it, which is rarely meant. Both load, with a word.
    if (node.contains("scale") && (p.scale.x <= 0.0f || p.scale.y <= 0.0f || p.scale.z <= 0.0f))
        Log::Warning(context.file + ": " + (fieldPath.empty() ? "" : fieldPath + ".") +
                     "scale: a scale of 0 or below (the node is flattened or mirrored)");
    object.SetName(p.name);
    object.SetActive(p.active);
    // A layer name the node already has is accepted even if undeclared; a new name must be
    // declared. An empty name leaves the layer as it is.
    if (!p.layer.empty() && p.layer != Layers::LayerToName(object.Layer()) && !Layers::IsDeclared(p.layer))
        context.Fail(fieldPath.empty() ? "layer" : fieldPath + ".layer",
                     "expected a layer the game declares (" + Layers::DeclaredNames() + "), got '" + p.layer + "'");
    else if (!p.layer.empty())
        object.SetLayer(Layers::NameToLayer(p.layer));
    object.GetTransform().SetLocalPositionAndRotation(p.position, p.rotation);
    object.GetTransform().SetLocalScale(p.scale);
}

// Returns null after recording an error, so the caller can go on with the siblings and report
// their errors in the same pass.
SceneObject* AssetDatabase::BuildNode(const nlohmann::json& node, const std::string& fieldPath, Transform* parent,
                                      ReadContext& context, SceneObject* root) {
    if (!node.is_object()) {
        context.Fail(fieldPath, "expected a node object, got " + DescribeJson(node));
        return nullptr;
    }
    auto at = [&](const std::string& key) { return fieldPath.empty() ? key : fieldPath + "." + key; };
    if (context.strict)
        for (auto it = node.begin(); it != node.end(); ++it)
            if (!IsNodeKey(it.key())) context.Fail(at(it.key()), "unknown field");

    SceneObject* object = nullptr;
    if (node.contains("instance")) {
        const nlohmann::json& ref = node["instance"];
        // The size check refuses a lone "@" and keeps the index that follows in range.
        if (!ref.is_string() || ref.get<std::string>().size() < 2 || ref.get<std::string>()[0] != '@') {
            context.Fail(at("instance"), "expected a template \"@path\", got " + DescribeJson(ref));
            return nullptr;
        }
        std::string sourcePath = ref.get<std::string>().substr(1);
        // Recorded for the reload order; it reaches instances_ if the whole build succeeds.
        context.instances.insert(sourcePath);
        SceneObject* source = nullptr;
        try {
            source = LoadTemplate(sourcePath);
        } catch (const LoadError& e) {
            // A broken source becomes an error of this field, so the rest of this file is still
            // checked.
            context.Fail(at("instance"), std::string("cannot load template: ") + e.what());
            return nullptr;
        }
        // A copy is changed below, so the source template stays as it was.
        object = store_.Instantiate(*source, parent);
    } else {
        object = store_.CreateObject("Node", parent);
    }
    // The top node is called without a root and becomes one itself; nodes below receive it.
    if (!root) root = object;
    // Set before the fields are read, so it is available while they are.
    if (!context.root) context.root = root;
    FillNode(node, fieldPath, *object, context, root);
    return object;
}

// Fills new nodes, copies and edited nodes alike. The order counts: "set" can reach components
// added just above it, while nodes from this "children" list do not exist yet when "set" and
// "edit" look up their paths.
void AssetDatabase::FillNode(const nlohmann::json& node, const std::string& fieldPath, SceneObject& object,
                             ReadContext& context, SceneObject* root) {
    auto at = [&](const std::string& key) { return fieldPath.empty() ? key : fieldPath + "." + key; };
    ReadPlacement(node, fieldPath, object, context);

    if (node.contains("components")) {
        const nlohmann::json& list = node["components"];
        if (!list.is_array()) {
            context.Fail(at("components"), "expected a list of components, got " + DescribeJson(list));
        } else if (list.size() > kMaxComponentsPerNode) {
            context.Fail(at("components"), "expected at most " + std::to_string(kMaxComponentsPerNode) +
                                               " components on one node, got " + std::to_string(list.size()));
        } else {
            for (size_t i = 0; i < list.size(); ++i) {
                const nlohmann::json& c = list[i];
                std::string cpath = at("components") + "[" + std::to_string(i) + "]";
                if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
                    context.Fail(cpath + ".type", "expected the component's type name");
                    // Goes on with the next entry so that one bad component does not hide errors
                    // in the others.
                    continue;
                }
                std::string typeName = c["type"].get<std::string>();
                const TypeRegistry::ComponentType* type = TypeRegistry::Instance().FindComponent(typeName);
                if (!type) {
                    context.Fail(cpath + ".type", "unknown component type '" + typeName + "'");
                    continue;
                }
                Component* component = type->create(object);
                JsonReader reader(c, context, cpath + "(" + typeName + ")");
                reader.ReadObject(*component, {"type"});
                // Remembered with its place in the file, for example components[2](Light), so
                // CheckComponents can point there.
                context.readComponents.emplace_back(component, cpath + "(" + typeName + ")");
            }
        }
    }
    if (node.contains("set")) {  // field overrides on components of an instance
        const nlohmann::json& set = node["set"];
        if (!set.is_object()) {
            context.Fail(at("set"), "expected {\"Type\": {fields}} or {\"Node/Path:Type\": {fields}}");
        } else {
            for (auto it = set.begin(); it != set.end(); ++it) {
                std::string key = it.key();
                std::string nodePath, typeName = key;
                // "Body/Head:Light" splits into the path "Body/Head" and the type "Light". A key
                // without a colon means a component on this node itself.
                if (size_t colon = key.rfind(':'); colon != std::string::npos) {
                    nodePath = key.substr(0, colon);
                    typeName = key.substr(colon + 1);
                }
                SceneObject* target = &object;
                if (!nodePath.empty()) {
                    Transform* t = object.GetTransform().Find(nodePath);
                    target = t ? &t->Owner() : nullptr;
                }
                const TypeRegistry::ComponentType* type = TypeRegistry::Instance().FindComponent(typeName);
                Component* component = nullptr;
                if (target && type)
                    for (const auto& c : target->Components()) {
                        const Component& candidate = *c;
                        // The type must match exactly: "MeshRenderer" does not find a
                        // SkinnedMeshRenderer. With several of one type on the node, the last one
                        // is taken.
                        if (std::type_index(typeid(candidate)) == type->type) component = c.get();
                    }
                if (!component) {
                    context.Fail(at("set") + "." + key, "no such component on this instance");
                    continue;
                }
                JsonReader reader(it.value(), context, at("set") + "." + key);
                reader.ReadObject(*component);
                context.readComponents.emplace_back(component, at("set") + "." + key);
            }
        }
    }
    if (node.contains("edit")) {  // changes to nodes below this one, by path (a copy's hat on its head)
        const nlohmann::json& edit = node["edit"];
        if (!edit.is_object()) {
            context.Fail(at("edit"), "expected {\"Node/Path\": {node fields}}, got " + DescribeJson(edit));
        } else {
            for (auto it = edit.begin(); it != edit.end(); ++it) {
                const std::string path = at("edit") + "." + it.key();
                Transform* target = it.key().empty() ? nullptr : object.GetTransform().Find(it.key());
                if (!target) {
                    context.Fail(path, "no node '" + it.key() + "' below this one");
                    continue;
                }
                const nlohmann::json& change = it.value();
                if (!change.is_object()) {
                    context.Fail(path, "expected the node's fields, got " + DescribeJson(change));
                    continue;
                }
                // FillNode does not read "instance", so without this error the key would be passed
                // over in silence.
                if (change.contains("instance")) {
                    context.Fail(path + ".instance", "an edited node cannot become a copy of another template");
                    continue;
                }
                // The check in BuildNode does not cover edited nodes, which come straight to
                // FillNode.
                if (context.strict)
                    for (auto key = change.begin(); key != change.end(); ++key)
                        if (!IsNodeKey(key.key())) context.Fail(path + "." + key.key(), "unknown field");
                // Nested "edit" and "set" paths count from the edited node, not from this one.
                FillNode(change, path, target->Owner(), context, root);
            }
        }
    }
    if (node.contains("children")) {
        const nlohmann::json& list = node["children"];
        if (!list.is_array()) {
            // The limit counts this list alone, not the children an instance already has.
            context.Fail(at("children"), "expected a list of nodes, got " + DescribeJson(list));
        } else if (list.size() > kMaxChildrenPerNode) {
            context.Fail(at("children"), "expected at most " + std::to_string(kMaxChildrenPerNode) +
                                             " children on one node, got " + std::to_string(list.size()));
        } else {
            // New nodes are added to those a copy brought: two copied children and one listed here
            // make three.
            for (size_t i = 0; i < list.size(); ++i)
                BuildNode(list[i], at("children") + "[" + std::to_string(i) + "]", &object.GetTransform(), context,
                          root);
        }
    }
}

}  // namespace engine
