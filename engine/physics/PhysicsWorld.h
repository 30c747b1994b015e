#pragma once

namespace engine {

class Scene;

// Collision world of a scene (placeholder until the Bullet world lands).
class PhysicsWorld {
public:
    explicit PhysicsWorld(Scene& scene) : scene_(scene) {}
    // One fixed step: sync moved transforms, find contacts, raise callbacks.
    void Step() {}
    Scene& GetScene() { return scene_; }

private:
    Scene& scene_;
};

}  // namespace engine
