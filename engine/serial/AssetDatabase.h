#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Scene.h"
#include "engine/serial/Asset.h"
#include "engine/serial/LoadError.h"
#include "engine/serial/ReloadResult.h"

namespace engine {

struct ReadContext;

// Loads designers' data from the assets folder, once per path:
//   data assets  assets/<path>.json  {"type": "CoreDef", ...fields}
//   templates    assets/<path>.json  a node: {"name", "active", "layer", "position", "rotation",
//                "scale", "components": [{"type": ..., fields}], "children": [nodes]}, or a copy of
//                another template: {"instance": "@path", <node keys>, "set": {"Type": {fields}},
//                "edit": {"Node/Path": {<node keys but instance>}}}
// Templates live in a store scene that never runs; copies are made with Scene::Instantiate.
// Broken data throws LoadError naming the file, the field path and what was expected.
class AssetDatabase {
public:
    // Far past any hand-made template, and small enough that a broken or
    // hostile file is refused before it costs minutes to build and copy.
    static constexpr std::size_t kMaxComponentsPerNode = 256;
    static constexpr std::size_t kMaxChildrenPerNode = 10000;

    AssetDatabase();
    explicit AssetDatabase(std::filesystem::path root);

    // The database the game uses (its root is set at start-up).
    static AssetDatabase& Default();

    void SetRoot(std::filesystem::path root);
    const std::filesystem::path& Root() const { return root_; }

    std::shared_ptr<Asset> LoadAsset(const std::string& path);
    template <class T>
    std::shared_ptr<T> Load(const std::string& path) {
        std::shared_ptr<Asset> asset = LoadAsset(path);
        auto typed = std::dynamic_pointer_cast<T>(asset);
        if (!typed) throw LoadError(FileOf(path) + ": (top).type: the asset is not of the type asked for");
        return typed;
    }
    SceneObject* LoadTemplate(const std::string& path);
    // Copies a template into a live scene as a new root (a game scene file).
    SceneObject* LoadScene(const std::string& path, Scene& target);

    // From memory, registered under `path` (tests, generated data).
    std::shared_ptr<Asset> AddAsset(const std::string& path, const nlohmann::json& data);
    SceneObject* AddTemplate(const std::string& path, const nlohmann::json& data);

    Scene& Store() { return store_; }
    void Clear();

    // Reads `path` again (its file, or the data it was added from) and, only
    // when the new version loads, puts it in place so that whatever holds the
    // old one sees the new content:
    // - a data asset's fields go into the object everyone already shares;
    // - a template's nodes and components take over the references to their
    //   predecessors (nodes matched by path, components by type and order on
    //   their node), the old tree goes, and the templates that copy it with
    //   `instance` are rebuilt after it, each from its own file;
    // - the game scene (LoadScene) is only checked: its copy already runs.
    // A version that fails changes nothing. The first result is `path`'s, then
    // one per rebuilt template. Copies already made keep what they were.
    std::vector<ReloadResult> Reload(const std::string& path);
    bool IsLoaded(const std::string& path) const { return assets_.count(path) || templates_.count(path); }
    // The templates `path` copies with `instance` (as last loaded).
    std::set<std::string> InstancesOf(const std::string& path) const;

private:
    nlohmann::json ReadFile(const std::string& path) const;
    std::string FileOf(const std::string& path) const;
    // `aside`: a new version of a loaded asset, not registered; references
    // back to `path` while it loads find the version in use.
    std::shared_ptr<Asset> BuildAsset(const std::string& path, const nlohmann::json& data, bool aside = false);
    SceneObject* BuildTemplate(const std::string& path, const nlohmann::json& data);
    // A template's tree in the store, not registered; on error nothing is left.
    SceneObject* BuildTree(const std::string& path, const nlohmann::json& data, std::set<std::string>& instances);
    nlohmann::json SourceOf(const std::string& path) const;
    ReloadResult ReloadOne(const std::string& path);
    void ReplaceAsset(const std::string& path, const nlohmann::json& data);
    void ReplaceTemplate(const std::string& path, const nlohmann::json& data);
    // The templates that copy `path`, directly or not, each after those it copies.
    std::vector<std::string> DependentsInBuildOrder(const std::string& path) const;
    SceneObject* BuildNode(const nlohmann::json& node, const std::string& fieldPath, Transform* parent,
                           ReadContext& context, SceneObject* root);
    // Runs every read component's CheckTemplate; problems go to the context.
    void CheckComponents(ReadContext& context);
    // Placement, components, `set`, `edit` and children of a node onto `object`.
    void FillNode(const nlohmann::json& node, const std::string& fieldPath, SceneObject& object, ReadContext& context,
                  SceneObject* root);
    void ReadPlacement(const nlohmann::json& node, const std::string& fieldPath, SceneObject& object,
                       ReadContext& context);

    std::filesystem::path root_;
    Scene store_{false};
    std::unordered_map<std::string, std::shared_ptr<Asset>> assets_;
    std::unordered_map<std::string, SceneObject*> templates_;
    std::unordered_set<std::string> loading_;
    std::unordered_map<std::string, std::string> failed_;  // path -> why, so a broken file is reported once
    std::map<std::string, std::set<std::string>> instances_;  // template -> the templates it copies
    std::set<std::string> scenes_;                           // loaded into a live scene
    std::unordered_map<std::string, nlohmann::json> added_;  // from memory: what a reload reads
};

}  // namespace engine
