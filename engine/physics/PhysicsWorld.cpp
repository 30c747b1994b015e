#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <unordered_map>

#include <btBulletCollisionCommon.h>

#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {

btVector3 ToBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }

constexpr float kMinExtent = 1e-4f;       // degenerate sizes still make a usable shape
constexpr float kMaxRayDistance = 1e5f;   // "infinite" rays stop here
constexpr float kBoxMargin = 0.01f;       // rounds box corners by this much at most
constexpr int kSolidGroup = 1 << 0;
constexpr int kTriggerGroup = 1 << 1;

glm::vec3 ScaleOf(const glm::mat4& m) {
    return {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))};
}

}  // namespace

// --------------------------------------------------------------------- state

namespace physicsdetail {

// One volume in the world. Ids are never reused, so a pair keyed by ids can
// never be confused with a later pair of volumes at the same addresses.
struct Entry {
    Collider* collider = nullptr;
    Transform* transform = nullptr;
    std::uint64_t id = 0;
    Rigidbody* body = nullptr;
    bool trigger = false;
    ColliderShape shape;
    glm::vec3 builtScale{-1.0f};  // world scale the collision shape was made for
    // World geometry as last synced, for exact ray tests.
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 half{0.0f};     // box half extents
    float radius = 0.0f;      // sphere, capsule
    float halfSegment = 0.0f; // capsule: half the distance between the cap centres
    int axis = 1;             // capsule
    std::unique_ptr<btCollisionShape> btShape;
    btCollisionObject object;
    std::size_t pollIndex = 0;
    bool built = false;  // in the collision world (false while waiting for the next sync)
};

}  // namespace physicsdetail

using physicsdetail::Entry;

