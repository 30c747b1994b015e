#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/ResetOnCopy.h"
#include "engine/ui/IPointerHandler.h"

namespace engine {

class Canvas;
class Graphic;
class SceneObject;

// One graphic under a screen point.
struct UiRaycastHit {
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;  // the nearest canvas of the graphic
    int sortingOrder = 0;
    glm::vec2 localPoint{0.0f};  // where on the graphic's rectangle
};

// Turns presses into interface events. One per scene; its update reads touch
// 0 (or the mouse when no touch is down) each frame:
//   a press that starts on the interface goes, as OnPointerDown, to the
//   nearest object at or above the front-most graphic hit that has pointer
//   handlers (every handler component there); its release goes to the same
//   object as OnPointerUp, then as OnPointerClick when the release lands on it
//   too. A cancelled touch ends without a click.
// A touch that began over the interface belongs to it until it ends:
// IsTouchOwnedByUi tells gameplay input to leave it alone.
class EventSystem : public Component {
public:
    void Visit(FieldVisitor& v) override {}

    // The event system of the active scene (the last one enabled).
    static EventSystem* Current();

    // Every raycast-target graphic under a screen point, front to back:
    // overlay canvases before world-space ones, higher canvas sorting first,
    // then later in the hierarchy (drawn later) first. Only active objects and
    // enabled graphics and canvases count; branches under a canvas group with
    // blocksRaycasts off are skipped. Lays the canvases out first.
    static std::vector<UiRaycastHit> RaycastAll(const glm::vec2& screenPoint, const Scene* scene = nullptr);
    static bool IsPointerOverUi(const glm::vec2& screenPoint);
    // Whether the touch with this finger id began over the interface (the
    // mouse's press for -1).
    static bool IsTouchOwnedByUi(int fingerId);

    // The nearest object at or above `object` with an enabled pointer handler.
    static SceneObject* FindHandlerObject(SceneObject* object);

    // One frame of pointer handling (the update calls it).
    void ProcessPointer();
    // The object a press in progress started on, if any.
    SceneObject* PressTarget() const { return press_->target.Get(); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    struct Press {
        bool active = false;
        int pointerId = 0;
        glm::vec2 pressPosition{0.0f};
        glm::vec2 position{0.0f};  // latest
        Ref<SceneObject> target;
    };
    void Begin(int pointerId, const glm::vec2& position);
    void End(const glm::vec2& position, bool click);

    ResetOnCopy<Press> press_;
};

}  // namespace engine
