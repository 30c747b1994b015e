/*
 * Stores the registered types and answers lookups by name or by C++ type. Each entry is owned by
 * its name map and borrowed by the type map, so both lookups lead to the same object. Lookups that
 * find nothing return null.
 */
#include "engine/serial/TypeRegistry.h"

#include "engine/core/SceneObject.h"

namespace engine {

// Built on the first call, so registration can run during static initialisation.
TypeRegistry& TypeRegistry::Instance() {
    static TypeRegistry registry;
    return registry;
}

TypeRegistry::ComponentType& TypeRegistry::AddComponentType(const std::string& name, std::type_index type) {
    auto& slot = componentsByName_[name];
    // A name registered again keeps its entry, so base pointers and builders that refer to it stay
    // valid.
    if (!slot) slot = std::make_unique<ComponentType>(ComponentType{name, type});
    slot->type = type;
    componentsByType_.insert_or_assign(type, slot.get());
    return *slot;
}

void TypeRegistry::AddAssetType(const std::string& name, std::type_index type,
                                std::function<std::shared_ptr<Asset>()> create) {
    auto& slot = assetsByName_[name];
    slot = std::make_unique<AssetType>(AssetType{name, type, std::move(create)});
    assetsByType_.insert_or_assign(type, slot.get());
}

// Defined here so that the header's factories need only a forward declaration of SceneObject.
Component* TypeRegistry::AttachNew(SceneObject& owner, std::unique_ptr<Component> c, std::uint8_t hooks) {
    return owner.AttachComponent(std::move(c), hooks);
}

const TypeRegistry::ComponentType* TypeRegistry::FindComponent(const std::string& name) const {
    auto it = componentsByName_.find(name);
    return it == componentsByName_.end() ? nullptr : it->second.get();
}

const TypeRegistry::ComponentType* TypeRegistry::FindComponent(std::type_index type) const {
    auto it = componentsByType_.find(type);
    return it == componentsByType_.end() ? nullptr : it->second;
}

const TypeRegistry::AssetType* TypeRegistry::FindAsset(const std::string& name) const {
    auto it = assetsByName_.find(name);
    return it == assetsByName_.end() ? nullptr : it->second.get();
}

const TypeRegistry::AssetType* TypeRegistry::FindAsset(std::type_index type) const {
    auto it = assetsByType_.find(type);
    return it == assetsByType_.end() ? nullptr : it->second;
}

const TypeRegistry::MethodFn* TypeRegistry::FindMethod(const Component& c, const std::string& method) const {
    // Starts at the object's own type and climbs the base links, so a method registered on the
    // derived type hides one of the same name on a base.
    for (const ComponentType* t = FindComponent(c); t; t = t->base) {
        auto it = t->methods.find(method);
        if (it != t->methods.end()) return &it->second;
    }
    return nullptr;
}

std::string TypeRegistry::NameOf(const Component& c) const {
    const ComponentType* t = FindComponent(c);
    return t ? t->name : std::string(typeid(c).name());
}

}  // namespace engine
