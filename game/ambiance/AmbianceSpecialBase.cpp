/*
 * Start-up and teardown shared by the appliers: an optional first Apply, and a change listener
 * that subclasses can ask for, detached on destruction.
 */
#include "game/ambiance/AmbianceSpecialBase.h"

namespace game {

void AmbianceSpecialBase::Visit(engine::FieldVisitor& v) { engine::Field(v, "autoApply", autoApply); }

void AmbianceSpecialBase::OnStart() {
    if (autoApply) Apply();
}

void AmbianceSpecialBase::OnDestroy() { subscription_.Detach(); }

void AmbianceSpecialBase::FollowAmbianceChanges() {
    subscription_.Attach(this, [this] { Apply(); });
}

}  // namespace game
