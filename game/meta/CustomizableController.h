#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/platform/Log.h"
#include "game/app/SavedData.h"
#include "game/app/SavedDataController.h"
#include "game/app/TransactionUnit.h"
#include "game/meta/CustomizableData.h"

namespace game {

// Owns one kind of skin: which items the player owns, which one is current,
// and applying it to the scene. Records live in the save file and are created
// the first time anything asks for them.
template <class Def, class Data>
class CustomizableController {
public:
    using DefPtr = std::shared_ptr<Def>;
    using DefList = std::vector<DefPtr>;
    using DataList = CustomizablesDataBase<Data>;
    using Cost = TransactionUnit<SavedDataTUType>;

    struct Hooks {
        std::function<DefList()> itemList;               // designers' order; entry 0 is the default
        std::function<DataList&(SavedData&)> savedList;  // where this kind's records live
        std::function<void(const DefPtr&)> apply;        // shows the item in the scene
        std::function<bool(const Cost&)> pay;            // spends a price
    };

    DefPtr ForcedValue;  // when set, the current item whatever the save says
    engine::Callback<> onChanged;
    engine::Callback<const DefPtr&> onPurchased;
    engine::Ref<SavedDataController> savedDataController;

    CustomizableController(engine::Ref<SavedDataController> saved, Hooks hooks)
        : savedDataController(std::move(saved)), hooks_(std::move(hooks)) {}
    virtual ~CustomizableController() = default;

    DefList GetDefList() const { return hooks_.itemList ? hooks_.itemList() : DefList{}; }

    DefPtr GetCurrent() {
        if (ForcedValue) return ForcedValue;
        if (DefPtr found = FindById(List().currentId)) return found;
        SetDefault();
        return FindById(List().currentId);
    }
    // The record of an item, appended (and saved) when missing. The reference
    // lasts until the next record is created.
    Data& GetData(const Def& def) {
        const std::string id = def.Id();
        DataList& list = List();
        for (Data& record : list.customizablesList)
            if (record.id == id) return record;
        Data record;
        record.id = id;
        list.customizablesList.push_back(record);
        Save();
        return List().customizablesList.back();
    }
    Data* GetCurrentData() {
        DefPtr current = GetCurrent();
        return current ? &GetData(*current) : nullptr;
    }

    // Unlocks entry 0 and makes it current.
    virtual void SetDefault() {
        DefList items = GetDefList();
        if (items.empty() || !items.front()) {
            engine::Log::Error("No default skin: the skin list is empty");
            return;
        }
        GetData(*items.front()).unlocked = true;
        SetCurrentValue(items.front());
    }
    void ApplyCurrent() {
        if (DefPtr current = GetCurrent()) SetCurrentValue(current);
    }
    // Does not check ownership.
    void SetCurrentValue(const DefPtr& def) {
        if (!def) return;
        GetData(*def).equipped = true;
        List().currentId = def->Id();
        if (hooks_.apply) hooks_.apply(def);
        onChanged.Invoke();
        Save();
    }

    virtual DefList GetUnlockedList() {
        DefList out;
        for (const DefPtr& def : GetDefList())
            if (def && IsUnlocked(*def)) out.push_back(def);
        return out;
    }

    bool CanPurchase(const Def& def) {
        return Saved().inventory.HasCost(Cost(SavedDataTUType::CURRENCY, def.GetPurchaseCost()));
    }
    // Pays through the pay hook and unlocks; does not make the item current.
    bool Purchase(const DefPtr& def) {
        if (!def || !hooks_.pay || !hooks_.pay(Cost(SavedDataTUType::CURRENCY, def->GetPurchaseCost()))) return false;
        SetUnlocked(def);
        return true;
    }
    // Owned and new.
    void SetUnlocked(const DefPtr& def) {
        if (!def) return;
        Data& record = GetData(*def);
        record.unlocked = true;
        record.equipped = false;
        onPurchased.Invoke(def);
        Save();
    }

    bool IsUnlocked(const Def& def) { return def.GetPurchaseCost() == 0 || GetData(def).unlocked; }
    bool IsUnlocked(const std::string& id) {
        DefPtr def = FindById(id);
        return def && IsUnlocked(*def);
    }
    bool IsNewSkin(const Def& def) { return !GetData(def).equipped; }
    bool IsNewSkin(const std::string& id) {
        DefPtr def = FindById(id);
        return def && IsNewSkin(*def);
    }

protected:
    DefPtr FindById(const std::string& id) const {
        for (const DefPtr& def : GetDefList())
            if (def && def->Id() == id) return def;
        return nullptr;
    }

private:
    // Without a saved-data controller the records live in memory only.
    SavedData& Saved() {
        if (SavedDataController* saved = savedDataController.Get()) return saved->GetSavedData();
        if (!fallback_) fallback_ = std::make_unique<SavedData>();
        return *fallback_;
    }
    DataList& List() { return hooks_.savedList ? hooks_.savedList(Saved()) : unboundList_; }
    void Save() {
        if (SavedDataController* saved = savedDataController.Get()) saved->SaveData();
    }

    Hooks hooks_;
    std::unique_ptr<SavedData> fallback_;
    DataList unboundList_;  // a controller made without a saved list keeps its records here
};

}  // namespace game
