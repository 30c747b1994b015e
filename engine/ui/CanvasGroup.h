#pragma once

#include "engine/core/Component.h"

namespace engine {

class SceneObject;

// Settings for a whole branch of the interface: its alpha multiplies every
// graphic below (and groups above multiply in), interactable false turns off
// the buttons and toggles below, blocksRaycasts false lets pointers through.
class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;  // groups above this one do not apply below it

    void Visit(FieldVisitor& v) override;

    // What the enabled groups on and above an object add up to.
    static float EffectiveAlpha(const SceneObject& object);
    static bool AllowsInteraction(const SceneObject& object);
    static bool BlocksRaycasts(const SceneObject& object);
};

}  // namespace engine
