/*
 * Looks up a graphic's rectangle, canvas and group alpha on each call instead of caching them, so
 * the answers follow changes in the tree.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/SceneObject.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiRect.h"

namespace engine {

void Graphic::Visit(FieldVisitor& v) {
    Field(v, "color", color);
    Field(v, "raycastTarget", raycastTarget);
}

UiRect* Graphic::Rect() const { return Owner().GetComponent<UiRect>(); }

Canvas* Graphic::GetCanvas() const { return Canvas::Of(Owner()); }

glm::vec4 Graphic::EffectiveColor() const {
    glm::vec4 c = color * stateTint_;
    // Colour alpha 1, tint alpha 0.5 and group alpha 0.5 draw at 0.25.
    c.a *= CanvasGroup::EffectiveAlpha(Owner());
    return c;
}

bool Graphic::ContainsScreenPoint(const glm::vec2& screenPoint) {
    UiRect* rect = Rect();
    if (!rect) return false;
    glm::vec2 local;
    // The conversion comes first because it fills in local for the other two tests.
    return rect->ScreenPointToLocal(screenPoint, local) && rect->LocalRect().Contains(local) &&
           IsRaycastLocationValid(local);
}

}  // namespace engine
