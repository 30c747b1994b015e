/*
 * Switches the owning object off from the component's start callback.
 */
#include "toolkit/util/DisableOnStart.h"

#include "engine/core/SceneObject.h"

namespace toolkit {

void DisableOnStart::OnStart() { Owner().SetActive(false); }

}  // namespace toolkit
