#pragma once

#include <functional>

#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace toolkit {

class LocalizationManager;

// A component's listener on the manager's OnLangChanged. It is not carried
// over to copies of the component and leaves the event when it goes, so a
// destroyed text never hears of a language again.
class LangChangedSubscription {
public:
    LangChangedSubscription() = default;
    LangChangedSubscription(const LangChangedSubscription&) {}
    LangChangedSubscription& operator=(const LangChangedSubscription&) { return *this; }
    ~LangChangedSubscription() { Unsubscribe(); }

    // Listens to the current manager (replacing an earlier listener); false
    // when there is no manager.
    bool Subscribe(const engine::Object* owner, std::function<void()> onChanged);
    void Unsubscribe();
    bool Subscribed() const;

private:
    engine::Ref<LocalizationManager> manager_;
    engine::ListenerId id_ = 0;
};

}  // namespace toolkit
