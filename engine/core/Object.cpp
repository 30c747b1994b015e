/*
 * Gives each object a unique id, counted from 1, and a shared anchor that is nulled on
 * destruction.
 */
#include "engine/core/Object.h"

namespace engine {

namespace {
ObjectId NextId() {
    static ObjectId next = 0;
    return ++next;
}
}  // namespace

Object::Object() : id_(NextId()), anchor_(std::make_shared<ObjectAnchor>()) { anchor_->object = this; }

Object::~Object() { Kill(); }

void Object::Kill() {
    if (anchor_) anchor_->object = nullptr;
}

std::shared_ptr<ObjectAnchor> Object::HandOverReferences(Object& from, Object& to) {
    std::shared_ptr<ObjectAnchor> previous = std::move(to.anchor_);
    // Existing references to `from` share this anchor, so repointing it redirects them all; it
    // must move before `from` receives a new one.
    to.anchor_ = std::move(from.anchor_);
    to.anchor_->object = &to;
    from.anchor_ = std::make_shared<ObjectAnchor>();
    from.anchor_->object = &from;
    return previous;
}

const std::string& Object::DisplayName() const {
    static const std::string empty;
    return empty;
}

}  // namespace engine
