#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {
class Camera;
class Scene;
class SceneObject;
class SdlGlBackend;
class Transform;
}  // namespace engine

namespace app::thumbs {

// A small live scene that shows one skin's models in front of a camera, lit
// by a copy of the game's sun and ambient light, and takes their picture
// with a transparent background.
class ThumbStage {
public:
    // `sun` and `environment`: the game scene's nodes carrying its Light and
    // RenderSettings (copied; the fog is left off).
    ThumbStage(engine::Scene& scene, const engine::SceneObject* sun, const engine::SceneObject* environment);

    // A character: the node carrying its Animator is copied (so its pose
    // runs and no gameplay component does), turned three-quarters to the
    // camera, in its middle outfit.
    bool ShowCharacter(const engine::SceneObject& characterTemplate, std::string& error);
    // Two models side by side, `left` on the picture's left; only their
    // renderers are copied.
    void ShowPair(const engine::SceneObject& left, const engine::SceneObject& right);
    // Frames the models and writes `size` x `size` pixels of straight alpha
    // (0 where nothing is drawn); the window is `supersample` times larger.
    bool Capture(engine::SdlGlBackend& window, int size, int supersample, const std::string& path,
                 std::string& error);
    void Clear();

    // The node carrying the character's Animator: "Mover/Lean/Visual" when
    // it has one, else the first Animator below the root whose node has
    // renderers below it. Null without one.
    static const engine::SceneObject* CharacterModel(const engine::SceneObject& characterTemplate);

private:
    engine::Transform* CopyRenderers(const engine::SceneObject& source, engine::Transform* parent);
    void Frame();

    engine::Scene& scene_;
    engine::Camera* camera_ = nullptr;
    engine::SceneObject* models_ = nullptr;
    glm::vec3 viewDirection_{0.0f, -0.17f, 0.98f};
};

}  // namespace app::thumbs
