#include "toolkit/pool/PooledObject.h"

#include <utility>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"
#include "toolkit/pool/PoolsManager.h"
#include "toolkit/pool/PooledObjectListener.h"

namespace toolkit {

template <class F>
void PooledObject::TellListeners(F&& call) {
    // Copies change hands while inactive, so inactive listeners count too.
    // Snapshot first: a listener may spawn or release objects.
    std::vector<std::pair<engine::Ref<engine::Component>, PooledObjectListener*>> listeners;
    for (PooledObjectListener* l : Owner().GetComponentsInChildren<PooledObjectListener>(engine::Search{true, true}))
        if (auto* c = dynamic_cast<engine::Component*>(l)) listeners.emplace_back(c, l);
    for (auto& [component, listener] : listeners)
        if (component && !component->IsDestroying()) call(*listener);
}

void PooledObject::Use() {
    used = true;
    TellListeners([](PooledObjectListener& l) { l.OnReset(); });
}

void PooledObject::Release() {
    used = false;
    TellListeners([](PooledObjectListener& l) { l.OnRelease(); });
}

void PooledObject::OnDestroy() {
    if (poolId == -1) return;
    // The copies go down with their manager; only a copy destroyed on its own
    // is a misuse worth telling.
    PoolsManager* manager = PoolsManager::Instance();
    if (!manager || manager->Owner().IsDestroying()) return;
    engine::Log::Warning("Pooled object " + Owner().Name() +
                             "destroyed whereas not ready. You should not destroy a pooled , but use the PoolsManager",
                         this);
}

}  // namespace toolkit
