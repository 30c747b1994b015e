#pragma once

#include <string>
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/platform/Log.h"

namespace toolkit {

namespace detail {
// The class name without its namespace, as designers know it.
std::string ShortTypeName(const std::type_info& type);
}  // namespace detail

// Base of the scene-wide services: the first instance created registers
// itself and is what Instance() answers. Further instances stay alive but are
// not registered. Once the registered one is destroyed Instance() reads null,
// and the next instance created takes its place.
//
// Per-instance set-up goes in AwakeInstance(), which runs at the creation of
// every instance; creation itself is sealed so that registration always runs.
template <class T>
class UniqueInstance : public engine::Component {
public:
    static T* Instance() { return instance_.Get(); }

protected:
    UniqueInstance() = default;
    UniqueInstance(const UniqueInstance& other) : engine::Component(other) {}

    virtual void AwakeInstance() {}

    void OnCreate() final {
        if (instance_) {
            engine::Log::Warning("There is more than one instance of type " + detail::ShortTypeName(typeid(T)), this);
        } else {
            instance_ = static_cast<T*>(this);
        }
        AwakeInstance();
    }

private:
    static inline engine::Ref<T> instance_;
};

}  // namespace toolkit
