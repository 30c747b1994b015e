#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class Canvas;
class UiRect;

// Something drawn in an interface rectangle (the UiRect on the same object),
// and what pointers hit: a graphic with raycastTarget is hit anywhere inside
// its rectangle, whatever its colour or alpha.
class Graphic : public Component {
public:
    glm::vec4 color{1.0f};
    bool raycastTarget = true;

    void Visit(FieldVisitor& v) override;

    UiRect* Rect() const;
    Canvas* GetCanvas() const;
    // The colour as drawn: times the state tint, alpha multiplied by the
    // canvas groups above.
    glm::vec4 EffectiveColor() const;

    // A multiplier the element that owns this graphic applies for its state
    // (a button greys its picture while it cannot be pressed). Run-time only,
    // white by default; not a designer field.
    void SetStateTint(const glm::vec4& tint) { stateTint_ = tint; }
    const glm::vec4& StateTint() const { return stateTint_; }

    // Narrows hits inside the rectangle (local units, pivot at the origin);
    // every point counts by default.
    virtual bool IsRaycastLocationValid(const glm::vec2& localPoint) const { return true; }
    // Whether a screen point hits this graphic (the tree is laid out first).
    bool ContainsScreenPoint(const glm::vec2& screenPoint);

private:
    glm::vec4 stateTint_{1.0f};
};

}  // namespace engine
