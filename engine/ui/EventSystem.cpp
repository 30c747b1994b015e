/*
 * Hit tests screen points against the canvases of a scene and turns the result into down, up and
 * click calls. The per-frame update first settles which touches the interface owns, then follows
 * one press through Begin and End, keeping it in press_ between frames. Ownership lives in a
 * separate static map, shared by every event system, which gameplay queries may refresh before the
 * update does. Both paths rest on RaycastAll, whose front-most hit decides the object that
 * receives the press.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <map>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/ActiveSet.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiRect.h"

namespace engine {

namespace {

// Which live touches began over the interface, by finger id (-1: the mouse).
struct Ownership {
    bool owned = false;
    long long frame = 0;  // when its press began
};
std::map<int, Ownership>& Owned() {
    static std::map<int, Ownership> owned;
    return owned;
}

// Brings ownership up to date with this frame's touches: new presses are hit
// tested once, finished ones forgotten.
void RefreshOwnership() {
    // Runs from both the update and IsTouchOwnedByUi, so it may run several times in a frame and
    // has to give the same answer each time.
    auto& owned = Owned();
    const long long frame = Time::FrameCount();
    std::map<int, Ownership> next;
    for (int i = 0; i < Input::TouchCount(); ++i) {
        const Touch t = Input::GetTouch(i);
        auto it = owned.find(t.fingerId);
        // The stored frame number marks a press already tested: a second call in the same frame
        // copies the first answer, even if a handler has since changed the interface. A finger id
        // reused in a later frame is tested afresh.
        if (t.phase == TouchPhase::Began && (it == owned.end() || it->second.frame != frame))
            next[t.fingerId] = {EventSystem::IsPointerOverUi(t.position), frame};
        else if (it != owned.end())
            next[t.fingerId] = it->second;
        // A touch first seen after its first frame: nobody knows where it began.
    }
    // The mouse, when no touch stands in for it.
    if (Input::PointerDown() && Input::TouchCount() == 0) {
        auto it = owned.find(-1);
        next[-1] = (it != owned.end() && it->second.frame == frame)
                       ? it->second
                       : Ownership{EventSystem::IsPointerOverUi(Input::PointerPosition()), frame};
    } else if (Input::PointerHeld() || Input::PointerUp()) {  // released this frame: still owned for its readers
        if (auto it = owned.find(-1); it != owned.end()) next[-1] = it->second;
    }
    // Ids not copied into the new map drop out here, which is how finished touches are forgotten.
    owned.swap(next);
}

}  // namespace

void EventSystem::OnEnable() { ActiveSet<EventSystem>::Add(this); }
void EventSystem::OnDisable() {
    ActiveSet<EventSystem>::Remove(this);
    // Whatever was pressed hears the release.
    if (press_->active) End(press_->position, false);
}

EventSystem* EventSystem::Current() {
    return ActiveSet<EventSystem>::LastInScene(nullptr, [](const EventSystem&) { return true; });
}

// Collects hits canvas by canvas with their sort keys, then orders them front to back and strips
// the keys.
std::vector<UiRaycastHit> EventSystem::RaycastAll(const glm::vec2& screenPoint, const Scene* scene) {
    struct Keyed {
        UiRaycastHit hit;
        bool overlay;
        int order;
    };
    std::vector<Keyed> found;
    int order = 0;
    for (Canvas* root : Canvas::RootCanvases(scene)) {
        const bool overlay = root->renderMode == CanvasRenderMode::ScreenSpaceOverlay;
        Camera* camera = overlay ? nullptr : root->EventCamera();
        // Without a camera a world-space canvas cannot be hit. It is still laid out, because
        // skipping the walk would skip its layout too.
        if (!overlay && !camera) {
            root->UpdateLayout();
            continue;
        }
        root->Walk([&](SceneObject& node, const UiNodeState& state) {
            // Counted before the filters and across canvases, so a larger number means drawn
            // later. Graphics on one node share a number, and the stable sort then keeps their
            // component order.
            ++order;
            if (!state.blocksRaycasts || !node.GetComponent<Graphic>()) return;
            for (const auto& c : node.Components()) {
                auto* g = dynamic_cast<Graphic*>(c.get());
                if (!g || !g->raycastTarget || !g->Enabled() || g->IsDestroying()) continue;
                const UiRect* rect = node.GetComponent<UiRect>();
                glm::vec2 local;
                if (!rect || !rect->ScreenPointToLocalNow(screenPoint, camera, local)) continue;
                if (!rect->LocalRect().Contains(local) || !g->IsRaycastLocationValid(local)) continue;
                found.push_back({{g, state.canvas, state.sortingOrder, local}, overlay, order});
            }
        });
    }
    // An overlay canvas with sorting order 0 comes before a world-space one with 10, since the
    // canvas kind is compared first.
    std::stable_sort(found.begin(), found.end(), [](const Keyed& a, const Keyed& b) {
        if (a.overlay != b.overlay) return a.overlay;
        if (a.hit.sortingOrder != b.hit.sortingOrder) return a.hit.sortingOrder > b.hit.sortingOrder;
        return a.order > b.order;
    });
    std::vector<UiRaycastHit> hits;
    hits.reserve(found.size());
    for (const Keyed& k : found) hits.push_back(k.hit);
    return hits;
}

// A raycast-target graphic counts here whether or not anything handles its presses, so a plain
// backdrop also owns the touches that begin on it.
bool EventSystem::IsPointerOverUi(const glm::vec2& screenPoint) { return !RaycastAll(screenPoint).empty(); }

bool EventSystem::IsTouchOwnedByUi(int fingerId) {
    // Refreshing here lets callers ask before the event system has had its update this frame.
    RefreshOwnership();
    auto it = Owned().find(fingerId);
    return it != Owned().end() && it->second.owned;
}

namespace {
template <class F>
void ForEachHandler(SceneObject& object, F&& call) {
    // References are gathered before the first call, since a handler may add or remove components
    // and disturb the list being walked.
    std::vector<Ref<Component>> handlers;
    for (const auto& c : object.Components())
        if (dynamic_cast<IPointerHandler*>(c.get()) && c->IsActiveAndEnabled() && !c->IsDestroying())
            handlers.emplace_back(c.get());
    // Handlers may switch objects off or destroy them: re-check each.
    for (auto& ref : handlers)
        if (Component* c = ref.Get(); c && c->IsActiveAndEnabled()) call(*dynamic_cast<IPointerHandler*>(c));
}
}  // namespace

SceneObject* EventSystem::FindHandlerObject(SceneObject* object) {
    for (SceneObject* o = object; o; o = o->ParentObject()) {
        for (const auto& c : o->Components())
            if (dynamic_cast<IPointerHandler*>(c.get()) && c->IsActiveAndEnabled() && !c->IsDestroying()) return o;
    }
    return nullptr;
}

void EventSystem::OnUpdate() { ProcessPointer(); }

void EventSystem::ProcessPointer() {
    // Ownership is settled before handlers run: one of them may close the very panel the press
    // began on.
    RefreshOwnership();
    Press& press = *press_;
    if (Input::TouchCount() > 0) {
        const Touch touch = Input::GetTouch(0);
        // The touch we followed went away without ending (input reset).
        if (press.active && press.pointerId != touch.fingerId) End(press.position, false);
        // A touch in Moved or Ended without an active press does nothing, so a second finger that
        // becomes touch 0 midway starts no press of its own.
        switch (touch.phase) {
            case TouchPhase::Began:
                Begin(touch.fingerId, touch.position);
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                if (press.active) press.position = touch.position;
                break;
            case TouchPhase::Ended:
                if (press.active) End(touch.position, true);
                break;
            case TouchPhase::Canceled:
                if (press.active) End(touch.position, false);
                break;
        }
        return;
    }
    // No touches are left, yet the press came from a finger: its end was missed, so it is released
    // without a click.
    if (press.active && press.pointerId != -1) End(press.position, false);
    if (press.active && Input::PointerHeld()) press.position = Input::PointerPosition();
    // Down is handled before up, so a mouse press and release within one frame still makes a full
    // click.
    if (Input::PointerDown()) Begin(-1, Input::PointerPosition());
    if (Input::PointerUp() && press.active) End(Input::PointerPosition(), true);
}

void EventSystem::Begin(int pointerId, const glm::vec2& position) {
    Press& press = *press_;
    if (press.active) End(press.position, false);
    const std::vector<UiRaycastHit> hits = RaycastAll(position, &GetScene());
    // The front-most hit alone is considered. If neither it nor its ancestors have a handler, the
    // press reaches nothing, even with a button behind it.
    SceneObject* target = hits.empty() ? nullptr : FindHandlerObject(&hits.front().graphic->Owner());
    // A press anywhere else ends the edit of a focused text field.
    if (InputField* focused = InputField::Focused(); focused && &focused->Owner() != target) focused->EndEdit();
    // Stored before the down handlers run, so PressTarget already answers inside them. A press on
    // empty space is stored too, with a null target.
    press = Press{true, pointerId, position, position, Ref<SceneObject>(target)};
    if (!target) return;
    const PointerEventData data{pointerId, position, position};
    ForEachHandler(*target, [&](IPointerHandler& h) { h.OnPointerDown(data); });
}

void EventSystem::End(const glm::vec2& position, bool click) {
    // The press is copied and cleared before handlers run. If one disables this event system,
    // OnDisable finds no active press and sends no second release.
    Press press = *press_;
    *press_ = Press{};
    SceneObject* target = press.target.Get();
    if (!target) return;
    const PointerEventData data{press.pointerId, position, press.pressPosition};
    ForEachHandler(*target, [&](IPointerHandler& h) { h.OnPointerUp(data); });
    // The up handlers may have destroyed the target, so the reference is tested again.
    if (!click || !press.target) return;
    // Hit tested after the up handlers, on the interface as they left it. Landing on another
    // graphic counts as a click if it leads to the same handler object.
    const std::vector<UiRaycastHit> hits = RaycastAll(position, &GetScene());
    SceneObject* releasedOn = hits.empty() ? nullptr : FindHandlerObject(&hits.front().graphic->Owner());
    if (releasedOn != target) return;
    ForEachHandler(*target, [&](IPointerHandler& h) { h.OnPointerClick(data); });
}

}  // namespace engine
