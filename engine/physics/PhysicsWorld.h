#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/Layers.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Scene;
class Collider;
class Rigidbody;

// The collision world of a scene: the volumes of its active colliders, the
// trigger contacts between them and the queries (rays, overlaps). No dynamics.
//
// Transform sync. With autoSyncTransforms (the default) every query first
// brings moved volumes up to date; without it, volumes follow their objects
// only at the start of each Step and on SyncTransforms(). Only volumes whose
// object's world placement changed since their last sync are touched. A
// collider that joins (becomes active and enabled) is built at the next sync,
// so fields set right after AddComponent are the ones it gets; later changes
// need Collider::ApplyChanges().
//
// Contacts. A pair counts when at least one side is a trigger and at least one
// side has an enabled Rigidbody on its object or above (two volumes of the
// same body never pair). Such pairs are refused in the broadphase, so a track
// of still triggers costs nothing per step beyond checking them for moves. Each Step compares the pairs touching now with those of the
// previous step and then raises the callbacks, from a list fixed before the
// first one runs:
//   - OnTriggerEnter / OnTriggerLeave go to every enabled component of each
//     side's object, then of the side's body object when that is another one;
//     the side with a body goes first (the older volume when both have one);
//   - a side is skipped once its collider or object is being destroyed, has
//     been deactivated or has left the world earlier in the same dispatch;
//   - a pair gets at most one enter per step.
// Callbacks may destroy, move, create or deactivate objects and change the
// time scale. Volumes that join meanwhile (copies made in a callback) take part
// from the next Step.
//
// Leave when a volume goes away. When a collider leaves the world while it
// touches others, its pairs are dropped at once and each survivor receives
// OnTriggerLeave with the departed collider:
//   - disabled or deactivated: at the next Step, before that step's own events;
//   - being destroyed: straight away, during the destruction at the end of the
//     frame (by the next Step the collider no longer exists to be named).
// The departed side itself gets nothing.
//
// Queries. Rays never hit trigger volumes and only hit volumes whose object's
// layer is in the mask; a ray that starts inside a volume does not hit it.
// Rays are tested exactly against boxes, spheres and capsules; contacts and
// overlaps use the collision library's tests, whose boxes have corners rounded
// by at most 1 cm. OverlapSphere returns solid and trigger volumes alike.
class PhysicsWorld {
public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Scene& GetScene() const { return scene_; }

    bool autoSyncTransforms = true;

    // One fixed step: sync moved volumes, find the touching pairs, raise the
    // contact callbacks. Called by the frame cycle after the fixed callbacks.
    void Step();
    void SyncTransforms();

    // Closest solid volume along the ray within maxDistance. The direction need
    // not be unit length; a zero direction hits nothing.
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, LayerMask mask,
                 RaycastHit& hit);
    // Every solid volume along the ray, nearest first.
    std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                       LayerMask mask = {});
    // Volumes (solid and trigger) touching the sphere, each once.
    std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius, LayerMask mask = {});

    std::size_t VolumeCount() const;
    std::size_t ContactCount() const;  // pairs touching as of the last Step

    // The enabled Rigidbody on the collider's object or the nearest one above.
    static Rigidbody* FindBody(const Collider& collider);

private:
    friend class Collider;
    friend class Rigidbody;
    struct Impl;
    struct ContactEvent;

    void Dispatch(const std::vector<ContactEvent>& events);
    void Join(Collider& collider);
    void Leave(Collider& collider, bool raiseCallbacks);
    void Rebuild(Collider& collider);
    void BodyChanged(Rigidbody& body);
    Rigidbody* BodyOf(const Collider& collider) const;

    Scene& scene_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
