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

const std::string& Object::DisplayName() const {
    static const std::string empty;
    return empty;
}

}  // namespace engine
