/*
 * Builds a copy of one skin's models under a single root, points a square camera at them and turns
 * the rendered result into a cut-out PNG. A Show method clears the previous root, fills a new one
 * and picks the viewing direction; Capture then runs frames, lets Frame place the camera from the
 * models' bounds, and writes the file. The root, the camera and the viewing direction are the
 * state the steps share, so a Show call has to come before Capture for there to be something to
 * draw.
 */
#include "ThumbStage.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/quaternion.hpp>
#include <stb_image_write.h>

#include "engine/anim/Animator.h"
#include "engine/backends/sdl_gl/GlRenderer.h"
#include "engine/backends/sdl_gl/Screenshot.h"
#include "engine/backends/sdl_gl/SdlGlBackend.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Aabb.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "game/player/RichLevelObject.h"

namespace app::thumbs {

namespace {

constexpr float kFieldOfView = 30.0f;  // narrow: little perspective, as a product shot
constexpr float kFill = 0.86f;         // share of the picture the models may span

// The box around every renderer below a node; empty when there is none.
struct Bounds {
    // Stays false when no renderer was found; box then holds nothing measured, so callers test
    // this flag before reading it.
    bool any = false;
    engine::Aabb box;
    explicit Bounds(const engine::SceneObject* root) {
        if (!root) return;
        for (const auto* r : root->GetComponentsInChildren<engine::MeshRenderer>()) {
            const engine::Aabb b = r->WorldBounds();
            // The first box replaces the default one outright, so whatever box held at the start
            // cannot widen the result.
            if (!any) box = b;
            box.Encapsulate(b.min);
            box.Encapsulate(b.max);
            any = true;
        }
    }
};

}  // namespace

// Sets up what stays the same for every skin: light, ambient colour and camera. Either node may be
// null: without a sun no light is copied, and without settings the new RenderSettings keeps its
// own ambient colour. The scene is held by reference and must outlive the stage.
ThumbStage::ThumbStage(engine::Scene& scene, const engine::SceneObject* sun, const engine::SceneObject* environment)
    : scene_(scene) {
    if (sun) scene_.Instantiate(*sun);
    engine::SceneObject* settings = scene_.CreateObject("Environment");
    auto* rs = settings->AddComponent<engine::RenderSettings>();
    if (const auto* game = environment ? environment->GetComponent<engine::RenderSettings>() : nullptr)
        rs->ambientColor = game->ambientColor;
    // Fog would tint the models by their distance, and that distance changes with the size of each
    // skin.
    rs->fog = false;
    engine::SceneObject* cameraObject = scene_.CreateObject("MainCamera");
    camera_ = cameraObject->AddComponent<engine::Camera>();
    camera_->fieldOfView = kFieldOfView;
    // The pictures are square; Frame relies on this when it uses one slope for both axes.
    camera_->aspect = 1.0f;
    camera_->nearClip = 0.05f;
    camera_->farClip = 100.0f;
    // Capture finds the transparent parts by changing this solid colour between two renders, so
    // the background has to be a plain colour.
    camera_->clearFlags = engine::CameraClear::SolidColor;
}

const engine::SceneObject* ThumbStage::CharacterModel(const engine::SceneObject& characterTemplate) {
    if (const engine::Transform* visual = characterTemplate.GetTransform().Find("Mover/Lean/Visual"))
        if (visual->Owner().GetComponent<engine::Animator>()) return &visual->Owner();
    // An Animator with no renderer below it would give an empty picture, so the search goes on
    // past it.
    for (const engine::Animator* a :
         characterTemplate.GetComponentsInChildren<engine::Animator>(engine::Search{true, true}))
        if (a->Owner().GetComponentInChildren<engine::MeshRenderer>(engine::Search{true, true})) return &a->Owner();
    return nullptr;
}

// The model is looked up before Clear, so a failure returns with the error set and leaves the
// models shown before untouched.
bool ThumbStage::ShowCharacter(const engine::SceneObject& characterTemplate, std::string& error) {
    const engine::SceneObject* model = CharacterModel(characterTemplate);
    if (!model) {
        error = "the character has no node with an Animator and models below it";
        return false;
    }
    Clear();
    models_ = scene_.CreateObject("Models");
    // Facing the camera, turned a little toward the sun's side.
    models_->GetTransform().SetLocalEulerAngles({0.0f, 150.0f, 0.0f});
    engine::SceneObject* copy = scene_.Instantiate(*model, &models_->GetTransform());
    // Drops the offset and rotation the node had inside the character, so the turn set on the root
    // above is the only one that counts.
    copy->GetTransform().SetLocalPositionAndRotation(glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
    // The copied node may itself be switched off in the template, and then nothing would be drawn.
    copy->SetActive(true);
    // A character wears one outfit per richness, switched on by the run;
    // the picture shows the middle one, as most of a run does: neither the
    // rags nor the dark suit, which would vanish on a dark slot.
    const auto outfits = copy->GetComponentsInChildren<game::RichLevelObject>(engine::Search{true, true});
    // Exactly one outfit stays on: of 5 it is index 2, of 4 also index 2. With no outfits the loop
    // does nothing and the model shows as it is.
    for (std::size_t i = 0; i < outfits.size(); ++i) outfits[i]->Owner().SetActive(i == outfits.size() / 2);
    viewDirection_ = glm::normalize(glm::vec3(0.0f, -0.2f, 1.0f));
    return true;
}

// Rebuilds the node and its active descendants by recursion, carrying over names, local transforms
// and renderers but no other component, so no gameplay code comes along. The source's own active
// flag is not looked at, only those of its children. Returns the new node's transform, which
// ShowPair goes on to place.
engine::Transform* ThumbStage::CopyRenderers(const engine::SceneObject& source, engine::Transform* parent) {
    engine::SceneObject* copy = scene_.CreateObject(source.Name(), parent);
    const engine::Transform& from = source.GetTransform();
    copy->GetTransform().SetLocalPositionAndRotation(from.LocalPosition(), from.LocalRotation());
    copy->GetTransform().SetLocalScale(from.LocalScale());
    if (const auto* renderer = source.GetComponent<engine::MeshRenderer>()) {
        auto* r = copy->AddComponent<engine::MeshRenderer>();
        r->mesh = renderer->mesh;
        r->castShadows = renderer->castShadows;
        r->receiveShadows = renderer->receiveShadows;
        r->SetSharedMaterials(renderer->SharedMaterials());
    }
    for (const engine::Transform* child : from.Children())
        if (child->Owner().ActiveSelf()) CopyRenderers(child->Owner(), &copy->GetTransform());
    return &copy->GetTransform();
}

void ThumbStage::ShowPair(const engine::SceneObject& left, const engine::SceneObject& right) {
    Clear();
    models_ = scene_.CreateObject("Models");
    engine::Transform* pair[2] = {CopyRenderers(left, &models_->GetTransform()),
                                  CopyRenderers(right, &models_->GetTransform())};
    // Each centred on its own box, turned a little, then set apart by their widths.
    float widths[2] = {0.0f, 0.0f};
    glm::vec3 centres[2];
    for (int i = 0; i < 2; ++i) {
        // The turn comes before the measuring, so widths and centres are those of the model as it
        // will be seen. It replaces the root's own position and rotation but keeps its scale.
        pair[i]->SetLocalPositionAndRotation(glm::vec3(0.0f), glm::quat(glm::radians(glm::vec3(0, i ? -20.0f : 20.0f, 0))));
        const Bounds b(&pair[i]->Owner());
        centres[i] = b.any ? b.box.Center() : glm::vec3(0.0f);
        widths[i] = b.any ? b.box.Size().x : 0.0f;
    }
    // For widths 1.0 and 0.6 the gap is 0.25 and the offset 0.8 + 0.25 = 1.05. The centres land at
    // -0.525 and 0.525, which leaves 0.25 between the facing edges at -0.025 and 0.225.
    const float gap = 0.25f * std::max(widths[0], widths[1]);
    const float offset = (widths[0] + widths[1]) * 0.5f + gap;
    // The camera looks along +Z: +X is the picture's right.
    pair[0]->SetLocalPosition(-centres[0] + glm::vec3(-offset * 0.5f, 0, 0));
    pair[1]->SetLocalPosition(-centres[1] + glm::vec3(offset * 0.5f, 0, 0));
    viewDirection_ = glm::normalize(glm::vec3(0.0f, -0.35f, 1.0f));
}

// Places the camera on the line through the box's centre along viewDirection_, at the smallest
// distance that fits all eight corners. With no renderers it frames a unit box at the origin, so
// the distance never becomes zero for want of models.
void ThumbStage::Frame() {
    const Bounds bounds(models_);
    const engine::Aabb box = bounds.any ? bounds.box : engine::Aabb{glm::vec3(-0.5f), glm::vec3(0.5f)};
    const glm::vec3 centre = box.Center();
    const glm::vec3 forward = viewDirection_;
    // The cross product needs a viewing direction that is not vertical; the ones set here all lean
    // mostly along +Z.
    const glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0, 1, 0), forward));
    const glm::vec3 up = glm::cross(forward, right);
    // Back off until every corner of the box fits the view, on both axes.
    const float slope = std::tan(glm::radians(kFieldOfView * 0.5f)) * kFill;
    float distance = 0.0f;
    // The three bits of i choose min or max on x, y and z, which gives each corner once.
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 corner((i & 1) ? box.max.x : box.min.x, (i & 2) ? box.max.y : box.min.y,
                               (i & 4) ? box.max.z : box.min.z);
        const glm::vec3 p = corner - centre;
        const float depth = glm::dot(p, forward);
        // A corner lies distance + depth in front of the camera and fits while its sideways offset
        // is at most that times slope. Solved for distance this is offset / slope - depth. The
        // slope is tan(15°) * 0.86, about 0.23, so a corner 1 unit aside at depth -0.5 asks for
        // about 4.34 + 0.5 = 4.84.
        distance = std::max(distance, std::fabs(glm::dot(p, right)) / slope - depth);
        distance = std::max(distance, std::fabs(glm::dot(p, up)) / slope - depth);
    }
    engine::Transform& t = camera_->GetTransform();
    t.SetPosition(centre - forward * distance);
    t.LookAt(centre);
}

