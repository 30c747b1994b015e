/*
 * Keeps a grid of pooled cells in step with a controller's item list, and the buttons in step with
 * the selected cell. A cell click goes through OnSlotClick to SelectSkin, which marks the cell,
 * updates the buttons and passes an owned item to the controller; the buttons reach the same
 * controller through OnPurchaseSkin and OnApplySkin. The controller's events come back as a light
 * Refresh, so the looks follow the data. Setup has to run first, since it builds the cells and
 * binds the listeners. Subclasses supply the controller and the name key.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/UiRect.h"
#include "game/app/AppController.h"
#include "game/meta/CustomizableController.h"
#include "game/ui/UISkinsSubPanelBase.h"
#include "toolkit/localization/LocalizationManager.h"
#include "toolkit/localization/TextWrapper.h"
#include "toolkit/pool/PoolsManager.h"
#include "toolkit/ui/UIIncrementableCounter.h"

namespace game {

// A shop panel for one kind of item: a grid of SlotType cells taken from the
// pools, one per item, and the buttons acting on the selected cell (apply
// when it is owned and not current, purchase with its price and the lock
// while it is not owned). Selecting an owned item equips it at once.
// The purchase and apply buttons are bound here at set-up
// ("UISkinsSubPanel.OnPurchaseSkin", "UISkinsSubPanel.OnApplySkin").
template <class SkinDefType, class SavedDataType, class SlotType>
class UISkinsSubPanel : public UISkinsSubPanelBase {
public:
    using Controller = CustomizableController<SkinDefType, SavedDataType>;
    using DefPtr = std::shared_ptr<SkinDefType>;
    using DefList = std::vector<DefPtr>;

    engine::Ref<SlotType> slotPrefab;
    engine::Ref<engine::Transform> cont;  // a grid layout
    engine::Ref<engine::Button> applyButton;
    engine::Ref<engine::Button> purchaseButton;
    engine::Ref<engine::Animator> purchaseButtonAnim;  // bool "on": the selection is affordable
    engine::Ref<toolkit::UIIncrementableCounter> purchaseCost;
    engine::Ref<engine::SceneObject> lockedIcon;
    engine::Ref<engine::Animator> buttonAnim;  // the panel's tab; bool "On" while the panel shows
    engine::Ref<toolkit::TextWrapper> selectionName;  // optional: the selected item's name
    // Puts one cell with a null item ahead of the item cells.
    bool addRandomSlot = false;
    // Number of blank cells added after the items; zero or less adds none.
    int addEmptySlots = 0;
    std::string tabTitleLocKey;
    // When false, a click on an item that is not owned changes nothing, not even the selection.
    // Only OnSlotClick checks this.
    bool canSelectLocked = true;

    // Raised at the end of SelectSkin, also when the same item is selected again; Refresh does not
    // raise it.
    engine::Callback<> onSelectionChanged;

    static constexpr const char* kPurchaseOn = "on";
    static constexpr const char* kTabOn = "On";

    void Visit(engine::FieldVisitor& v) override {
        engine::Field(v, "slotPrefab", slotPrefab);
        engine::Field(v, "cont", cont);
        engine::Field(v, "applyButton", applyButton);
        engine::Field(v, "purchaseButton", purchaseButton);
        engine::Field(v, "purchaseButtonAnim", purchaseButtonAnim);
        engine::Field(v, "purchaseCost", purchaseCost);
        engine::Field(v, "lockedIcon", lockedIcon);
        engine::Field(v, "buttonAnim", buttonAnim);
        engine::Field(v, "selectionName", selectionName);
        engine::Field(v, "addRandomSlot", addRandomSlot);
        engine::Field(v, "addEmptySlots", addEmptySlots);
        engine::Field(v, "tabTitleLocKey", tabTitleLocKey);
        engine::Field(v, "canSelectLocked", canSelectLocked);
    }

    AppController* App() const { return app_.Get(); }
    const std::vector<engine::Ref<SlotType>>& Slots() const { return slots; }
    SlotType* CurrentSelection() const { return currentSelection_.Get(); }

    // The cells are rebuilt at each call, while the listeners below are added only on the first.
    void Setup(AppController* application) override {
        app_ = application;
        InitSlots();
        if (setUp_) return;  // one binding, however often the shop sets up
        setUp_ = true;
        if (engine::Button* b = purchaseButton.Get())
            b->onClick.AddListener(
                this,
                [this] {
                    // The selection is read at the tap, so one binding serves whichever cell is
                    // selected by then.
                    if (SlotType* s = CurrentSelection()) OnPurchaseSkin(s->skinDef);
                },
                "UISkinsSubPanel.OnPurchaseSkin");
        if (engine::Button* b = applyButton.Get())
            b->onClick.AddListener(
                this,
                [this] {
                    if (SlotType* s = CurrentSelection()) OnApplySkin(s->skinDef);
                },
                "UISkinsSubPanel.OnApplySkin");
        if (Controller* c = GetController()) {
            // A light refresh keeps the cells and updates only their looks, where a full one would
            // give them back to the pools.
            c->onPurchased.Add(this, [this](const DefPtr&) { Refresh(false); });
            c->onChanged.Add(this, [this] { Refresh(false); });
        }
    }

    // An inactive panel skips everything, even a full rebuild. Otherwise the selection is worked
    // out again from the cells' own marks: with none marked it becomes null, and with several the
    // last in list order wins.
    void Refresh(bool full) override {
        if (!Owner().ActiveInHierarchy()) return;
        if (full) InitSlots();
        SlotType* selection = nullptr;
        for (const auto& ref : slots) {
            SlotType* slot = ref.Get();
            if (!slot) continue;
            slot->Refresh();
            if (slot->selected) selection = slot;
        }
        currentSelection_ = selection;
        RefreshSelection();
    }

    // Looks the current item up by id and goes through SelectSkin, so the buttons are updated and
    // onSelectionChanged is raised too. Without a current item, or a cell for it, the selection
    // stays as it was.
    void SelectCurrent() override {
        Controller* c = GetController();
        DefPtr current = c ? c->GetCurrent() : nullptr;
        if (!current) return;
        for (const auto& ref : slots)
            if (SlotType* slot = ref.Get(); slot && slot->skinDef && slot->skinDef->Id() == current->Id()) {
                SelectSkin(slot->skinDef);
                return;
            }
    }

    // Runs the whole selection again for the same item, including the equip and the event; does
    // nothing when no cell is selected.
    void ReselectLast() override {
        if (SlotType* s = CurrentSelection()) SelectSkin(s->skinDef);
    }

    void OnShow() override {
        // The base call raises onVisibilityChanged, so its listeners run before the tab and the
        // buttons are updated.
        UISkinsSubPanelBase::OnShow();
        if (engine::Animator* a = buttonAnim.Get()) a->SetBool(kTabOn, true);
        RefreshSelection();
    }
    void OnHide() override {
        UISkinsSubPanelBase::OnHide();
        if (engine::Animator* a = buttonAnim.Get()) a->SetBool(kTabOn, false);
    }
    std::string GetTabTitle() const override {
        toolkit::LocalizationManager* loc = toolkit::LocalizationManager::Instance();
        // Without a localization manager the key itself is the title.
        return loc ? loc->Localize(tabTitleLocKey) : tabTitleLocKey;
    }

    virtual Controller* GetController() const = 0;

    // Three cases: an owned, current item shows no button; an owned item that is not current shows
    // apply; an item not owned shows purchase and the lock. With no item selected, the buttons
    // keep their last state.
    virtual void RefreshSelection() {
        SlotType* selection = CurrentSelection();
        if (!selection || !selection->skinDef) return;
        const bool owned = selection->IsUnlocked();
        const bool current = selection->IsCurrent();
        SetShown(applyButton.Get(), owned && !current);
        if (toolkit::UIIncrementableCounter* cost = purchaseCost.Get()) cost->Init(selection->GetPurchaseCost());
        SetShown(purchaseButton.Get(), !owned);
        if (!owned)
            if (engine::Animator* a = purchaseButtonAnim.Get()) a->SetBool(kPurchaseOn, selection->CanPurchase());
        SetShown(lockedIcon.Get(), !owned);
        if (toolkit::TextWrapper* name = selectionName.Get()) name->SetText(LocalizedName(*selection->skinDef));
    }

    // The cells follow the order of this list; no controller means an empty one.
    virtual DefList GetSkinList() const {
        Controller* c = GetController();
        return c ? c->GetDefList() : DefList{};
    }

    // Gives the old cells back to their pools, then one cell per item in
    // list order; the selected item stays selected.
    void InitSlots() {
        // The item is kept rather than the cell, because the cell is about to go back to its pool
        // and may return showing another item.
        const DefPtr keep = CurrentSelection() ? CurrentSelection()->skinDef : nullptr;
        currentSelection_ = nullptr;
        slots.clear();
        engine::Transform* parent = cont.Get();
        if (!parent) return;
        // Copied, so that releasing cells cannot disturb the loop by changing the container's
        // children.
        const std::vector<engine::Transform*> old = parent->Children();
        for (engine::Transform* child : old) {
            // Empty cells are destroyed at the frame's end: off now, so the grid skips them.
            child->Owner().SetActive(false);
            toolkit::PoolsManager::ReleaseObject(child->Owner());
        }
        if (addRandomSlot) CreateSlot(nullptr);
        for (const DefPtr& skin : GetSkinList()) {
            SlotType* slot = CreateSlot(skin);
            if (!slot || !keep) continue;
            const bool same = skin && skin->Id() == keep->Id();
            // Setup has already marked the current item's cell, and this overrides it. If A is
            // current and B was selected, A is marked in CreateSlot, then cleared here, and B is
            // marked. With nothing to keep, Setup's mark stays and the next Refresh takes it as
            // the selection.
            slot->SetSelected(same);
            if (same) currentSelection_ = slot;
        }
        // Blank cells go into the container but not into slots, so refreshing and selecting pass
        // them by. The next rebuild clears them with the container's other children.
        for (int i = 0; i < addEmptySlots; ++i) {
            engine::SceneObject* cell = GetScene().CreateObject("Empty", parent);
            if (cell) cell->AddComponent<engine::UiRect>();
        }
        // Comes last, so the layout counts the random cell, the items and the blanks.
        if (auto* grid = parent->Owner().template GetComponent<engine::GridLayout>()) grid->ApplyLayout();
    }

    // A null item makes the random cell. Returns null, with nothing added to slots, when the
    // prefab, the container or the pooled copy is missing.
    SlotType* CreateSlot(const DefPtr& skinDef) {
        SlotType* prefab = slotPrefab.Get();
        engine::Transform* parent = cont.Get();
        if (!prefab || !parent) return nullptr;
        SlotType* slot = toolkit::PoolsManager::InstantiatePrefab(*prefab, parent, glm::vec3(0.0f),
                                                                  glm::quat(1.0f, 0.0f, 0.0f, 0.0f), true);
        if (!slot) return nullptr;
        // Active before Setup, because a cell passes its selected mark to the animator only while
        // active in the hierarchy.
        slot->Owner().SetActive(true);
        // Named after the item, so tools and tests find a cell by what it shows.
        slot->Owner().SetName(skinDef ? skinDef->Id() : std::string("Random"));
        slot->Setup(GetController(), skinDef, [this](const DefPtr& skin) { OnSlotClick(skin); });
        slots.emplace_back(slot);
        return slot;
    }

    // Cells are matched by item id, not by pointer. An item that is not owned is only selected; an
    // owned one is also made current.
    void SelectSkin(const DefPtr& skin) {
        if (!skin) return;
        for (const auto& ref : slots) {
            SlotType* slot = ref.Get();
            if (!slot) continue;
            const bool same = slot->skinDef && slot->skinDef->Id() == skin->Id();
            slot->SetSelected(same);
            if (same) currentSelection_ = slot;
        }
        // The marks and the buttons are settled before the controller is told, so a Refresh set
        // off by SetCurrentValue already reads the new selection.
        RefreshSelection();
        Controller* c = GetController();
        if (c && c->IsUnlocked(*skin)) c->SetCurrentValue(skin);
        onSelectionChanged.Invoke();
    }

    virtual void OnSlotClick(const DefPtr& skin) {
        Controller* c = GetController();
        // The random cell has no item to select.
        if (!skin || !c) return;
        if (canSelectLocked || c->IsUnlocked(*skin)) SelectSkin(skin);
    }

    // Purchase is tried only for an item not yet owned, and if it fails the current item stays. An
    // item just bought, or owned already, is equipped.
    void OnPurchaseSkin(const DefPtr& skin) {
        Controller* c = GetController();
        if (!skin || !c) return;
        // A second tap on a bought item must not pay again.
        if (!c->IsUnlocked(*skin) && !c->Purchase(skin)) return;
        c->SetCurrentValue(skin);
    }

    // Ownership is checked here again, so equipping does not rely on the button being hidden.
    void OnApplySkin(const DefPtr& skin) {
        Controller* c = GetController();
        if (skin && c && c->IsUnlocked(*skin)) c->SetCurrentValue(skin);
    }

protected:
    // The localization key of an item's name.
    virtual std::string NameKey(const SkinDefType& def) const = 0;
    std::string LocalizedName(const SkinDefType& def) const {
        toolkit::LocalizationManager* loc = toolkit::LocalizationManager::Instance();
        const std::string key = NameKey(def);
        return loc ? loc->Localize(key) : key;
    }
    static void SetShown(engine::Button* button, bool shown) {
        if (button) button->Owner().SetActive(shown);
    }
    static void SetShown(engine::SceneObject* part, bool shown) {
        if (part) part->SetActive(shown);
    }

    // The random cell, if there is one, comes first, then the items in list order.
    std::vector<engine::Ref<SlotType>> slots;

private:
    engine::Ref<AppController> app_;
    // The cell the buttons act on; null from the start of a rebuild until a cell is matched or
    // marked.
    engine::Ref<SlotType> currentSelection_;
    bool setUp_ = false;
};

}  // namespace game
