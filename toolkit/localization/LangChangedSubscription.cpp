/*
 * Ties one callback to the current manager's language event, remembering the manager and listener
 * id so that the same listener can be removed later.
 */
#include "toolkit/localization/LangChangedSubscription.h"

#include "toolkit/localization/LocalizationManager.h"

namespace toolkit {

bool LangChangedSubscription::Subscribe(const engine::Object* owner, std::function<void()> onChanged) {
    // Comes first so that at most one listener is held; with no manager, the old one is still
    // gone.
    Unsubscribe();
    LocalizationManager* manager = LocalizationManager::Instance();
    if (!manager) return false;
    manager_ = manager;
    id_ = manager->OnLangChanged.AddListener(owner, std::move(onChanged));
    return true;
}

void LangChangedSubscription::Unsubscribe() {
    if (LocalizationManager* manager = manager_.Get()) manager->OnLangChanged.RemoveListener(id_);
    manager_.Reset();
    id_ = 0;
}

bool LangChangedSubscription::Subscribed() const { return manager_.Get() != nullptr; }

}  // namespace toolkit
