/*
 * Owns the scene objects and runs their callbacks through the frame. Components are entered in one
 * list per frame callback and in a queue for their first-frame callback; each keeps its slot, so
 * it can be taken out without a search. Removal leaves a null in the list, because a pass may be
 * walking it, and the holes are closed at the end of the frame. Destroy marks its target at once
 * and queues it, while the actual teardown runs the last callbacks, unlinks the object and then
 * frees it. Since callbacks can destroy other things, the teardown holds Refs and checks them
 * again after each round of callbacks.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <unordered_map>

#include "engine/core/RoutineScheduler.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Log.h"
#include "engine/serial/ReferenceRelinker.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {

namespace {
Scene*& ActiveScene() {
    static Scene* active = nullptr;
    return active;
}
// With a step of 0.02 this lets one frame catch up on at most 0.4 seconds of simulated time.
constexpr int kMaxFixedStepsPerFrame = 20;

// Splits a frame into stages for a FrameStageTimes sink; without one it
// never reads the clock.
class StageClock {
public:
    explicit StageClock(FrameStageTimes* sink) : sink_(sink) {
        if (sink_) last_ = std::chrono::steady_clock::now();
    }
    // The time since the previous lap goes to `stage`.
    void Lap(double FrameStageTimes::*stage) {
        if (!sink_) return;
        const auto now = std::chrono::steady_clock::now();
        sink_->*stage = std::chrono::duration<double>(now - last_).count();
        last_ = now;
    }

private:
    FrameStageTimes* sink_;
    std::chrono::steady_clock::time_point last_{};
};
}  // namespace

// A live scene takes over as the active one; a template store leaves the active scene alone.
// physics_ is built before routines_, following their declaration order, so the PhysicsWorld
// constructor must not use the scheduler of the scene it is given.
Scene::Scene(bool live)
    : live_(live), physics_(std::make_unique<PhysicsWorld>(*this)), routines_(std::make_unique<RoutineScheduler>()) {
    if (live_) ActiveScene() = this;
}

Scene::~Scene() {
    // From here on Destroy acts immediately, as there will be no further end of frame to empty the
    // queue.
    tearingDown_ = true;
    // Objects go first: their last callbacks still use physics and routines.
    for (int guard = 0; !roots_.empty() && guard < 1000; ++guard) {
        SceneObject* root = roots_.back();
        DestroyObjectNow(root);
    }
    routines_.reset();
    objects_.clear();
    if (ActiveScene() == this) ActiveScene() = nullptr;
}

Scene* Scene::Active() { return ActiveScene(); }

void Scene::ReportCallbackError(Component* c, const char* what, const char* error) {
    std::string name = c ? c->DisplayName() : std::string("?");
    Log::Exception(std::string("Error in the ") + what + " callback of " + name + ": " + error, c);
}

// ---------------------------------------------------------------- objects

SceneObject* Scene::CreateObject(std::string name, Transform* parent) {
    auto object = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject* raw = object.get();
    // The object's position in objects_, kept so that freeing it needs no search.
    raw->sceneIndex_ = objects_.size();
    objects_.push_back(std::move(object));
    if (parent) {
        raw->transform_->parent_ = parent;
        parent->children_.push_back(raw->transform_);
    } else {
        roots_.push_back(raw);
    }
    // Comes last, so that activation sees the object already linked to its parent or the roots. A
    // root in a template store is refreshed with false and stays inactive.
    raw->RefreshActive(parent ? parent->Owner().ActiveInHierarchy() : live_);
    return raw;
}

void Scene::AdoptRoot(SceneObject* object) {
    if (std::find(roots_.begin(), roots_.end(), object) == roots_.end()) roots_.push_back(object);
}

void Scene::ForgetRoot(SceneObject* object) { std::erase(roots_, object); }

SceneObject* Scene::FindByPath(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (SceneObject* root : roots_) {
        if (root->Name() != head) continue;
        if (slash == std::string_view::npos) return root;
        // For "Root/Child" the head is "Root" and "Child" is looked up below it. If that fails the
        // loop goes on, because another root may have the same name.
        if (Transform* t = root->GetTransform().Find(path.substr(slash + 1))) return &t->Owner();
    }
    return nullptr;
}

// Copies one node and then, recursively, its children, adding each source and copy pair to map and
// each new object to built. The copy stays marked as building and is not activated here; the
// caller relinks references, adds a parentless copy to the roots and activates the tree.
SceneObject* Scene::CloneTree(const SceneObject& source, Transform* parent,
                              std::vector<std::pair<const Object*, Object*>>& map, std::vector<SceneObject*>& built) {
    auto object = std::make_unique<SceneObject>(*this, source.name_);
    SceneObject* copy = object.get();
    copy->sceneIndex_ = objects_.size();
    objects_.push_back(std::move(object));
    copy->building_ = true;
    copy->activeSelf_ = source.activeSelf_;
    copy->layer_ = source.layer_;
    Transform& t = *copy->transform_;
    const Transform& st = *source.transform_;
    t.localPosition_ = st.localPosition_;
    t.localRotation_ = st.localRotation_;
    t.localScale_ = st.localScale_;
    if (parent) {
        t.parent_ = parent;
        parent->children_.push_back(&t);
    }
    built.push_back(copy);
    map.emplace_back(&source, copy);
    map.emplace_back(source.transform_, copy->transform_);
    TypeRegistry& registry = TypeRegistry::Instance();
    // Starts at 1 because slot 0 is the transform, which the new object already has and whose
    // values were copied above.
    for (size_t i = 1; i < source.components_.size(); ++i) {
        const Component& sc = *source.components_[i];
        if (sc.IsDestroying()) continue;
        const TypeRegistry::ComponentType* type = registry.FindComponent(sc);
        if (!type) {
            Log::Error("Cannot copy a component of an unregistered type on " + source.name_);
            continue;
        }
        Component* cc = copy->AttachComponent(type->clone(sc), type->hooks);
        map.emplace_back(&sc, cc);
    }
    for (Transform* child : st.children_) CloneTree(child->Owner(), &t, map, built);
    return copy;
}

SceneObject* Scene::Instantiate(const SceneObject& source, Transform* parent) {
    std::vector<std::pair<const Object*, Object*>> map;
    std::vector<SceneObject*> built;
    map.reserve(64);
    built.reserve(16);
    SceneObject* root = CloneTree(source, parent, map, built);
    if (!parent) roots_.push_back(root);
    // Links inside the copy point at the copy's own nodes.
    std::sort(map.begin(), map.end());
    ReferenceRelinker relinker(map);
    // Runs only after the whole tree is cloned, so a link from an early node to a later one
    // already finds its pair in the map.
    for (SceneObject* o : built)
        for (size_t i = 1; i < o->components_.size(); ++i) o->components_[i]->Visit(relinker);
    // Cleared on the whole copy before the refresh below, so no node is still marked as building
    // when activation callbacks run.
    for (SceneObject* o : built) o->building_ = false;
    root->RefreshActive(parent ? parent->Owner().ActiveInHierarchy() : live_);
    return root;
}

Component* Scene::FindCorresponding(const Component& source, SceneObject& copy) {
    const auto& comps = source.Owner().components_;
    for (size_t i = 0; i < comps.size(); ++i)
        if (comps[i].get() == &source && i < copy.components_.size()) return copy.components_[i].get();
    return nullptr;
}

// ---------------------------------------------------------------- lifetime

void Scene::Register(Component* c) {
    if (c->hooks_ & kHookUpdate) {
        c->updateSlot_ = static_cast<int>(updateList_.size());
        updateList_.push_back(c);
    }
    if (c->hooks_ & kHookLateUpdate) {
        c->lateSlot_ = static_cast<int>(lateList_.size());
        lateList_.push_back(c);
    }
    if (c->hooks_ & kHookFixedStep) {
        c->fixedSlot_ = static_cast<int>(fixedList_.size());
        fixedList_.push_back(c);
    }
}

// Takes a component out of everything in the scene that points at it; it must run before the
// component is freed.
void Scene::Unregister(Component* c) {
    auto clear = [this](std::vector<Component*>& list, int& slot) {
        if (slot >= 0) {
            // Nulled rather than erased: erasing would shift later entries under a running pass
            // and make their stored slots wrong.
            list[static_cast<size_t>(slot)] = nullptr;
            slot = -1;
            listsHaveHoles_ = true;
        }
    };
    clear(updateList_, c->updateSlot_);
    clear(lateList_, c->lateSlot_);
    clear(fixedList_, c->fixedSlot_);
    if (c->queuedForStart_) {
        // By its slot: a search of the list for each of a big copy's
        // components made destroying it quadratic.
        if (c->startSlot_ >= 0 && static_cast<size_t>(c->startSlot_) < pendingStart_.size() &&
            pendingStart_[static_cast<size_t>(c->startSlot_)] == c)
            pendingStart_[static_cast<size_t>(c->startSlot_)] = nullptr;
        c->queuedForStart_ = false;
        c->startSlot_ = -1;
    }
    // Routine records and delayed calls hold a pointer to their owner, so they have to let go of
    // it here.
    routines_->StopAll(*c);
    routines_->CancelAllDelayedCalls(*c);
}

// Closes the holes while keeping the order, and gives the moved components their new slots: [A,
// null, C] becomes [A, C], and C's slot goes from 2 to 1. It must not run during a pass over the
// lists, as that would move entries past the pass's index.
void Scene::CompactLists() {
    if (!listsHaveHoles_) return;
    auto compact = [](std::vector<Component*>& list, int Component::*slot) {
        size_t out = 0;
        for (Component* c : list) {
            if (!c) continue;
            c->*slot = static_cast<int>(out);
            list[out++] = c;
        }
        list.resize(out);
    };
    compact(updateList_, &Component::updateSlot_);
    compact(lateList_, &Component::lateSlot_);
    compact(fixedList_, &Component::fixedSlot_);
    listsHaveHoles_ = false;
}

void Scene::OnActivated(Component* c) {
    // Set before the callback, so OnEnable already sees the component as enabled.
    c->liveEnabled_ = true;
    SafeCall(c, "enable", [c] { c->OnEnable(); });
    // Checked after OnEnable, which may have switched the component off and on again and so queued
    // it already; a second entry would leave startSlot_ pointing at only one of the two.
    if (!c->started_ && !c->queuedForStart_) {
        c->queuedForStart_ = true;
        c->startSlot_ = static_cast<int>(pendingStart_.size());
        pendingStart_.push_back(c);
    }
}

void Scene::OnDeactivated(Component* c) {
    c->liveEnabled_ = false;
    SafeCall(c, "disable", [c] { c->OnDisable(); });
}

void Scene::RunPendingStarts() {
    // The size is read on each turn, so components activated by a start callback get their own
    // start in this same pass.
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i];
        if (!c || c->started_ || c->IsDestroying()) continue;
        if (!c->liveEnabled_) {
            // Switched off before its first frame (a pooled copy put away):
            // out of the list, so idle copies cost nothing; its next
            // activation queues it again.
            c->queuedForStart_ = false;
            pendingStart_[i] = nullptr;
            continue;
        }
        // The flags and the slot are settled before the callback, so switching the component off
        // and on inside OnStart does not queue it a second time.
        c->started_ = true;
        c->queuedForStart_ = false;
        pendingStart_[i] = nullptr;
        SafeCall(c, "start", [c] { c->OnStart(); });
    }
    // Keep those still waiting for their first activation.
    std::erase_if(pendingStart_, [](Component* c) { return c == nullptr || c->started_; });
    // Erasing has moved the survivors, and Unregister relies on these slots: in [null, B], B goes
    // from slot 1 to slot 0.
    for (size_t i = 0; i < pendingStart_.size(); ++i) pendingStart_[i]->startSlot_ = static_cast<int>(i);
}


void Scene::MarkDestroying(SceneObject& root, bool dying) {
    // The whole subtree goes with its root: hidden from look-ups at once.
    root.WalkDown(Search{true, true}, [dying](const SceneObject& node) {
        auto& n = const_cast<SceneObject&>(node);
        n.destroying_ = true;
        // destroying_ means destruction has been requested, dying_ that the teardown is under way.
        // A deferred request sets only the first, otherwise the later teardown would take the
        // object for one already being handled and skip it.
        if (dying) n.dying_ = true;
        for (const auto& c : n.components_) c->destroying_ = true;
        n.ForgetLookups();
        return true;
    });
}

void Scene::Destroy(Object* object) {
    // A second request for the same target does nothing, so it enters the queue only once.
    if (!object || object->destroying_) return;
    if (!live_ || tearingDown_) {
        DestroyImmediate(object);
        return;
    }
    if (auto* o = dynamic_cast<SceneObject*>(object)) {
        MarkDestroying(*o, false);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        if (dynamic_cast<Transform*>(c)) {
            Log::Error("A transform cannot be destroyed on its own; destroy its object", c);
            return;
        }
        c->destroying_ = true;
        if (c->HasOwner()) c->Owner().ForgetLookups();
    } else {
        return;
    }
    // Held as a Ref: if the target is freed before its turn, for example along with its parent,
    // the entry reads as null and is passed over.
    destroyQueue_.emplace_back(object);
}

void Scene::DestroyImmediate(Object* object) {
    if (!object) return;
    if (auto* o = dynamic_cast<SceneObject*>(object)) {
        DestroyObjectNow(o);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        if (dynamic_cast<Transform*>(c)) return;
        DestroyComponentNow(c);
    }
}

// Tears down a whole subtree: mark, deactivate, run the destroy callbacks, unlink, free. The order
// matters, because the callbacks need the tree still linked and in memory.
void Scene::DestroyObjectNow(SceneObject* object) {
    if (object->dying_) return;  // a callback of this destruction asked again
    MarkDestroying(*object, true);
    Ref<SceneObject> keep(object);
    if (object->activeInHierarchy_) object->RefreshActive(false);
    // Destruction callbacks, children before their parent.
    std::vector<Ref<Component>> created;
    // Collected after the deactivation, so objects that its callbacks added to the subtree are
    // included.
    std::vector<SceneObject*> order;
    object->WalkDown(Search{true, true}, [&](const SceneObject& node) {
        order.push_back(const_cast<SceneObject*>(&node));
        return true;
    });
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        for (const auto& c : (*it)->components_)
            if (c->created_) created.emplace_back(c.get());
    // Each Ref is checked again just before its call, because an earlier callback may have freed
    // that component.
    for (auto& ref : created)
        if (Component* c = ref.Get()) SafeCall(c, "destroy", [c] { c->OnDestroy(); });
    if (!keep) return;
    if (object->transform_->parent_)
        object->transform_->DetachFromParent();
    else
        ForgetRoot(object);
    CollectAndFree(object);
}

// Frees the children first, then the object itself. It runs no destroy callbacks of its own; those
// must be done by now. The object pointer is dangling once this returns.
void Scene::CollectAndFree(SceneObject* object) {
    // Walks a copy of the list, which stays unchanged whatever happens to children_ during the
    // recursion.
    std::vector<Transform*> kids = object->transform_->children_;
    for (Transform* child : kids) CollectAndFree(&child->Owner());
    object->transform_->children_.clear();
    for (auto& c : object->components_) {
        Unregister(c.get());
        c->Kill();
    }
    object->Kill();
    size_t index = object->sceneIndex_;
    if (index < objects_.size() && objects_[index].get() == object) {
        // Removal swaps with the last entry, so its cost does not grow with the scene: taking A
        // out of [A, B, C] gives [C, B], and C's sceneIndex_ becomes 0. The order of objects_
        // therefore means nothing.
        if (index + 1 != objects_.size()) {
            std::swap(objects_[index], objects_.back());
            objects_[index]->sceneIndex_ = index;
        }
        objects_.pop_back();
    }
}

void Scene::DestroyComponentNow(Component* c) {
    // A callback below may ask for this component's destruction again; that inner request ends
    // here.
    if (c->dying_) return;
    c->dying_ = true;
    Ref<Component> keep(c);
    c->destroying_ = true;
    if (c->HasOwner()) c->Owner().ForgetLookups();
    // Disable comes before destroy, and only for a component that is currently enabled.
    if (c->liveEnabled_) OnDeactivated(c);
    if (c->created_ && keep) SafeCall(c, "destroy", [c] { c->OnDestroy(); });
    if (!keep) return;
    Unregister(c);
    // Fetched before the erase, which frees c.
    SceneObject& owner = c->Owner();
    c->Kill();
    std::erase_if(owner.components_, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    // Done a second time because the callbacks above may have looked components up since the
    // first.
    owner.ForgetLookups();
}

void Scene::ProcessDestroyQueue() {
    for (int guard = 0; !destroyQueue_.empty() && guard < 100; ++guard) {
        // Works on a batch swapped out of the queue, since destroy callbacks can queue more while
        // it runs. Those form the next batch in the same call, for up to 100 rounds; what is left
        // after that waits for the next end of frame.
        std::vector<Ref<Object>> batch;
        batch.swap(destroyQueue_);
        for (auto& ref : batch) {
            Object* o = ref.Get();
            if (!o) continue;
            if (auto* so = dynamic_cast<SceneObject*>(o))
                DestroyObjectNow(so);
            else if (auto* c = dynamic_cast<Component*>(o))
                DestroyComponentNow(c);
        }
    }
}

void Destroy(Object* object) {
    if (!object) return;
    if (auto* o = dynamic_cast<SceneObject*>(object))
        o->GetScene().Destroy(o);
    else if (auto* c = dynamic_cast<Component*>(object))
        c->GetScene().Destroy(c);
}

// ---------------------------------------------------------------- frame cycle

template <class F>
void Scene::ForEachLive(std::vector<Component*>& list, F&& call) {
    // The count is fixed up front, so components registered during the pass wait for the next one.
    // Access is by index because registering may reallocate the list.
    const size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        if (c && c->started_ && c->liveEnabled_ && !c->destroying_) call(c);
    }
}

void Scene::BeginFrame(float realDeltaSeconds) {
    TimeState& t = Time::State();
    // Advanced before anything runs, as routine waits and delayed calls compare against it to stay
    // out of the frame they began in.
    ++t.frameCount;
    if (realDeltaSeconds < 0.0f) realDeltaSeconds = 0.0f;
    t.unscaledDeltaTime = realDeltaSeconds;
    t.realTime += realDeltaSeconds;
    // The cap applies before the scale, and only to game time: a 0.5 second hitch with a maximum
    // of 0.1 and a scale of 2 gives a deltaTime of 0.2, while realTime moves by the full 0.5.
    t.deltaTime = std::min(realDeltaSeconds, t.maximumDeltaTime) * t.timeScale;
    t.gameTime += t.deltaTime;

    StageClock clock(stageTimes_);
    RunPendingStarts();

    fixedAccumulator_ += t.deltaTime;
    const double step = t.fixedDeltaTime;
    // Time left over from earlier frames counts: 0.01 left plus a delta of 0.05 makes three steps
    // of 0.02. The scale is read again on each turn, so a callback that sets it to 0 ends the
    // stepping. The small tolerance stops rounding from pushing a full step into the next frame.
    for (int n = 0; t.timeScale > 0.0f && step > 0.0 && fixedAccumulator_ + 1e-7 >= step; ++n) {
        if (n == kMaxFixedStepsPerFrame) {
            fixedAccumulator_ = 0.0;  // too far behind: drop the rest
            break;
        }
        fixedAccumulator_ -= step;
        t.fixedTime += step;
        t.inFixedStep = true;
        ForEachLive(fixedList_, [this](Component* c) { SafeCall(c, "fixed step", [c] { c->OnFixedStep(); }); });
        physics_->Step();
        routines_->RunFixedStep();
        t.inFixedStep = false;
        // Components created during this step get their first-frame callback before the next step
        // calls them.
        RunPendingStarts();
    }
    // The tolerance in the loop can take a step that is a hair short, which leaves a tiny negative
    // remainder.
    if (fixedAccumulator_ < 0.0) fixedAccumulator_ = 0.0;
    clock.Lap(&FrameStageTimes::fixedSteps);

    RunPendingStarts();
    ForEachLive(updateList_, [this](Component* c) { SafeCall(c, "update", [c] { c->OnUpdate(); }); });
    clock.Lap(&FrameStageTimes::update);
    routines_->RunFramePhase();
    clock.Lap(&FrameStageTimes::routines);
    ForEachLive(lateList_, [this](Component* c) { SafeCall(c, "late update", [c] { c->OnLateUpdate(); }); });
    clock.Lap(&FrameStageTimes::lateUpdate);
}

void Scene::EndFrame() {
    // A fresh clock, so the time spent rendering between BeginFrame and EndFrame is not charged to
    // any stage.
    StageClock clock(stageTimes_);
    routines_->RunEndOfFrame();
    // Follows the routines, so what they destroy goes in this same frame, and precedes the
    // compaction, which closes the holes that destruction leaves.
    ProcessDestroyQueue();
    CompactLists();
    clock.Lap(&FrameStageTimes::endOfFrame);
}

void Scene::Tick(float realDeltaSeconds) {
    BeginFrame(realDeltaSeconds);
    EndFrame();
}

// Gathers all the targets as Refs before the first call, because a callback may destroy components
// or change the tree being walked. Targets freed in the meantime are skipped.
template <class F>
static void ForEachActiveComponent(const std::vector<SceneObject*>& roots, F&& call) {
    std::vector<Ref<Component>> targets;
    for (SceneObject* root : roots)
        root->WalkDown(Search{false, true}, [&](const SceneObject& o) {
            for (const auto& c : o.Components()) targets.emplace_back(c.get());
            return true;
        });
    for (auto& ref : targets)
        if (Component* c = ref.Get()) call(c);
}

void Scene::NotifyAppPause(bool paused) {
    ForEachActiveComponent(roots_, [&](Component* c) { SafeCall(c, "pause", [&] { c->OnAppPause(paused); }); });
}
void Scene::NotifyAppFocus(bool focused) {
    ForEachActiveComponent(roots_, [&](Component* c) { SafeCall(c, "focus", [&] { c->OnAppFocus(focused); }); });
}
void Scene::NotifyAppQuit() {
    ForEachActiveComponent(roots_, [&](Component* c) { SafeCall(c, "quit", [c] { c->OnAppQuit(); }); });
}

}  // namespace engine
