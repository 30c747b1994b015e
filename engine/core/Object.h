#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class Object;

// Shared by an object and every reference to it; the object clears it when it
// dies, so references read null instead of dangling.
struct ObjectAnchor {
    Object* object = nullptr;
};

using ObjectId = std::uint64_t;

// Base of everything the world owns and others may point to: scene objects,
// components and data assets. Never copied; identified by a unique id that is
// never reused.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return id_; }
    const std::shared_ptr<ObjectAnchor>& Anchor() const { return anchor_; }

    // True once destruction was asked for; the object still works until the
    // end of the frame, as callers of this frame may still read it.
    bool IsDestroying() const { return destroying_; }

    virtual const std::string& DisplayName() const;

    // A reloaded template's node takes the place of its predecessor: every
    // reference to `from` reads `to` from now on, and `from` gets an anchor of
    // its own for the rest of its life. Returns `to`'s previous anchor, still
    // reading `to`, so that references inside `to`'s own tree can be moved over
    // before the caller cuts it.
    static std::shared_ptr<ObjectAnchor> HandOverReferences(Object& from, Object& to);

protected:
    // Cuts every reference: called just before the memory goes away.
    void Kill();
    bool destroying_ = false;

private:
    ObjectId id_;
    std::shared_ptr<ObjectAnchor> anchor_;

    friend class Scene;
    friend class SceneObject;
};

// A reference that reads null once its object is gone. Cheap to copy, safe to
// keep across frames; compare by identity.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) {
        if (object) anchor_ = static_cast<const Object*>(object)->Anchor();
    }
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const {
        if (!anchor_ || !anchor_->object) return nullptr;
        return static_cast<T*>(anchor_->object);
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsSet() const { return anchor_ != nullptr; }  // set once, even if the object died since
    void Reset() { anchor_.reset(); }

    // The shared anchor, for the field visitors that load and relink refs.
    std::shared_ptr<ObjectAnchor>& AnchorSlot() { return anchor_; }

    // Identity of the object last assigned (0 when never set).
    const void* Identity() const { return anchor_.get(); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    std::shared_ptr<ObjectAnchor> anchor_;
};

}  // namespace engine