namespace {

// Builds the collision shape for the entry's description under a world scale
// and keeps its world dimensions for the ray tests.
std::unique_ptr<btCollisionShape> BuildShape(Entry& e, const glm::vec3& scale) {
    const ColliderShape& s = e.shape;
    switch (s.kind) {
        case ColliderShape::Kind::Box: {
            e.half = glm::max(glm::abs(s.size) * scale * 0.5f, glm::vec3(kMinExtent));
            auto box = std::make_unique<btBoxShape>(ToBt(e.half));
            // The margin sits inside the half extents; keep it well below the
            // thinnest side so flat plates stay flat.
            box->setMargin(std::min(kBoxMargin, 0.25f * std::min({e.half.x, e.half.y, e.half.z})));
            return box;
        }
        case ColliderShape::Kind::Sphere: {
            e.radius = std::max(std::abs(s.radius) * std::max({scale.x, scale.y, scale.z}), kMinExtent);
            return std::make_unique<btSphereShape>(e.radius);
        }
        case ColliderShape::Kind::Capsule: {
            e.axis = std::clamp(s.direction, 0, 2);
            float cross = std::max(scale[(e.axis + 1) % 3], scale[(e.axis + 2) % 3]);
            e.radius = std::max(std::abs(s.radius) * cross, kMinExtent);
            float straight = std::max(std::abs(s.height) * scale[e.axis] - 2.0f * e.radius, 0.0f);
            e.halfSegment = 0.5f * straight;
            if (e.axis == 0) return std::make_unique<btCapsuleShapeX>(e.radius, straight);
            if (e.axis == 2) return std::make_unique<btCapsuleShapeZ>(e.radius, straight);
            return std::make_unique<btCapsuleShape>(e.radius, straight);
        }
    }
    return std::make_unique<btSphereShape>(kMinExtent);
}

// Exact ray tests in world units on the synced geometry: the distance along a
// unit direction to the first surface point, and the outward normal there. A
// ray starting inside a volume does not hit it.
bool RaySphere(const glm::vec3& origin, const glm::vec3& dir, const glm::vec3& center, float r, float& t) {
    glm::vec3 oc = origin - center;
    float c = glm::dot(oc, oc) - r * r;
    if (c < 0.0f) return false;
    float b = glm::dot(oc, dir);
    float disc = b * b - c;
    if (disc < 0.0f) return false;
    t = -b - std::sqrt(disc);
    return t >= 0.0f;
}

bool RayVolume(const Entry& e, const glm::vec3& origin, const glm::vec3& dir, float& t, glm::vec3& normal) {
    t = 0.0f;
    glm::quat inv = glm::conjugate(e.rotation);
    glm::vec3 p = inv * (origin - e.position);
    glm::vec3 d = inv * dir;
    glm::vec3 n{0.0f};
    switch (e.shape.kind) {
        case ColliderShape::Kind::Box: {
            float enter = -std::numeric_limits<float>::infinity();
            float exit = std::numeric_limits<float>::infinity();
            int face = -1;
            for (int i = 0; i < 3; ++i) {
                if (std::abs(d[i]) < 1e-12f) {
                    if (std::abs(p[i]) > e.half[i]) return false;
                    continue;
                }
                float tNear = (d[i] > 0.0f ? -e.half[i] - p[i] : e.half[i] - p[i]) / d[i];
                float tFar = (d[i] > 0.0f ? e.half[i] - p[i] : -e.half[i] - p[i]) / d[i];
                if (tNear > enter) {
                    enter = tNear;
                    face = i;
                }
                exit = std::min(exit, tFar);
            }
            if (face < 0 || enter > exit || enter < 0.0f) return false;
            n[face] = d[face] > 0.0f ? -1.0f : 1.0f;
            t = enter;
            break;
        }
        case ColliderShape::Kind::Sphere:
            if (!RaySphere(p, d, glm::vec3(0.0f), e.radius, t)) return false;
            n = (p + d * t) / e.radius;
            break;
        case ColliderShape::Kind::Capsule: {
            const int a = e.axis;
            const float hs = e.halfSegment, r = e.radius;
            // Inside: closer to the axis segment than the radius.
            glm::vec3 onAxis{0.0f};
            onAxis[a] = std::clamp(p[a], -hs, hs);
            if (glm::dot(p - onAxis, p - onAxis) < r * r) return false;
            // The first entry into a union of convex parts is the earliest
            // entry into any part: the side of the tube and the two caps.
            bool found = false;
            glm::vec3 dp = p, dd = d;
            dp[a] = 0.0f;
            dd[a] = 0.0f;
            float A = glm::dot(dd, dd);
            if (A > 1e-12f) {
                float B = glm::dot(dp, dd), C = glm::dot(dp, dp) - r * r;
                float disc = B * B - A * C;
                if (disc >= 0.0f) {
                    float ts = (-B - std::sqrt(disc)) / A;
                    float y = p[a] + ts * d[a];
                    if (ts >= 0.0f && std::abs(y) <= hs) {
                        t = ts;
                        n = (dp + dd * ts) / r;
                        found = true;
                    }
                }
            }
            for (float side : {-1.0f, 1.0f}) {
                glm::vec3 cap{0.0f};
                cap[a] = side * hs;
                float tc;
                if (RaySphere(p, d, cap, r, tc) && (!found || tc < t)) {
                    t = tc;
                    n = (p + d * tc - cap) / r;
                    found = true;
                }
            }
            if (!found) return false;
            break;
        }
    }
    normal = glm::normalize(e.rotation * n);
    return true;
}

Entry* EntryOf(const btCollisionObject* o) { return o ? static_cast<Entry*>(o->getUserPointer()) : nullptr; }
Entry* EntryOf(const btBroadphaseProxy* p) {
    return p ? EntryOf(static_cast<const btCollisionObject*>(p->m_clientObject)) : nullptr;
}

// Decides at the broadphase which volumes may pair at all, so that the 500
// static triggers of a track never pair with each other.
struct PairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const Entry* a = EntryOf(p0);
        const Entry* b = EntryOf(p1);
        if (!a || !b) return false;
        if (!a->trigger && !b->trigger) return false;
        if (!a->body && !b->body) return false;
        if (a->body == b->body) return false;  // two volumes of one body
        return a->transform != b->transform;
    }
};

