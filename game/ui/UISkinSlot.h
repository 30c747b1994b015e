#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/meta/CustomizableController.h"
#include "game/ui/UISkinSlotBase.h"
#include "toolkit/ui/UIIncrementableCounter.h"

namespace game {

// One cell of a shop's grid: the item's thumbnail, and an animator told
// whether the item is owned ("Unlocked"), current ("Current") and selected
// ("Selected"). The "new" badge shows on owned items never equipped yet.
// A slot without an item is the grid's random slot.
// Data: {"thumbnails": ["#Thumb:Image"], "animator": "#:Animator", "notif": "#New",
//        "priceCounter": "#Price/Value:UIIncrementableCounter"}
template <class SkinDefType, class SavedDataType>
class UISkinSlot : public UISkinSlotBase {
public:
    using Controller = CustomizableController<SkinDefType, SavedDataType>;
    using DefPtr = std::shared_ptr<SkinDefType>;
    using ClickHandler = std::function<void(const DefPtr&)>;

    std::vector<engine::Ref<engine::Image>> thumbnails;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::SceneObject> notif;                      // optional: the "new" badge
    engine::Ref<toolkit::UIIncrementableCounter> priceCounter;  // optional: the price shown on the cell
    DefPtr skinDef;
    Controller* controller = nullptr;  // owned by the application controller, which outlives the screens
    bool selected = false;

    static constexpr const char* kCurrent = "Current";
    static constexpr const char* kSelected = "Selected";
    static constexpr const char* kUnlocked = "Unlocked";

    void Visit(engine::FieldVisitor& v) override {
        engine::Field(v, "thumbnails", thumbnails);
        engine::Field(v, "animator", animator);
        engine::Field(v, "notif", notif);
        engine::Field(v, "priceCounter", priceCounter);
    }

    void Setup(Controller* itemController, DefPtr def, ClickHandler onClick) {
        controller = itemController;
        skinDef = std::move(def);
        // An item without a picture shows the template's stand-in, kept from
        // the first set-up since a pooled cell changes item.
        if (standIns_.size() != thumbnails.size()) {
            standIns_.clear();
            for (const auto& image : thumbnails) standIns_.push_back(image ? image->sprite : std::string());
        }
        const std::string thumb = GetThumb();
        for (std::size_t n = 0; n < thumbnails.size(); ++n)
            if (engine::Image* i = thumbnails[n].Get()) i->sprite = thumb.empty() ? standIns_[n] : thumb;
        if (priceCounter) priceCounter->Init(GetPurchaseCost());
        // A pooled slot comes back with the click of its last grid.
        if (engine::Button* button = Owner().template GetComponent<engine::Button>()) {
            if (clickListener_) button->onClick.RemoveListener(clickListener_);
            clickListener_ = button->onClick.AddListener(
                this,
                [this, onClick = std::move(onClick)] {
                    if (onClick) onClick(skinDef);
                },
                "UISkinsSubPanel.OnSlotClick");
        }
        ResetLooks();
        SetSelected(IsCurrent());
    }

    // Tells the animator what the item is now; true for an owned item.
    virtual bool Refresh() {
        if (!Owner().ActiveInHierarchy()) return false;
        engine::Animator* anim = animator.Get();
        if (!skinDef) {
            SetBool(anim, kCurrent, false);
            SetBool(anim, kSelected, selected);
            SetBool(anim, kUnlocked, true);
            SetShown(notif.Get(), false);
            return false;
        }
        const bool owned = IsUnlocked();
        SetBool(anim, kUnlocked, owned);
        if (!owned) {
            SetBool(anim, kCurrent, false);
            SetBool(anim, kSelected, selected);
            SetShown(notif.Get(), false);
            return false;
        }
        SetBool(anim, kCurrent, IsCurrent());
        SetBool(anim, kSelected, selected);
        SetShown(notif.Get(), IsNew());
        return true;
    }

    void SetSelected(bool value) {
        selected = value;
        if (Owner().ActiveInHierarchy()) SetBool(animator.Get(), kSelected, value);
    }

    bool IsNew() const { return skinDef && controller && IsUnlocked() && controller->IsNewSkin(*skinDef); }
    bool IsCurrent() const {
        if (!skinDef || !controller) return false;
        DefPtr current = controller->GetCurrent();
        return current && current->Id() == skinDef->Id();
    }
    bool IsUnlocked() const { return skinDef && controller && controller->IsUnlocked(*skinDef); }
    bool CanPurchase() const { return skinDef && controller && controller->CanPurchase(*skinDef); }
    std::int64_t GetPurchaseCost() const { return skinDef ? skinDef->GetPurchaseCost() : 0; }
    std::string GetThumb() const { return skinDef ? skinDef->thumbnail : std::string(); }

protected:
    // Puts back what a previous life of a pooled slot may have left.
    virtual void ResetLooks() {}

    static void SetBool(engine::Animator* anim, const char* name, bool value) {
        if (anim) anim->SetBool(name, value);
    }
    static void SetShown(engine::SceneObject* part, bool shown) {
        if (part) part->SetActive(shown);
    }

private:
    engine::ListenerId clickListener_ = 0;
    std::vector<std::string> standIns_;
};

}  // namespace game
