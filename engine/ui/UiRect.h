#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/Rect.h"

namespace engine {

class Camera;
class Canvas;
class SceneObject;

// What a rectangle is placed against: the rectangle or canvas of its parent.
// A layout walk hands it down so that no element looks upward for it.
struct UiParentFrame {
    bool placed = false;  // the parent has a rectangle or a canvas; else the transform stands
    glm::vec2 size{0.0f};
    glm::vec2 pivot{0.5f};
};

// The rectangle of an interface element, placed against its parent's
// rectangle (the parent's UiRect, or the canvas):
//   anchorMin/anchorMax  corners of the anchor area as fractions of the parent
//                        (equal: a point; apart: the element stretches)
//   sizeDelta            size added to the anchor area
//   pivot                the element's own origin, as a fraction of its size
//   anchoredPosition     the pivot's offset from the anchor area's matching point
// The transform carries the result: its local x, y is the pivot relative to
// the parent's pivot, in the parent's units. Moving the transform from code
// (a flight, an alignment over a world object) is taken in as a new
// anchoredPosition at the next layout, so either way of placing works. An
// element with neither a rectangle nor a canvas above it (a world-space
// canvas inside 3D content) keeps its transform as placed.
// Data: {"type": "UiRect", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
//        "anchoredPosition": [40, -40], "sizeDelta": [200, 80]}
class UiRect : public Component {
public:
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 sizeDelta{100.0f};

    void Visit(FieldVisitor& v) override;

    glm::vec2 AnchoredPosition();
    void SetAnchoredPosition(const glm::vec2& position);
    void SetAnchors(const glm::vec2& min, const glm::vec2& max);

    // Size in this element's local units (canvas units unless scaled).
    glm::vec2 Size() const;
    // In local units, the pivot at the origin.
    Rect LocalRect() const;
    // In units of the root canvas, origin at its bottom-left corner.
    Rect CanvasRect();
    // In screen pixels, origin bottom left (the box around a turned element).
    Rect ScreenRect();
    bool ContainsScreenPoint(const glm::vec2& screenPoint);
    // Where a screen point falls on this element's plane, in local units
    // (false when the element cannot be reached, e.g. seen edge-on).
    bool ScreenPointToLocal(const glm::vec2& screenPoint, glm::vec2& local);

    Canvas* GetCanvas() const;  // nearest enabled canvas on or above
    // Brings this element and those above it up to date.
    void Sync();

    // The same as ScreenPointToLocal for a tree laid out already (hit tests);
    // `camera` serves world-space canvases.
    bool ScreenPointToLocalNow(const glm::vec2& screenPoint, const Camera* camera, glm::vec2& local) const;
    // For layout components (GridLayout): anchors, size and anchored position
    // at once, placed now or left to the layout walk that is under way.
    void SetPlacement(const glm::vec2& anchorMin, const glm::vec2& anchorMax, const glm::vec2& size,
                      const glm::vec2& anchoredPosition, bool placeNow);

protected:
    void OnEnable() override;

private:
    Canvas* DrivingCanvas() const;  // a root overlay canvas on this object places it instead
    // The frame of an object for its children, looked up from there upward.
    static UiParentFrame FrameOf(const SceneObject* object);
    // The frame this element gives its children, `parent` being its own.
    UiParentFrame FrameForChildren(const UiParentFrame& parent) const;
    glm::vec2 SizeIn(const UiParentFrame& parent, const Canvas* driving) const;
    void Adopt(const Canvas* driving);
    void Apply();
    void ApplyIn(const UiParentFrame& parent, Canvas* driving);
    // One step of a layout walk: take in transform moves, then place against
    // `parent` (what the walk found above); returns the frame for the children.
    // `driving` is DrivingCanvas(), which the walk knows already.
    UiParentFrame SyncIn(const UiParentFrame& parent, Canvas* driving);
    static UiParentFrame SyncDown(SceneObject& object);

    glm::vec2 anchoredPosition_{0.0f};
    // What the last layout wrote, to tell a move made from code. Copied with
    // the component on purpose: the copied transform holds the same values.
    glm::vec2 lastApplied_{0.0f};
    glm::vec2 lastReference_{0.0f};
    bool applied_ = false;

    friend class Canvas;  // its layout walk knows which rectangle its canvas drives
};

}  // namespace engine