struct PairKey {
    std::uint64_t low, high;
    friend auto operator<=>(const PairKey&, const PairKey&) = default;
};

// Walks the broadphase along a ray and tests the solid volumes on the mask's
// layers exactly; keeps the closest hit or all of them.
struct RayQuery final : btBroadphaseRayCallback {
    struct Found {
        Entry* entry;
        float distance;
        glm::vec3 normal;
    };
    glm::vec3 origin, dir;
    float maxDistance;
    LayerMask mask;
    bool all;
    std::vector<Found> found;  // all: every hit; otherwise at most the closest

    RayQuery(const glm::vec3& o, const glm::vec3& d, float max, LayerMask m, bool every)
        : origin(o), dir(d), maxDistance(max), mask(m), all(every) {
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = d[i] == 0.0f ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / d[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0;
        }
        m_lambda_max = max;
    }
    bool process(const btBroadphaseProxy* proxy) override {
        Entry* e = EntryOf(proxy);
        if (!e || e->trigger || !mask.Contains(e->collider->Owner().Layer())) return true;
        float t = 0.0f;
        glm::vec3 n;
        if (!RayVolume(*e, origin, dir, t, n) || t > maxDistance) return true;
        if (all) {
            found.push_back({e, t, n});
        } else if (found.empty() || t < found[0].distance ||
                   (t == found[0].distance && e->id < found[0].entry->id)) {
            found.assign(1, Found{e, t, n});
        }
        return true;
    }
};

struct OverlapProbe final : btCollisionWorld::ContactResultCallback {
    LayerMask mask;
    const btCollisionObject* probe;
    std::vector<Entry*> found;
    OverlapProbe(LayerMask m, const btCollisionObject* p) : mask(m), probe(p) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const Entry* e = EntryOf(proxy);
        return e && mask.Contains(e->collider->Owner().Layer());
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        if (cp.getDistance() > 0) return 0;
        const btCollisionObject* other = w0->getCollisionObject() == probe ? w1->getCollisionObject() : w0->getCollisionObject();
        Entry* e = EntryOf(other);
        if (e && std::find(found.begin(), found.end(), e) == found.end()) found.push_back(e);
        return 0;
    }
};

}  // namespace

// A contact callback to raise; both sides are named by reference and by id so
// that a side which died or left the world meanwhile is recognised.
struct PhysicsWorld::ContactEvent {
    bool enter = false;
    Ref<Collider> collider[2];
    std::uint64_t id[2] = {0, 0};
    bool receives[2] = {true, true};
};

struct PhysicsWorld::Impl {
    struct Pair {
        PairKey key;
        Collider* low;   // collider of key.low
        Collider* high;  // collider of key.high
    };

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    PairFilter filter;
    btCollisionWorld world{&dispatcher, &broadphase, &configuration};

    std::unordered_map<const Collider*, std::unique_ptr<Entry>> byCollider;
    std::unordered_map<std::uint64_t, Entry*> byId;
    // Every built volume with the transform stamp it was synced at, packed so
    // that checking hundreds of still volumes for moves stays cheap.
    struct PollSlot {
        const Transform* transform;
        std::uint32_t stamp;
        Entry* entry;
    };
    std::vector<PollSlot> poll;
    std::vector<Entry*> joining;    // joined since the last sync
    std::vector<Pair> pairs;        // touching as of the last step, sorted by key
    std::vector<ContactEvent> pendingLeaves;
    std::uint64_t nextId = 1;
    int fixedLeavesAtOptimize = 0;
    bool stepping = false;
    btManifoldArray manifolds;      // scratch
    std::vector<Pair> scratchPairs;

    Impl() {
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
        world.setForceUpdateAllAabbs(false);
    }
    ~Impl() {
        for (PollSlot& slot : poll) world.removeCollisionObject(&slot.entry->object);
    }

    Entry* Find(const Collider& c) const {
        auto it = byCollider.find(&c);
        return it == byCollider.end() ? nullptr : it->second.get();
    }
    Entry* FindId(std::uint64_t id) const {
        auto it = byId.find(id);
        return it == byId.end() ? nullptr : it->second;
    }

