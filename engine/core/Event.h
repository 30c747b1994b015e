#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/platform/Log.h"

namespace engine {

class Component;

using ListenerId = std::uint64_t;

namespace detail {
inline ListenerId NextListenerId() {
    static ListenerId next = 0;
    return ++next;
}
void ReportListenerError(const char* what);
}  // namespace detail

// A multicast notification raised synchronously from code. Listeners may name
// an owner: once the owner is gone the listener is skipped and dropped. Each
// raise works on a snapshot, so listeners may add or remove listeners while it
// runs; a listener that throws is logged and the others still run.
// Copying an object does not copy its code listeners.
template <class... Args>
class Callback {
public:
    Callback() = default;
    Callback(const Callback&) {}
    Callback& operator=(const Callback&) { return *this; }

    ListenerId Add(std::function<void(Args...)> fn) { return AddEntry(nullptr, std::move(fn)); }
    ListenerId Add(const Object* owner, std::function<void(Args...)> fn) { return AddEntry(owner, std::move(fn)); }
    void Remove(ListenerId id) {
        std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAll(const Object* owner) {
        std::erase_if(entries_, [owner](const Entry& e) { return e.owned && e.owner.get() == owner->Anchor().get(); });
    }
    void Clear() { entries_.clear(); }
    std::size_t ListenerCount() const { return entries_.size(); }
    // Whether a listener is registered and its owner, if any, is alive.
    bool Contains(ListenerId id) const {
        for (const Entry& e : entries_)
            if (e.id == id) return !e.owned || e.owner->object;
        return false;
    }

    void Invoke(Args... args) const {
        if (entries_.empty()) return;
        std::vector<Entry> snapshot = entries_;
        bool sawDead = false;
        for (const Entry& e : snapshot) {
            if (e.owned && !e.owner->object) {
                sawDead = true;
                continue;
            }
            try {
                e.fn(args...);
            } catch (const std::exception& ex) {
                detail::ReportListenerError(ex.what());
            } catch (...) {
                detail::ReportListenerError("unknown error");
            }
        }
        if (sawDead)
            std::erase_if(entries_, [](const Entry& e) { return e.owned && !e.owner->object; });
    }
    void operator()(Args... args) const { Invoke(args...); }

private:
    struct Entry {
        ListenerId id;
        bool owned;
        std::shared_ptr<ObjectAnchor> owner;
        std::function<void(Args...)> fn;
    };
    ListenerId AddEntry(const Object* owner, std::function<void(Args...)> fn) {
        Entry e{detail::NextListenerId(), owner != nullptr, owner ? owner->Anchor() : nullptr, std::move(fn)};
        entries_.push_back(std::move(e));
        return entries_.back().id;
    }
    mutable std::vector<Entry> entries_;
};

// A designer-wired call: a target component and one of its registered methods.
struct PersistentCall {
    Ref<Component> target;
    std::string method;
    const std::function<void(Component&)>* invoke = nullptr;  // resolved by the loader
};

// An event without arguments that designers wire in data (target + method)
// and code listens to. Copies keep the designer wiring, not code listeners.
class Event {
public:
    Event() = default;
    Event(const Event& other) : persistent_(other.persistent_), code_(other.code_) {}
    Event& operator=(const Event& other) {
        persistent_ = other.persistent_;
        code_ = other.code_;
        labels_.clear();
        return *this;
    }

    ListenerId AddListener(std::function<void()> fn) { return code_.Add(std::move(fn)); }
    ListenerId AddListener(const Object* owner, std::function<void()> fn) { return code_.Add(owner, std::move(fn)); }
    // A code listener with a name for tools, such as "UIConfirmPopup.Confirm".
    ListenerId AddListener(const Object* owner, std::function<void()> fn, std::string label) {
        ListenerId id = code_.Add(owner, std::move(fn));
        labels_.push_back({id, std::move(label)});
        return id;
    }
    void RemoveListener(ListenerId id) {
        code_.Remove(id);
        std::erase_if(labels_, [id](const Label& l) { return l.id == id; });
    }
    void RemoveAllListeners(const Object* owner) { code_.RemoveAll(owner); }
    void RemoveAllListeners() { code_.Clear(); }

    void Invoke() const;
    void operator()() const { Invoke(); }

    std::vector<PersistentCall>& PersistentCalls() { return persistent_; }
    const std::vector<PersistentCall>& PersistentCalls() const { return persistent_; }
    std::size_t ListenerCount() const { return code_.ListenerCount(); }
    // What a raise calls, for tools: "Type.Method" for each designer call with
    // a live target, then the labels of the code listeners that have one.
    std::vector<std::string> Describe() const;

private:
    struct Label {
        ListenerId id;
        std::string text;
    };
    std::vector<PersistentCall> persistent_;
    Callback<> code_;
    std::vector<Label> labels_;  // dropped by copies, like the code listeners
};

}  // namespace engine
