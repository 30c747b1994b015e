#pragma once

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

namespace engine {

class PhysicsWorld;
class RoutineScheduler;

// Where one frame's time went, in seconds, stage by stage (the last frame's).
struct FrameStageTimes {
    double fixedSteps = 0, update = 0, routines = 0, lateUpdate = 0, endOfFrame = 0;
};

// A world of scene objects and the frame cycle that drives them. A live scene
// runs callbacks; a template store (live = false) only holds trees to copy.
//
// One frame, in order: fixed steps (fixed callbacks, then physics and
// contacts, then routines waiting for the step), update, routines and delayed
// calls, late update, [render by the backend], end of frame (routines waiting
// for it, then deferred destruction). First-frame callbacks run before the
// fixed steps and again before the update, for anything created since.
class Scene {
public:
    explicit Scene(bool live = true);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    bool IsLive() const { return live_; }
    // True while the scene itself is being destroyed.
    bool IsTearingDown() const { return tearingDown_; }

    // The live scene the game runs in (the last live scene created, until it
    // is destroyed).
    static Scene* Active();

    // Objects.
    SceneObject* CreateObject(std::string name, Transform* parent = nullptr);
    // Copies `source` (a template or any object) under `parent`, keeping the
    // source's local placement. Creation callbacks of an active copy run
    // before this returns, after the whole tree is built and parented.
    SceneObject* Instantiate(const SceneObject& source, Transform* parent = nullptr);
    template <class T>
    T* Instantiate(const T& sourceComponent, Transform* parent = nullptr) {
        SceneObject* copy = Instantiate(sourceComponent.Owner(), parent);
        return CorrespondingComponent(sourceComponent, *copy);
    }

    // Deferred destruction at the end of the frame (immediate in a template
    // store). Works for scene objects and components.
    void Destroy(Object* object);
    // Destruction right now; not for use inside frame callbacks.
    void DestroyImmediate(Object* object);

    const std::vector<SceneObject*>& Roots() const { return roots_; }
    std::size_t ObjectCount() const { return objects_.size(); }

    template <class T>
    T* FindFirst(Search search = {}) const {
        for (SceneObject* root : roots_)
            if (T* found = root->GetComponentInChildren<T>(search)) return found;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindAll(Search search = {}) const {
        std::vector<T*> out;
        for (SceneObject* root : roots_) {
            auto part = root->GetComponentsInChildren<T>(search);
            out.insert(out.end(), part.begin(), part.end());
        }
        return out;
    }
    SceneObject* FindByPath(std::string_view path) const;  // "Root/Child"

    // Frame cycle. Tick = BeginFrame + EndFrame, for backends that draw nothing.
    void Tick(float realDeltaSeconds);
    void BeginFrame(float realDeltaSeconds);  // up to and including late update
    void EndFrame();                          // end-of-frame routines, destruction

    // Tools that show the frame's timings hand a sink here; null (the
    // default) reads no clock at all.
    void SetStageTimes(FrameStageTimes* sink) { stageTimes_ = sink; }

    PhysicsWorld& Physics() { return *physics_; }
    RoutineScheduler& Routines() { return *routines_; }

    // Application notifications, sent to every component of active objects.
    void NotifyAppPause(bool paused);
    void NotifyAppFocus(bool focused);
    void NotifyAppQuit();

    // Runs first-frame callbacks that are due (also used by tests).
    void RunPendingStarts();

    // Runs one callback of a component; an escaping error is logged with the
    // component's object and the frame goes on.
    template <class F>
    void SafeCall(Component* c, const char* what, F&& call) {
        try {
            call();
        } catch (const std::exception& e) {
            ReportCallbackError(c, what, e.what());
        } catch (...) {
            ReportCallbackError(c, what, "unknown error");
        }
    }

private:
    void ReportCallbackError(Component* c, const char* what, const char* error);
    SceneObject* CloneTree(const SceneObject& source, Transform* parent, std::vector<std::pair<const Object*, Object*>>& map,
                           std::vector<SceneObject*>& built);
    void Register(Component* component);
    void Unregister(Component* component);
    void OnActivated(Component* component);
    void OnDeactivated(Component* component);
    void CollectAndFree(SceneObject* object);
    static void MarkDestroying(SceneObject& root, bool dying);
    void DestroyObjectNow(SceneObject* object);
    void DestroyComponentNow(Component* component);
    void ProcessDestroyQueue();
    void CompactLists();
    template <class F>
    void ForEachLive(std::vector<Component*>& list, F&& call);
    void AdoptRoot(SceneObject* object);
    void ForgetRoot(SceneObject* object);
    static Component* FindCorresponding(const Component& source, SceneObject& copy);
    template <class T>
    static T* CorrespondingComponent(const T& source, SceneObject& copy) {
        return static_cast<T*>(FindCorresponding(source, copy));
    }

    bool live_;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<SceneObject*> roots_;
    std::vector<Component*> updateList_, lateList_, fixedList_;
    bool listsHaveHoles_ = false;
    std::vector<Component*> pendingStart_;
    std::vector<Ref<Object>> destroyQueue_;
    bool tearingDown_ = false;
    double fixedAccumulator_ = 0.0;
    FrameStageTimes* stageTimes_ = nullptr;
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<RoutineScheduler> routines_;

    friend class SceneObject;
    friend class Component;
    friend class Transform;
};

// Destroys through the object's own scene.
void Destroy(Object* object);

}  // namespace engine