    // Brings a volume to its object's current world placement.
    void Place(Entry& e, bool updateBroadphase) {
        const glm::mat4& m = e.transform->LocalToWorld();
        glm::vec3 scale = ScaleOf(m);
        if (scale != e.builtScale || !e.btShape) {
            auto shape = BuildShape(e, scale);
            e.object.setCollisionShape(shape.get());
            if (updateBroadphase && e.object.getBroadphaseHandle())
                broadphase.getOverlappingPairCache()->cleanProxyFromPairs(e.object.getBroadphaseHandle(), &dispatcher);
            e.btShape = std::move(shape);
            e.builtScale = scale;
        }
        glm::vec3 position = glm::vec3(m * glm::vec4(e.shape.center, 1.0f));
        glm::quat q = e.transform->Rotation();
        e.position = position;
        e.rotation = q;
        e.object.setWorldTransform(btTransform(btQuaternion(q.x, q.y, q.z, q.w), ToBt(position)));
        if (updateBroadphase) world.updateSingleAabb(&e.object);
    }

    // A body changed: the broadphase must ask the filter again.
    void Reinsert(Entry& e) {
        world.removeCollisionObject(&e.object);
        world.addCollisionObject(&e.object, e.trigger ? kTriggerGroup : kSolidGroup, kSolidGroup | kTriggerGroup);
    }

    void Build(Entry& e) {
        Collider& c = *e.collider;
        e.trigger = c.isTrigger;
        e.shape = c.Shape();
        e.body = FindBody(c);
        e.object.setUserPointer(&e);
        e.object.setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
        e.object.setActivationState(DISABLE_DEACTIVATION);
        const std::uint32_t stamp = e.transform->ChangeStamp();
        Place(e, false);
        world.addCollisionObject(&e.object, e.trigger ? kTriggerGroup : kSolidGroup, kSolidGroup | kTriggerGroup);
        e.pollIndex = poll.size();
        poll.push_back({e.transform, stamp, &e});
        e.built = true;
    }

    void Sync() {
        if (!joining.empty()) {
            std::vector<Entry*> batch;
            batch.swap(joining);
            // Volumes come in track order, and a bounding tree grown from
            // sorted insertions degenerates into a list. Taking them in
            // bit-reversed order splits the run in halves, quarters, ...
            // which keeps the tree shallow.
            const std::size_t n = batch.size();
            int bits = 0;
            while ((std::size_t{1} << bits) < n) ++bits;
            for (std::size_t k = 0; k < (std::size_t{1} << bits); ++k) {
                std::size_t i = 0;
                for (int b = 0; b < bits; ++b)
                    if (k & (std::size_t{1} << b)) i |= std::size_t{1} << (bits - 1 - b);
                if (i < n) Build(*batch[i]);
            }
        }
        for (PollSlot& slot : poll) {
            const std::uint32_t stamp = slot.transform->ChangeStamp();
            if (stamp == slot.stamp) continue;
            slot.stamp = stamp;
            Entry* e = slot.entry;
            Place(*e, true);
            // A move may also be a re-parenting under another body.
            Rigidbody* body = FindBody(*e->collider);
            if (body != e->body) {
                e->body = body;
                Reinsert(*e);
            }
        }
    }

    // Volumes that stop moving settle in the broadphase's tree of still
    // volumes one insertion at a time, and the tree only tidies itself slowly;
    // after a burst (a section warming up) rebuild it so rays stay cheap.
    void RebalanceStillVolumes() {
        btDbvt& still = broadphase.m_sets[1];
        const int leaves = still.m_leaves;
        if (leaves < fixedLeavesAtOptimize) fixedLeavesAtOptimize = leaves;
        if (leaves - fixedLeavesAtOptimize < std::max(32, fixedLeavesAtOptimize / 4)) return;
        still.optimizeTopDown(16);
        fixedLeavesAtOptimize = leaves;
    }

