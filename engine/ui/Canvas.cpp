/*
 * Lays out and walks the node trees under canvases. The topmost enabled canvas is the root: it
 * fits its own transform to the screen in overlay mode, then walks down, handing each child the
 * frame its parent produced along with the canvas, sorting order and raycast state in effect.
 * Nested canvases do no layout of their own and take their scale from the root. Layout runs on
 * enabling and on every late update; Walk does the same pass but also calls a visitor at each
 * node.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/ActiveSet.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/UiRect.h"

namespace engine {

void Canvas::Visit(FieldVisitor& v) {
    Field(v, "renderMode", renderMode);
    Field(v, "referenceResolution", referenceResolution);
    Field(v, "matchWidthOrHeight", matchWidthOrHeight);
    Field(v, "sortingOrder", sortingOrder);
    Field(v, "overrideSorting", overrideSorting);
    Field(v, "worldCamera", worldCamera);
}

void Canvas::OnEnable() {
    ActiveSet<Canvas>::Add(this);
    // Laid out at once, without waiting for the next late update. A nested canvas is reached by
    // its root's walk.
    if (IsRootCanvas()) UpdateLayout();
}

void Canvas::OnDisable() { ActiveSet<Canvas>::Remove(this); }

void Canvas::OnLateUpdate() {
    if (IsRootCanvas()) UpdateLayout();
}

namespace {
Canvas* EnabledCanvasAbove(const SceneObject& object) {
    // Starts at the parent, so the object's own canvas is not considered; disabled canvases are
    // passed over.
    for (SceneObject* o = object.ParentObject(); o; o = o->ParentObject())
        if (Canvas* c = o->GetComponent<Canvas>(); c && c->Enabled()) return c;
    return nullptr;
}
}  // namespace

bool Canvas::IsRootCanvas() const { return EnabledCanvasAbove(Owner()) == nullptr; }

Canvas& Canvas::RootCanvas() {
    Canvas* root = this;
    while (Canvas* above = EnabledCanvasAbove(root->Owner())) root = above;
    return *root;
}

Canvas* Canvas::Of(const SceneObject& object) {
    if (Canvas* c = object.GetComponent<Canvas>(); c && c->Enabled()) return c;
    return EnabledCanvasAbove(object);
}

float Canvas::ScaleFactor() const {
    if (!IsRootCanvas()) return const_cast<Canvas*>(this)->RootCanvas().ScaleFactor();
    return RootScaleFactor();
}

float Canvas::RootScaleFactor() const {
    if (renderMode == CanvasRenderMode::WorldSpace) return 1.0f;
    // A reference size of zero or less would break the division and logarithm below.
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) return 1.0f;
    // Asked many times a frame (every size below the canvas): worked out again
    // only when the screen or the settings change.
    ScaleMemo& memo = *scaleMemo_;
    const int width = Input::ScreenWidth(), height = Input::ScreenHeight();
    // The key holds all the inputs of the scale; a new input must be added here too.
    if (memo.valid && memo.width == width && memo.height == height && memo.reference == referenceResolution &&
        memo.match == matchWidthOrHeight)
        return memo.scale;
    const float byWidth = std::log2(static_cast<float>(width) / referenceResolution.x);
    const float byHeight = std::log2(static_cast<float>(height) / referenceResolution.y);
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Blends in log space, so doubling one side and halving the other cancel out at match 0.5. For
    // a 3200x800 screen and an 800x800 reference, byWidth is 2 and byHeight 0, so match 0.5 gives
    // 2^1 = 2.
    const float scale = std::exp2(byWidth + (byHeight - byWidth) * match);
    memo = {true, width, height, referenceResolution, matchWidthOrHeight, scale};
    return scale;
}

glm::vec2 Canvas::Size() const {
    const UiRect* rect = Owner().GetComponent<UiRect>();
    // A nested canvas without a rect takes the root's size.
    if (!IsRootCanvas()) return rect ? rect->Size() : const_cast<Canvas*>(this)->RootCanvas().Size();
    if (renderMode == CanvasRenderMode::WorldSpace) return rect ? rect->sizeDelta : referenceResolution;
    // Pixels become canvas units: 3200x800 at scale 2 is 1600x400.
    return glm::vec2(static_cast<float>(Input::ScreenWidth()), static_cast<float>(Input::ScreenHeight())) /
           RootScaleFactor();
}

int Canvas::SortingOrderInEffect() const {
    // Climbs to the first canvas that overrides sorting, or to the root. A nested canvas of order
    // 3 under a root of order 10 sorts at 10, or at 3 once it overrides.
    for (const Canvas* c = this; c; c = EnabledCanvasAbove(c->Owner()))
        if (c->overrideSorting || c->IsRootCanvas()) return c->sortingOrder;
    return sortingOrder;
}

Camera* Canvas::EventCamera() const {
    if (Camera* c = worldCamera.Get()) return c;
    return Camera::Main(&GetScene());
}

void Canvas::DriveTransform() {
    if (renderMode != CanvasRenderMode::ScreenSpaceOverlay || !IsRootCanvas()) return;
    const float scale = RootScaleFactor();
    const glm::vec3 center(static_cast<float>(Input::ScreenWidth()) * 0.5f,
                           static_cast<float>(Input::ScreenHeight()) * 0.5f, 0.0f);
    Transform& t = GetTransform();
    // Written only when different: every write dirties the whole tree below.
    if (t.Position() != center) t.SetPosition(center);
    if (t.Rotation() != glm::quat(1.0f, 0.0f, 0.0f, 0.0f)) t.SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    glm::vec3 localScale(scale);
    // Cancels the parent's scale so that the canvas ends up at the wanted world scale: 2 under a
    // parent of 0.5 needs a local 4.
    if (const Transform* parent = t.Parent()) localScale /= parent->LossyScale();
    if (t.LocalScale() != localScale) t.SetLocalScale(localScale);
    if (UiRect* rect = Owner().GetComponent<UiRect>()) {
        // With both anchors on one point the rect does not stretch with a parent, and sizeDelta
        // alone gives its size.
        rect->anchorMin = rect->anchorMax = glm::vec2(0.0f);
        rect->pivot = glm::vec2(0.5f);
        rect->sizeDelta = Size();
    }
}

void Canvas::UpdateLayout() {
    auto none = [](SceneObject&, const UiNodeState&) {};
    // Nothing can change the nodes during this walk, so the second frame calculation in WalkNode
    // is compiled out.
    WalkTree<false>(none);
}

void Canvas::Walk(const std::function<void(SceneObject&, const UiNodeState&)>& visit) {
    auto each = [&visit](SceneObject& node, const UiNodeState& state) { visit(node, state); };
    WalkTree<true>(each);
}

template <bool kMayChange, class F>
void Canvas::WalkTree(F& visit) {
    if (!IsActiveAndEnabled()) return;
    // Must come before the walk, because the nodes below are placed against the transform and rect
    // set here.
    DriveTransform();
    UiNodeState state;
    state.canvas = this;
    state.sortingOrder = sortingOrder;
    WalkNode<kMayChange>(Owner(), state, UiRect::FrameOf(Owner().ParentObject()), visit);
}

// The state is passed by value, so what a node changes reaches its descendants but not its
// siblings. An inactive node or one being destroyed ends the walk for its whole subtree.
template <bool kMayChange, class F>
void Canvas::WalkNode(SceneObject& node, UiNodeState state, const UiParentFrame& parentFrame, F& visit) {
    if (!node.ActiveInHierarchy() || node.IsDestroying()) return;
    const bool isRoot = &node == &Owner();
    Canvas* canvas = node.GetComponent<Canvas>();
    if (canvas && !isRoot) {
        if (!canvas->Enabled()) return;  // a switched-off canvas shows nothing
        state.canvas = canvas;
        if (canvas->overrideSorting) state.sortingOrder = canvas->sortingOrder;
    }
    // Blocking must hold in every enabled group on the way down, so one false switches it off
    // below. A group that ignores its parents starts afresh with its own value.
    if (CanvasGroup* group = node.GetComponent<CanvasGroup>(); group && group->Enabled())
        state.blocksRaycasts = group->ignoreParentGroups ? group->blocksRaycasts
                                                         : state.blocksRaycasts && group->blocksRaycasts;
    UiRect* rect = node.GetComponent<UiRect>();
    // A node with neither rect nor canvas leaves this at its default, so its children do not
    // inherit the grandparent's frame.
    UiParentFrame frame;  // what the children are placed against
    if (rect) {
        // Below an enabled canvas no canvas is a root one, so only the walk's
        // own node can be driven by its canvas.
        frame = rect->SyncIn(parentFrame, isRoot ? rect->DrivingCanvas() : nullptr);
        // The cells are placed as the walk reaches them, just below.
        if (GridLayout* grid = node.GetComponent<GridLayout>(); grid && grid->Enabled())
            grid->ArrangeCells(frame.size, false);
    } else if (canvas) {
        frame = {true, canvas->Size(), glm::vec2(0.5f)};
    }
    visit(node, state);
    // The visitor may have resized, added or removed the rect or canvas, so both are fetched again
    // rather than used through the earlier pointers.
    if constexpr (kMayChange) {
        if (UiRect* now = node.GetComponent<UiRect>())
            frame = now->FrameForChildren(parentFrame);
        else if (Canvas* c = node.GetComponent<Canvas>())
            frame = {true, c->Size(), glm::vec2(0.5f)};
        else
            frame = {};
    }
    // By index: a visitor may add children (they are reached) or remove some.
    const Transform& t = node.GetTransform();
    for (int i = 0; i < t.ChildCount(); ++i) WalkNode<kMayChange>(t.GetChild(i)->Owner(), state, frame, visit);
}

std::vector<Canvas*> Canvas::RootCanvases(const Scene* scene) {
    std::vector<Canvas*> roots;
    for (Canvas* c : ActiveSet<Canvas>::InScene(scene))
        if (c->IsRootCanvas()) roots.push_back(c);
    // Hierarchy order: root index in the scene, then sibling indices down.
    auto pathOf = [](Canvas* c) {
        std::vector<int> path;
        const Transform* t = &c->GetTransform();
        // Gathers sibling indices from the node upwards; the top node has its place in the scene's
        // root list instead. Reversed below, a canvas at child 2 of child 0 of root 1 gets {1, 0,
        // 2}.
        for (; t->Parent(); t = t->Parent()) path.push_back(t->SiblingIndex());
        const auto& sceneRoots = c->GetScene().Roots();
        path.push_back(static_cast<int>(std::find(sceneRoots.begin(), sceneRoots.end(), &t->Owner()) - sceneRoots.begin()));
        std::reverse(path.begin(), path.end());
        return path;
    };
    // Each path is worked out once here, not at every comparison.
    std::vector<std::pair<std::vector<int>, Canvas*>> keyed;
    for (Canvas* c : roots) keyed.emplace_back(pathOf(c), c);
    // Vectors compare element by element and a prefix sorts first, so {1} comes before {1, 0}, and
    // that before {2}.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < keyed.size(); ++i) roots[i] = keyed[i].second;
    return roots;
}

}  // namespace engine
