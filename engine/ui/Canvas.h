#pragma once

#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/ResetOnCopy.h"
#include "engine/serial/FieldVisitor.h"

namespace engine {

class Camera;
class SceneObject;
struct UiParentFrame;

enum class CanvasRenderMode { ScreenSpaceOverlay, WorldSpace };
template <>
struct EnumNames<CanvasRenderMode> {
    static constexpr const char* names[] = {"ScreenSpaceOverlay", "WorldSpace"};
    static constexpr EnumInfo Info() { return {names, 2}; }
};

// What a walk over a canvas tells about each node it reaches.
struct UiNodeState {
    class Canvas* canvas = nullptr;  // the nearest enabled canvas
    int sortingOrder = 0;            // in effect for the node
    bool blocksRaycasts = true;      // no canvas group above turns hits off
};

// The root of an interface tree.
//
// Overlay canvases lie over the screen: the canvas drives its own transform so
// that world coordinates below it are screen pixels (origin bottom left), with
// the canvas centred on the screen and scaled by ScaleFactor(). Its size in
// canvas units is the screen divided by that factor, so layouts authored for
// referenceResolution fit any screen: the factor blends the width and height
// ratios (matchWidthOrHeight 0 = width, 1 = height) in log space.
//
// World-space canvases stay where the designer put them; their size is the
// UiRect on the same object (else referenceResolution), one unit per world
// unit before the transform's scale, and pointers reach them through a camera.
//
// A canvas below another is nested: it is laid out as a rectangle of its
// parent and keeps the parent's sorting unless overrideSorting is set.
class Canvas : public Component {
public:
    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    float matchWidthOrHeight = 0.5f;
    int sortingOrder = 0;  // higher draws in front
    bool overrideSorting = false;
    Ref<Camera> worldCamera;  // world space: the camera pointers come through (none: the main camera)

    void Visit(FieldVisitor& v) override;

    bool IsRootCanvas() const;  // no enabled canvas above it
    Canvas& RootCanvas();
    float ScaleFactor() const;  // screen pixels per canvas unit (1 in world space)
    glm::vec2 Size() const;     // in canvas units
    int SortingOrderInEffect() const;
    Camera* EventCamera() const;

    // Places the canvas and every rectangle below it (grids first, then their
    // children); runs each late update and before each hit test.
    void UpdateLayout();
    // Lays out the tree and reports each active node below this root canvas,
    // depth first in child order (the drawing order, back to front).
    void Walk(const std::function<void(SceneObject&, const UiNodeState&)>& visit);

    // Enabled root canvases of a scene (the active one by default) in
    // hierarchy order.
    static std::vector<Canvas*> RootCanvases(const Scene* scene = nullptr);
    // The nearest enabled canvas on or above an object.
    static Canvas* Of(const SceneObject& object);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnLateUpdate() override;

private:
    float RootScaleFactor() const;  // ScaleFactor() of a canvas known to be a root one
    void DriveTransform();
    // kMayChange: the visitor may change rectangles, so a node's frame for its
    // children is read again after the visit.
    template <bool kMayChange, class F>
    void WalkTree(F& visit);
    template <bool kMayChange, class F>
    void WalkNode(SceneObject& node, UiNodeState state, const UiParentFrame& parentFrame, F& visit);

    struct ScaleMemo {
        bool valid = false;
        int width = 0, height = 0;
        glm::vec2 reference{0.0f};
        float match = 0.0f;
        float scale = 1.0f;
    };
    mutable ResetOnCopy<ScaleMemo> scaleMemo_;

    friend class UiRect;
};

}  // namespace engine