    // Pairs whose shapes touch now, sorted by key.
    void FindTouching(std::vector<Pair>& out) {
        out.clear();
        btOverlappingPairCache* cache = broadphase.getOverlappingPairCache();
        broadphase.calculateOverlappingPairs(&dispatcher);
        RebalanceStillVolumes();
        // Contacts are judged afresh each step rather than kept from earlier
        // steps, so a volume that moved away never looks touching.
        for (int i = 0; i < dispatcher.getNumManifolds(); ++i) dispatcher.getManifoldByIndexInternal(i)->clearManifold();
        dispatcher.dispatchAllCollisionPairs(cache, world.getDispatchInfo(), &dispatcher);
        btBroadphasePairArray& array = cache->getOverlappingPairArray();
        for (int i = 0; i < array.size(); ++i) {
            btBroadphasePair& pair = array[i];
            if (!pair.m_algorithm) continue;
            manifolds.resize(0);
            pair.m_algorithm->getAllContactManifolds(manifolds);
            bool touching = false;
            for (int m = 0; m < manifolds.size() && !touching; ++m)
                for (int p = 0; p < manifolds[m]->getNumContacts() && !touching; ++p)
                    touching = manifolds[m]->getContactPoint(p).getDistance() <= 0;
            if (!touching) continue;
            Entry* a = EntryOf(pair.m_pProxy0);
            Entry* b = EntryOf(pair.m_pProxy1);
            if (!a || !b) continue;
            if (a->id > b->id) std::swap(a, b);
            out.push_back({PairKey{a->id, b->id}, a->collider, b->collider});
        }
        std::sort(out.begin(), out.end(), [](const Pair& x, const Pair& y) { return x.key < y.key; });
    }

    // The side with a body goes first; the older volume when both have one.
    ContactEvent MakeEvent(bool enter, const Pair& p) const {
        ContactEvent ev;
        ev.enter = enter;
        Collider* first = p.low;
        Collider* second = p.high;
        std::uint64_t firstId = p.key.low, secondId = p.key.high;
        const Entry* low = FindId(p.key.low);
        const Entry* high = FindId(p.key.high);
        if (low && high && !low->body && high->body) {
            std::swap(first, second);
            std::swap(firstId, secondId);
        }
        ev.collider[0] = first;
        ev.collider[1] = second;
        ev.id[0] = firstId;
        ev.id[1] = secondId;
        return ev;
    }
};

// ------------------------------------------------------------------- world

