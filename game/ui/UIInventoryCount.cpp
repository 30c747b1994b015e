/*
 * Turns a gain into a staggered stream of pooled pictures that fly to the counter. OnCollect works
 * out the spacing and starts one CoinFlight routine per picture; each waits its turn, takes a
 * picture from the pool, places it and sends it off. OnCoinLanded then answers every landing with
 * a bump of the counter. The stagger rests on nextPoppingCoinMinTime, which outlives a single gain
 * and so makes streams queue.
 */
#include "game/ui/UIInventoryCount.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/serial/FieldVisitor.h"
#include "game/app/AppController.h"
#include "toolkit/pool/PoolsManager.h"
#include "toolkit/ui/UIIncrementableCounter.h"
#include "toolkit/ui/UIMoveToTarget.h"
#include "toolkit/util/UIUtils.h"

namespace game {

// The member list is written by hand: a new designer field has to be added here as well as in
// Visit, or copies lose it. The application controller, the generator and the sent count start
// from their defaults, so a copy needs its own Setup.
UIInventoryCount::UIInventoryCount(const UIInventoryCount& other)
    : engine::Component(other),
      counter(other.counter),
      poppingPrefab(other.poppingPrefab),
      TargetPos(other.TargetPos),
      poppingCont(other.poppingCont),
      minPoppinDT(other.minPoppinDT),
      maxPoppingGroupDuration(other.maxPoppingGroupDuration),
      maxPoppingGroupDelta(other.maxPoppingGroupDelta),
      maxCount(other.maxCount),
      collectSFX(other.collectSFX),
      collectDoneSFX(other.collectDoneSFX) {}

void UIInventoryCount::Visit(engine::FieldVisitor& v) {
    engine::Field(v, "counter", counter);
    engine::Field(v, "poppingPrefab", poppingPrefab);
    engine::Field(v, "TargetPos", TargetPos);
    engine::Field(v, "poppingCont", poppingCont);
    engine::Field(v, "minPoppinDT", minPoppinDT);
    engine::Field(v, "maxPoppingGroupDuration", maxPoppingGroupDuration);
    engine::Field(v, "maxPoppingGroupDelta", maxPoppingGroupDelta);
    engine::Field(v, "maxCount", maxCount);
    engine::Field(v, "collectSFX", collectSFX);
    engine::Field(v, "collectDoneSFX", collectDoneSFX);
}

void UIInventoryCount::Setup(AppController* app) { appController = app; }

void UIInventoryCount::OnCollect(int count, engine::Transform* from, bool align) {
    count = std::min(count, maxCount);
    float dt = minPoppinDT;
    // With a spacing of 0.1 and a group duration of 0.5, ten pictures start 0.05 apart; three
    // would give 0.167, which is clamped back to 0.1.
    if (count >= 2) dt = std::clamp(maxPoppingGroupDuration / static_cast<float>(count), 0.0f, minPoppinDT);
    // The first picture starts exactly at the source; an offset is drawn at the end of each pass
    // for the one after it.
    glm::vec3 offset(0.0f);
    const engine::Ref<engine::Transform> source(from);
    for (int i = 0; i < count; ++i) {
        const float now = engine::Time::GameTime();
        const float wait = nextPoppingCoinMinTime > now ? nextPoppingCoinMinTime - now : 0.0f;
        StartRoutine(CoinFlight(wait, source, offset, i == 0, align));
        offset = {random_.NextFloat(-maxPoppingGroupDelta.x, maxPoppingGroupDelta.x),
                  random_.NextFloat(-maxPoppingGroupDelta.y, maxPoppingGroupDelta.y),
                  random_.NextFloat(-maxPoppingGroupDelta.z, maxPoppingGroupDelta.z)};
        // With the time at 10 and a spacing of 0.05, the first picture waits 0 and moves the mark
        // to 10.05, the second waits 0.05 and moves it to 10.10.
        nextPoppingCoinMinTime = engine::Time::GameTime() + wait + dt;
    }
    if (collectSFX.HasSomethingToPlay()) collectSFX.Play(&GetTransform());
}

engine::Routine UIInventoryCount::CoinFlight(float wait, engine::Ref<engine::Transform> from, glm::vec3 offset,
                                             bool doneSfx, bool align) {
    // Where the gain came from, as it was when it came.
    const glm::vec3 source = from ? from->Position() : glm::vec3(0.0f);
    if (wait > 0.0f) co_await engine::WaitSeconds(wait);

    // References are resolved only after the wait, since their objects may have gone meanwhile. An
    // aligned picture can do without its source node by now, because its position was already
    // saved; an unaligned one needs it as first parent.
    toolkit::UIMoveToTarget* prefab = poppingPrefab.Get();
    engine::Transform* parent = align ? poppingCont.Get() : from.Get();
    if (!prefab || !parent) co_return;
    toolkit::UIMoveToTarget* coin = toolkit::PoolsManager::InstantiatePrefab(
        *prefab, parent, glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), false);
    if (!coin) co_return;
    ++coinsSent_;
    // Each coin bends its own way on the horizontal path.
    if (!coin->xCurve.Keys().empty()) coin->xCurve.Keys().back().inTangent = random_.NextFloat(0.0f, 5.0f);

    engine::Transform& node = coin->GetTransform();
    const glm::vec3 start = source + offset;
    if (align) {
        toolkit::UIUtils::AlignToWorldPosition(start, node);
    } else {
        node.SetPosition(start);
        if (engine::Transform* cont = poppingCont.Get()) node.SetParent(cont, true);
    }
    // The target, like the curve and the position above, has to be in place before the activation
    // below starts the flight.
    coin->target = TargetPos.Get();
    // Its activation starts the flight; StartMove only asks to hear of its end.
    coin->Owner().SetActive(true);
    const engine::Ref<UIInventoryCount> self(this);
    coin->StartMove([self, doneSfx] {
        if (UIInventoryCount* widget = self.Get()) widget->OnCoinLanded(doneSfx);
    });
}

// Runs once per picture, but doneSfx is set only for the first of a gain: fifteen pictures bump
// the counter fifteen times and sound once.
void UIInventoryCount::OnCoinLanded(bool doneSfx) {
    if (toolkit::UIIncrementableCounter* c = counter.Get()) {
        engine::Animator* bump = c->animator.Get();
        if (bump && bump->Owner().ActiveInHierarchy()) bump->SetTrigger(toolkit::UIIncrementableCounter::kIncrementTrigger);
    }
    if (doneSfx && collectDoneSFX.HasSomethingToPlay()) collectDoneSFX.Play(&GetTransform());
}

}  // namespace game
