/*
 * Folds the canvas groups on an object and its ancestors into one answer: alphas multiply, the two
 * flags are ANDed. The three queries share one upward walk and cache nothing, so a changed field
 * shows in the next call.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/SceneObject.h"
#include "engine/serial/FieldVisitor.h"

namespace engine {

void CanvasGroup::Visit(FieldVisitor& v) {
    Field(v, "alpha", alpha);
    Field(v, "interactable", interactable);
    Field(v, "blocksRaycasts", blocksRaycasts);
    Field(v, "ignoreParentGroups", ignoreParentGroups);
}

namespace {
// Calls `each` for every enabled group from the object up, stopping after one
// that ignores its parents.
template <class F>
void ForGroupsAbove(const SceneObject& object, F&& each) {
    for (const SceneObject* o = &object; o; o = o->ParentObject()) {
        const CanvasGroup* g = o->GetComponent<CanvasGroup>();
        // A disabled group is passed over whole, so its ignoreParentGroups does not stop the walk
        // either.
        if (!g || !g->Enabled()) continue;
        each(*g);
        if (g->ignoreParentGroups) return;
    }
}
}  // namespace

float CanvasGroup::EffectiveAlpha(const SceneObject& object) {
    float a = 1.0f;
    // Alpha 0.5 under a group at 0.8 gives 0.4, or 0.5 when the lower group ignores its parents.
    ForGroupsAbove(object, [&](const CanvasGroup& g) { a *= g.alpha; });
    return a;
}

bool CanvasGroup::AllowsInteraction(const SceneObject& object) {
    bool allowed = true;
    ForGroupsAbove(object, [&](const CanvasGroup& g) { allowed = allowed && g.interactable; });
    return allowed;
}

bool CanvasGroup::BlocksRaycasts(const SceneObject& object) {
    bool blocks = true;
    ForGroupsAbove(object, [&](const CanvasGroup& g) { blocks = blocks && g.blocksRaycasts; });
    return blocks;
}

}  // namespace engine