PhysicsWorld::PhysicsWorld(Scene& scene) : scene_(scene), impl_(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() {
    // Colliders still joined (only when the scene is torn down oddly) must not
    // point at a world that is gone.
    for (auto& [collider, entry] : impl_->byCollider) entry->collider->inWorld_ = false;
}

std::size_t PhysicsWorld::VolumeCount() const { return impl_->byCollider.size(); }
std::size_t PhysicsWorld::ContactCount() const { return impl_->pairs.size(); }

Rigidbody* PhysicsWorld::FindBody(const Collider& collider) {
    if (!collider.HasOwner()) return nullptr;
    for (const SceneObject* o = &collider.Owner(); o; o = o->ParentObject()) {
        if (!o->ActiveInHierarchy() || o->IsDestroying()) return nullptr;
        for (const auto& c : o->Components()) {
            auto* body = dynamic_cast<Rigidbody*>(c.get());
            if (body && body->Enabled() && !body->IsDestroying()) return body;
        }
    }
    return nullptr;
}

Rigidbody* PhysicsWorld::BodyOf(const Collider& collider) const {
    const Entry* e = impl_->Find(collider);
    return e && e->built ? e->body : FindBody(collider);
}

void PhysicsWorld::Join(Collider& collider) {
    Impl& w = *impl_;
    if (w.Find(collider)) return;
    // The volume is built at the next sync, so fields set right after
    // AddComponent (size, isTrigger, ...) are the ones it gets.
    auto entry = std::make_unique<Entry>();
    Entry& e = *entry;
    e.collider = &collider;
    e.transform = &collider.GetTransform();
    e.id = w.nextId++;
    w.joining.push_back(&e);
    w.byId.emplace(e.id, &e);
    w.byCollider.emplace(&collider, std::move(entry));
    collider.inWorld_ = true;
}

void PhysicsWorld::Leave(Collider& collider, bool raiseCallbacks) {
    Impl& w = *impl_;
    auto it = w.byCollider.find(&collider);
    collider.inWorld_ = false;
    if (it == w.byCollider.end()) return;
    std::unique_ptr<Entry> entry = std::move(it->second);
    w.byCollider.erase(it);
    Entry& e = *entry;
    w.byId.erase(e.id);
    if (!e.built) {
        std::erase(w.joining, &e);
        return;
    }
    w.world.removeCollisionObject(&e.object);
    w.poll[e.pollIndex] = w.poll.back();
    w.poll[e.pollIndex].entry->pollIndex = e.pollIndex;
    w.poll.pop_back();

    // Its pairs end now; the survivors hear of it.
    std::vector<ContactEvent> leaves;
    std::erase_if(w.pairs, [&](const Impl::Pair& p) {
        if (p.key.low != e.id && p.key.high != e.id) return false;
        ContactEvent ev = w.MakeEvent(false, p);
        for (int side = 0; side < 2; ++side) ev.receives[side] = ev.id[side] != e.id;
        leaves.push_back(std::move(ev));
        return true;
    });
    entry.reset();
    if (!raiseCallbacks || leaves.empty()) return;
    const bool destroying = collider.IsDestroying() || collider.Owner().IsDestroying();
    if (destroying) {
        // The collider is freed at the end of this destruction: name it now.
        Dispatch(leaves);
    } else {
        for (auto& ev : leaves) w.pendingLeaves.push_back(std::move(ev));
    }
}

void PhysicsWorld::Rebuild(Collider& collider) {
    Impl& w = *impl_;
    Entry* e = w.Find(collider);
    if (!e || !e->built) return;
    e->trigger = collider.isTrigger;
    e->shape = collider.Shape();
    e->btShape.reset();
    w.Place(*e, false);
    w.Reinsert(*e);
}

void PhysicsWorld::BodyChanged(Rigidbody& body) {
    Impl& w = *impl_;
    const Transform* root = &body.GetTransform();
    for (Impl::PollSlot& slot : w.poll) {
        Entry* e = slot.entry;
        if (e->body != &body && !e->transform->IsChildOf(root)) continue;
        Rigidbody* now = FindBody(*e->collider);
        if (now == e->body) continue;
        e->body = now;
        // Volumes of an object on its way out leave right after; no need to
        // pair them again.
        if (e->collider->Owner().ActiveInHierarchy()) w.Reinsert(*e);
    }
}

void PhysicsWorld::SyncTransforms() { impl_->Sync(); }

void PhysicsWorld::Step() {
    Impl& w = *impl_;
    if (w.stepping) {
        Log::Error("PhysicsWorld::Step called from inside a contact callback; ignored");
        return;
    }
    w.stepping = true;
    w.Sync();
    std::vector<Impl::Pair>& now = w.scratchPairs;
    w.FindTouching(now);

    std::vector<ContactEvent> events;
    events.swap(w.pendingLeaves);
    // Both lists are sorted: one merge gives the leaves and the enters.
    std::vector<ContactEvent> enters;
    size_t i = 0, j = 0;
    while (i < w.pairs.size() || j < now.size()) {
        if (j == now.size() || (i < w.pairs.size() && w.pairs[i].key < now[j].key)) {
            events.push_back(w.MakeEvent(false, w.pairs[i++]));
        } else if (i == w.pairs.size() || now[j].key < w.pairs[i].key) {
            enters.push_back(w.MakeEvent(true, now[j++]));
        } else {
            ++i;
            ++j;
        }
    }
    w.pairs.swap(now);
    for (auto& ev : enters) events.push_back(std::move(ev));
    if (!events.empty()) Dispatch(events);
    w.stepping = false;
}

void PhysicsWorld::Dispatch(const std::vector<ContactEvent>& events) {
    Impl& w = *impl_;
    // A side takes part while its collider is alive, still in the world and on
    // an active object that is not being destroyed.
    auto sideLive = [&](const ContactEvent& ev, int side) -> Entry* {
        Collider* c = ev.collider[side].Get();
        if (!c || c->IsDestroying()) return nullptr;
        Entry* e = w.FindId(ev.id[side]);
        if (!e || e->collider != c) return nullptr;
        const SceneObject& o = c->Owner();
        if (o.IsDestroying() || !o.ActiveInHierarchy()) return nullptr;
        return e;
    };
    std::vector<Ref<Component>> targets;
    for (const ContactEvent& ev : events) {
        for (int side = 0; side < 2; ++side) {
            if (!ev.receives[side]) continue;
            Entry* e = sideLive(ev, side);
            if (!e) continue;
            targets.clear();
            Collider* self = e->collider;
            for (const auto& c : self->Owner().Components()) targets.emplace_back(c.get());
            if (e->body && &e->body->Owner() != &self->Owner())
                for (const auto& c : e->body->Owner().Components()) targets.emplace_back(c.get());
            for (auto& ref : targets) {
                Component* c = ref.Get();
                if (!c) continue;
                if (!sideLive(ev, side)) break;
                Collider* other = ev.collider[1 - side].Get();
                if (!other) break;
                if (!c->Enabled() || c->IsDestroying() || !c->Owner().ActiveInHierarchy() || c->Owner().IsDestroying())
                    continue;
                if (ev.enter)
                    scene_.SafeCall(c, "trigger enter", [c, other] { c->OnTriggerEnter(*other); });
                else
                    scene_.SafeCall(c, "trigger leave", [c, other] { c->OnTriggerLeave(*other); });
            }
        }
    }
}

// ------------------------------------------------------------------ queries

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, LayerMask mask,
                           RaycastHit& hit) {
    float length = glm::length(direction);
    if (!(length > 1e-12f) || !(maxDistance > 0.0f)) return false;
    glm::vec3 dir = direction / length;
    float distance = std::min(maxDistance, kMaxRayDistance);
    if (autoSyncTransforms) impl_->Sync();
    RayQuery ray(origin, dir, distance, mask, false);
    impl_->broadphase.rayTest(ToBt(origin), ToBt(origin + dir * distance), ray);
    if (ray.found.empty()) return false;
    const RayQuery::Found& f = ray.found[0];
    hit.distance = f.distance;
    hit.point = origin + dir * f.distance;
    hit.normal = f.normal;
    hit.collider = f.entry->collider;
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                                 float maxDistance, LayerMask mask) {
    std::vector<RaycastHit> hits;
    float length = glm::length(direction);
    if (!(length > 1e-12f) || !(maxDistance > 0.0f)) return hits;
    glm::vec3 dir = direction / length;
    float distance = std::min(maxDistance, kMaxRayDistance);
    if (autoSyncTransforms) impl_->Sync();
    RayQuery ray(origin, dir, distance, mask, true);
    impl_->broadphase.rayTest(ToBt(origin), ToBt(origin + dir * distance), ray);
    std::sort(ray.found.begin(), ray.found.end(), [](const RayQuery::Found& a, const RayQuery::Found& b) {
        return a.distance != b.distance ? a.distance < b.distance : a.entry->id < b.entry->id;
    });
    hits.reserve(ray.found.size());
    for (const RayQuery::Found& f : ray.found) {
        RaycastHit h;
        h.distance = f.distance;
        h.point = origin + dir * f.distance;
        h.normal = f.normal;
        h.collider = f.entry->collider;
        hits.push_back(h);
    }
    return hits;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius, LayerMask mask) {
    std::vector<Collider*> out;
    if (!(radius >= 0.0f)) return out;
    if (autoSyncTransforms) impl_->Sync();
    btSphereShape sphere(std::max(radius, kMinExtent));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    OverlapProbe query(mask, &probe);
    impl_->world.contactTest(&probe, query);
    out.reserve(query.found.size());
    for (Entry* e : query.found) out.push_back(e->collider);
    return out;
}

}  // namespace engine
