#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "engine/core/Scene.h"
#include "engine/serial/Asset.h"
#include "engine/serial/LoadError.h"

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

private:
    nlohmann::json ReadFile(const std::string& path) const;
    std::string FileOf(const std::string& path) const;
    std::shared_ptr<Asset> BuildAsset(const std::string& path, const nlohmann::json& data);
    SceneObject* BuildTemplate(const std::string& path, const nlohmann::json& data);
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
};

}  // namespace engine