// Can be called repeatedly: the pointer is reset, so a second call does nothing and Frame never
// reads a destroyed root.
void ThumbStage::Clear() {
    if (models_) scene_.DestroyImmediate(models_);
    models_ = nullptr;
}

bool ThumbStage::Capture(engine::SdlGlBackend& window, int size, int supersample, const std::string& path,
                         std::string& error) {
    // A few frames first: poses settle, renderers register.
    for (int i = 0; i < 8; ++i) {
        // The bounds can change as the pose moves, so the camera is fitted again before each
        // frame, and once more after the last.
        Frame();
        window.RunFrame(scene_);
    }
    Frame();
    const int w = window.DrawableWidth(), h = window.DrawableHeight();
    // Drawn over black and over white: what changes is where the background shows.
    std::vector<std::uint8_t> shots[2];
    for (int k = 0; k < 2; ++k) {
        camera_->backgroundColor = k == 0 ? glm::vec4(0, 0, 0, 1) : glm::vec4(1, 1, 1, 1);
        // Renders directly instead of running another frame, so both shots show the same pose and
        // differ only in the background. Each is read back before the next render replaces it.
        window.Renderer().Render(scene_, w, h);
        shots[k] = engine::Screenshot::ReadFramebuffer(w, h);
    }
    const int side = std::min(w, h) / supersample * supersample;
    // Window pixels per picture pixel along one side. A 768 pixel drawable with size 256 gives 3;
    // one of 1536 gives 6, so a denser display simply adds samples.
    const int step = side / size;
    // A step of 0 would leave no samples and a division by zero below.
    if (step < 1) {
        error = "the window is smaller than the picture";
        return false;
    }
    // Centres the sampled square: in an 800 pixel drawable with size 256 and step 3 it spans 768
    // pixels, so 16 are left out on each side.
    const int x0 = (w - size * step) / 2, y0 = (h - size * step) / 2;
    std::vector<std::uint8_t> out(static_cast<std::size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            glm::vec3 premultiplied(0.0f);
            float alpha = 0.0f;
            for (int sy = 0; sy < step; ++sy)
                for (int sx = 0; sx < step; ++sx) {
                    // GL rows run bottom first; the picture's top row is the frame's last.
                    const int fx = x0 + x * step + sx, fy = y0 + (size - 1 - y) * step + (step - 1 - sy);
                    const std::size_t i = (static_cast<std::size_t>(fy) * w + fx) * 4;
                    const glm::vec3 black(shots[0][i], shots[0][i + 1], shots[0][i + 2]);
                    const glm::vec3 white(shots[1][i], shots[1][i + 1], shots[1][i + 2]);
                    const glm::vec3 shows = (white - black) / 255.0f;  // how much background
                    // Over black a pixel is a*C, over white a*C + (1 - a), so their difference is
                    // 1 - a. A half covered red pixel reads (128,0,0) and (255,127,127): the
                    // difference is 127/255, so a is about 0.5.
                    const float a = std::clamp(1.0f - (shows.r + shows.g + shows.b) / 3.0f, 0.0f, 1.0f);
                    // The shot over black already is colour times coverage. Summing it in that
                    // form keeps empty samples from darkening the edges.
                    premultiplied += black / 255.0f;
                    alpha += a;
                }
            const float n = static_cast<float>(step * step);
            alpha /= n;
            premultiplied /= n;
            // PNG stores straight alpha, so the coverage is divided out again. With 3 of 9 samples
            // solid red, both means are 1/3 and the pixel becomes full red with alpha 85. Nearly
            // empty pixels are set to black instead of dividing by almost zero.
            const glm::vec3 color = alpha > 1e-3f ? glm::clamp(premultiplied / alpha, 0.0f, 1.0f) : glm::vec3(0.0f);
            std::uint8_t* px = &out[(static_cast<std::size_t>(y) * size + x) * 4];
            for (int c = 0; c < 3; ++c) px[c] = static_cast<std::uint8_t>(std::lround(color[c] * 255.0f));
            px[3] = static_cast<std::uint8_t>(std::lround(alpha * 255.0f));
        }
    if (!stbi_write_png(path.c_str(), size, size, 4, out.data(), size * 4)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace app::thumbs
