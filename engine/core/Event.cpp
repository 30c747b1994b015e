#include "engine/core/Event.h"

#include "engine/core/Component.h"

namespace engine {

void detail::ReportListenerError(const char* what) { Log::Exception(std::string("Event listener failed: ") + what); }

void Event::Invoke() const {
    // Designer wiring first, in list order, then code listeners.
    if (!persistent_.empty()) {
        std::vector<PersistentCall> snapshot = persistent_;
        for (const PersistentCall& call : snapshot) {
            Component* target = call.target.Get();
            if (!target || !call.invoke) continue;
            try {
                (*call.invoke)(*target);
            } catch (const std::exception& ex) {
                detail::ReportListenerError(ex.what());
            }
        }
    }
    code_.Invoke();
}

}  // namespace engine
