#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/track/TypeItem.h"

namespace engine {
class Material;
class MeshRenderer;
}  // namespace engine

namespace game {

// A strip of ground that raises (Rich) or lowers (Poor) the richness while the
// character stands on it. Its ground takes the active material while it counts.
class ConutinuePickUpZone : public engine::Component {
public:
    void Visit(engine::FieldVisitor& v) override;

    void ActiveZone(bool active);
    bool IsZoneActive() const { return zoneActive_; }

    TypeItem typeItem = TypeItem::Rich;
    engine::Ref<engine::MeshRenderer> mesh;
    std::shared_ptr<engine::Material> normMat;    // while the character is not in it
    std::shared_ptr<engine::Material> activeMat;  // while it counts

private:
    bool zoneActive_ = false;
};

}  // namespace game
