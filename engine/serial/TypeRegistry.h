/*
 * Keeps what is needed to create, copy and wire up types known only by name or at run time.
 * RegisterComponent erases the C++ type T into functions that work on Component, and returns a
 * builder that adds methods and a base to the same entry. Lookups then hand out pointers to
 * entries the registry owns.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class SceneObject;
class Asset;

// One registration per component and data-asset type: its name, a factory,
// a copier, and the methods designers may wire events to. The field list of a
// type is its Visit function.
class TypeRegistry {
public:
    using MethodFn = std::function<void(Component&)>;

    struct ComponentType {
        std::string name;
        std::type_index type;
        // Filled from HooksOf<T>() and passed on when the component is attached.
        std::uint8_t hooks = 0;
        std::function<Component*(SceneObject&)> create = {};
        std::function<std::unique_ptr<Component>(const Component&)> clone = {};
        std::unordered_map<std::string, MethodFn> methods = {};
        const ComponentType* base = nullptr;  // registered base type, for inherited methods
    };
    struct AssetType {
        std::string name;
        std::type_index type;
        std::function<std::shared_ptr<Asset>()> create;
    };

    static TypeRegistry& Instance();

    // Component types must be copy constructible: copies of templates are made
    // with the copy constructor.
    template <class T>
    class ComponentBuilder {
    public:
        explicit ComponentBuilder(ComponentType& t) : type_(t) {}
        template <class M>
        ComponentBuilder& Method(const std::string& name, M method) {
            // The cast is unchecked: the function must be called on a T or a type derived from it,
            // which FindMethod ensures by starting from the component's own type.
            type_.methods[name] = [method](Component& c) { (static_cast<T&>(c).*method)(); };
            return *this;
        }
        template <class B>
        ComponentBuilder& InheritsFrom() {
            // Looked up at this moment, so B must be registered first; otherwise base stays null
            // and B's methods are not found through this type.
            type_.base = TypeRegistry::Instance().FindComponent(std::type_index(typeid(B)));
            return *this;
        }

    private:
        ComponentType& type_;
    };

    template <class T>
    ComponentBuilder<T> RegisterComponent(const std::string& name) {
        static_assert(std::is_copy_constructible_v<T>, "component types are copied with their copy constructor");
        ComponentType& t = AddComponentType(name, std::type_index(typeid(T)));
        t.hooks = HooksOf<T>();
        // The hooks are captured by value, so the factory does not depend on the entry.
        t.create = [hooks = t.hooks](SceneObject& owner) -> Component* {
            return AttachNew(owner, std::make_unique<T>(), hooks);
        };
        // Makes exactly a T: a source of a derived type would lose its derived part, so take the
        // entry by the object's own type.
        t.clone = [](const Component& source) -> std::unique_ptr<Component> {
            return std::make_unique<T>(static_cast<const T&>(source));
        };
        return ComponentBuilder<T>(t);
    }

    template <class T>
    void RegisterAsset(const std::string& name) {
        AddAssetType(name, std::type_index(typeid(T)), [] { return std::static_pointer_cast<Asset>(std::make_shared<T>()); });
    }

    const ComponentType* FindComponent(const std::string& name) const;
    const ComponentType* FindComponent(std::type_index type) const;
    // typeid of a reference gives the dynamic type, so a base reference still finds the derived
    // entry.
    const ComponentType* FindComponent(const Component& c) const { return FindComponent(std::type_index(typeid(c))); }
    const AssetType* FindAsset(const std::string& name) const;
    const AssetType* FindAsset(std::type_index type) const;
    // A method of the component's type or of a registered base.
    const MethodFn* FindMethod(const Component& c, const std::string& method) const;
    std::string NameOf(const Component& c) const;

private:
    ComponentType& AddComponentType(const std::string& name, std::type_index type);
    void AddAssetType(const std::string& name, std::type_index type, std::function<std::shared_ptr<Asset>()> create);
    static Component* AttachNew(SceneObject& owner, std::unique_ptr<Component> c, std::uint8_t hooks);

    // Entries sit behind unique_ptr, so their addresses hold while the map grows.
    std::unordered_map<std::string, std::unique_ptr<ComponentType>> componentsByName_;
    std::unordered_map<std::type_index, ComponentType*> componentsByType_;
    std::unordered_map<std::string, std::unique_ptr<AssetType>> assetsByName_;
    std::unordered_map<std::type_index, AssetType*> assetsByType_;
};

}  // namespace engine
