/*
 * Builds a scene node with its transform, attaches components and carries the active state down
 * the hierarchy. SetActive and Transform::SetParent both lead to RefreshActive, which combines the
 * parent's state with the node's own flag, creates and activates or deactivates the components,
 * then recurses into the children. AttachComponent runs the same creation step at once when the
 * node is already active.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/Scene.h"
#include "engine/core/RoutineScheduler.h"

namespace engine {

SceneObject::SceneObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {
    // The transform takes the first slot of components_, so the destructor, popping from the back,
    // destroys it last.
    auto transform = std::make_unique<Transform>();
    transform_ = transform.get();
    transform->owner_ = this;
    components_.push_back(std::move(transform));
}

SceneObject::~SceneObject() {
    // Components go first, while their object is still whole; a look-up from
    // a destructor finds none of those already gone.
    while (components_.size() > 1) {
        ForgetLookups();
        components_.pop_back();
    }
    ForgetLookups();
    components_.clear();
    Kill();
}

SceneObject* SceneObject::ParentObject() const {
    Transform* p = transform_->Parent();
    return p ? &p->Owner() : nullptr;
}

void SceneObject::ForgetLookups() const {
    lookups_.fill({});
    nextLookup_ = 0;
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    SceneObject* parent = ParentObject();
    // A root has no parent to follow, so the scene's live state stands in for it.
    RefreshActive(parent ? parent->activeInHierarchy_ : scene_->IsLive());
}

Component* SceneObject::AttachComponent(std::unique_ptr<Component> component, std::uint8_t hooks) {
    Component* raw = component.get();
    raw->owner_ = this;
    raw->hooks_ = hooks;
    components_.push_back(std::move(component));
    // A remembered miss for this type would otherwise hide the new component.
    ForgetLookups();
    if (activeInHierarchy_) {
        // Set before OnCreate runs, so a RefreshActive triggered from inside it does not create
        // the component twice.
        raw->created_ = true;
        scene_->Register(raw);
        scene_->SafeCall(raw, "creation", [raw] { raw->OnCreate(); });
        // OnCreate may have disabled the component, switched the node off or activated the
        // component already, so the state is read afresh.
        if (raw->enabled_ && activeInHierarchy_ && !raw->liveEnabled_) scene_->OnActivated(raw);
    }
    return raw;
}

void SceneObject::RefreshActive(bool parentActive) {
    const bool now = parentActive && activeSelf_ && scene_->IsLive() && !building_ && !destroying_;
    if (now == activeInHierarchy_) return;  // the subtree is consistent already
    activeInHierarchy_ = now;
    // Callbacks may add components, children or switch this object again:
    // work on snapshots and re-check the state before each call.
    std::vector<Ref<Component>> comps;
    comps.reserve(components_.size());
    for (auto& c : components_) comps.emplace_back(c.get());
    if (now) {
        for (auto& ref : comps) {
            Component* c = ref.Get();
            if (!c || !activeInHierarchy_) break;
            if (c->IsDestroying()) continue;
            if (!c->created_) {
                c->created_ = true;
                scene_->Register(c);
                scene_->SafeCall(c, "creation", [c] { c->OnCreate(); });
            }
            if (c->enabled_ && activeInHierarchy_ && !c->liveEnabled_ && !c->IsDestroying()) scene_->OnActivated(c);
        }
    } else {
        for (auto& ref : comps) {
            Component* c = ref.Get();
            if (!c) continue;
            scene_->Routines().StopAll(*c);
            if (c->liveEnabled_) scene_->OnDeactivated(c);
        }
    }
    // Children get the current flag instead of now, because a callback above may have switched
    // this node again; those moved elsewhere meanwhile are skipped.
    std::vector<Ref<SceneObject>> kids;
    kids.reserve(transform_->Children().size());
    for (Transform* t : transform_->Children()) kids.emplace_back(&t->Owner());
    for (auto& ref : kids)
        if (SceneObject* child = ref.Get(); child && child->ParentObject() == this) child->RefreshActive(activeInHierarchy_);
}

}  // namespace engine
