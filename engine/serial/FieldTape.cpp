/*
 * Copies an object's fields into a flat list of variants and writes that list back onto another
 * object, in both directions by walking the object's Visit. Taker appends the values in visiting
 * order, and Player consumes them in that order, checking each item's type. Field names are
 * ignored, so only order, type and list size tie an item to its field, and both walks must visit
 * alike.
 */
#include "engine/serial/FieldTape.h"

#include "engine/serial/Asset.h"
#include "engine/serial/FieldVisitor.h"

namespace engine {

namespace {

class Taker final : public FieldVisitor {
public:
    explicit Taker(std::vector<FieldTape::Item>& items) : items_(items) {}

    void Value(const char*, bool& v) override { items_.emplace_back(v); }
    void Value(const char*, int& v) override { items_.emplace_back(v); }
    void Value(const char*, std::int64_t& v) override { items_.emplace_back(v); }
    void Value(const char*, float& v) override { items_.emplace_back(v); }
    void Value(const char*, double& v) override { items_.emplace_back(v); }
    void Value(const char*, std::string& v) override { items_.emplace_back(v); }
    void Value(const char*, glm::vec2& v) override { items_.emplace_back(v); }
    void Value(const char*, glm::vec3& v) override { items_.emplace_back(v); }
    void Value(const char*, glm::vec4& v) override { items_.emplace_back(v); }
    void Value(const char*, glm::quat& v) override { items_.emplace_back(v); }
    void Value(const char*, nlohmann::json& v) override { items_.emplace_back(v); }
    void Value(const char*, AnimationCurve& v) override { items_.emplace_back(v); }
    void Enum(const char*, int& v, EnumInfo) override { items_.emplace_back(v); }
    // Copies the shared pointer to the anchor, so the target ends up with the same anchor as the
    // source.
    void Reference(const char*, const RefSlot& slot) override { items_.emplace_back(*slot.anchor); }
    void AssetReference(const char*, const AssetSlot& slot) override { items_.emplace_back(slot.get(slot.field)); }
    void List(const char*, ListSlot& list) override {
        // The size goes before the elements so that Player can resize first: a list of the ints 4
        // and 7 is taped as ListSize{2}, 4, 7.
        items_.emplace_back(FieldTape::ListSize{list.Size()});
        for (std::size_t i = 0; i < list.Size(); ++i) list.VisitElement(i, *this);
    }
    // A record adds no item of its own; its fields lie on the tape as if they were the owner's.
    void Record(const char*, RecordSlot& record) override { record.VisitFields(*this); }
    void EventField(const char*, Event& event) override { items_.emplace_back(event); }

private:
    std::vector<FieldTape::Item>& items_;
};

class Player final : public FieldVisitor {
public:
    explicit Player(const std::vector<FieldTape::Item>& items) : items_(items) {}
    // Both tests are needed: ok_ catches a wrong type or a tape that ran out, the count catches
    // leftovers. With three items and a target visiting two fields, next_ stops at 2 and this is
    // false.
    bool Followed() const { return ok_ && next_ == items_.size(); }

    void Value(const char*, bool& v) override { Put(v); }
    void Value(const char*, int& v) override { Put(v); }
    void Value(const char*, std::int64_t& v) override { Put(v); }
    void Value(const char*, float& v) override { Put(v); }
    void Value(const char*, double& v) override { Put(v); }
    void Value(const char*, std::string& v) override { Put(v); }
    void Value(const char*, glm::vec2& v) override { Put(v); }
    void Value(const char*, glm::vec3& v) override { Put(v); }
    void Value(const char*, glm::vec4& v) override { Put(v); }
    void Value(const char*, glm::quat& v) override { Put(v); }
    void Value(const char*, nlohmann::json& v) override { Put(v); }
    void Value(const char*, AnimationCurve& v) override { Put(v); }
    void Enum(const char*, int& v, EnumInfo) override { Put(v); }
    void Reference(const char*, const RefSlot& slot) override {
        if (const auto* anchor = Next<std::shared_ptr<ObjectAnchor>>()) *slot.anchor = *anchor;
    }
    void AssetReference(const char*, const AssetSlot& slot) override {
        // The test is for a matching item, not for a set reference: an item holding a null pointer
        // passes and clears the field.
        if (const auto* asset = Next<std::shared_ptr<Asset>>()) slot.set(slot.field, *asset);
    }
    void List(const char*, ListSlot& list) override {
        const auto* size = Next<FieldTape::ListSize>();
        if (!size) return;
        list.Resize(size->size);
        for (std::size_t i = 0; i < size->size && ok_; ++i) list.VisitElement(i, *this);
    }
    void Record(const char*, RecordSlot& record) override { record.VisitFields(*this); }
    void EventField(const char*, Event& event) override { Put(event); }

private:
    template <class T>
    const T* Next() {
        // After the first mismatch each later call returns null, so the remaining fields stay as
        // they were, while those already written keep their new values.
        if (!ok_ || next_ >= items_.size()) {
            ok_ = false;
            return nullptr;
        }
        const T* item = std::get_if<T>(&items_[next_++]);
        if (!item) ok_ = false;
        return item;
    }
    template <class T>
    void Put(T& field) {
        if (const T* item = Next<T>()) field = *item;
    }

    const std::vector<FieldTape::Item>& items_;
    std::size_t next_ = 0;
    bool ok_ = true;
};

}  // namespace

// Appends to items_; Take clears them beforehand.
void FieldTape::TakeFrom(const std::function<void(FieldVisitor&)>& visit) {
    Taker taker(items_);
    visit(taker);
}

bool FieldTape::PlayOnto(const std::function<void(FieldVisitor&)>& visit) const {
    Player player(items_);
    visit(player);
    return player.Followed();
}

}  // namespace engine
