#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace game {

class ConutinuePickUpZone;

// On the character: tracks the continuous zones it stands in. When zones
// overlap the one entered last counts; leaving it hands back to the previous.
class ContinuePickUpHandler : public engine::Component {
public:
    void Setup();
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerLeave(engine::Collider& other) override;

    ConutinuePickUpZone* CurZone() const;
    std::size_t ZoneCount() const { return curZoneList_.size(); }

    engine::Callback<ConutinuePickUpZone&> onEnterContinueItem;
    engine::Callback<> onExitContinueItem;

private:
    void UpdateZone();

    std::vector<engine::Ref<ConutinuePickUpZone>> curZoneList_;
    engine::Ref<ConutinuePickUpZone> curZone_;
};

}  // namespace game
