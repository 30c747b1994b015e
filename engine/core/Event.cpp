#include "engine/core/Event.h"

#include "engine/core/Component.h"
#include "engine/serial/TypeLabel.h"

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

std::vector<std::string> Event::Describe() const {
    std::vector<std::string> calls;
    for (const PersistentCall& call : persistent_)
        if (Component* target = call.target.Get()) calls.push_back(TypeLabel(typeid(*target)) + "." + call.method);
    // A label whose listener went with its owner is dropped by the next raise
    // only; ask the listener list which ids are still there.
    for (const Label& l : labels_)
        if (code_.Contains(l.id)) calls.push_back(l.text);
    return calls;
}

}  // namespace engine
