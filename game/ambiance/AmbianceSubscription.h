#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace game {

class AmbianceController;

// An applier's listener on the controller's OnAmbianceChange. The appliers
// live in sections that die at every warm-up, so each one detaches when it is
// destroyed, and one already on its way out (a level retired in the same
// frame as the warm-up that changes the ambiance) is not told. A copied
// component starts unsubscribed.
class AmbianceSubscription {
public:
    AmbianceSubscription() = default;
    AmbianceSubscription(const AmbianceSubscription&) {}
    AmbianceSubscription& operator=(const AmbianceSubscription&) { return *this; }
    ~AmbianceSubscription() { Detach(); }

    // Listens to the singleton, once; false when there is no controller.
    bool Attach(const engine::Component* owner, std::function<void()> onChange);
    void Detach();
    bool Attached() const;

private:
    engine::Ref<AmbianceController> controller_;
    engine::ListenerId id_ = 0;
};

}  // namespace game
