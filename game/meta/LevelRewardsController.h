#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "game/meta/CustomizableController.h"
#include "game/meta/ILevelLocked.h"

namespace game {

// The next item that unlocks by level and the progress toward it.
struct LevelRewardData {
    std::shared_ptr<ILevelLocked> levelLockedElem;  // none: no next item, or the feature is off
    float unlockRatio = 0.0f;
    float previousUnlockRatio = 0.0f;
};

// Items that unlock by themselves as the player advances. Keeps no state:
// ownership is in the saved records, the level in the inventory.
template <class Def, class Data>
class LevelRewardsController {
public:
    using DefPtr = std::shared_ptr<Def>;
    using Controller = CustomizableController<Def, Data>;

    std::function<bool()> isFeatureEnabledFunc;
    std::function<Controller&()> getControllerFunc;
    std::function<std::int64_t()> playerLevelFunc;
    std::function<std::vector<DefPtr>()> itemListFunc;

    LevelRewardsController(std::function<bool()> featureEnabled, std::function<Controller&()> controller,
                           std::function<std::int64_t()> playerLevel, std::function<std::vector<DefPtr>()> items)
        : isFeatureEnabledFunc(std::move(featureEnabled)),
          getControllerFunc(std::move(controller)),
          playerLevelFunc(std::move(playerLevel)),
          itemListFunc(std::move(items)) {}

    LevelRewardData GetNextUnlock() {
        LevelRewardData data;
        if (!isFeatureEnabledFunc()) return data;
        const std::int64_t a = playerLevelFunc();
        DefPtr next;
        std::int64_t c = 0, b = 0;
        for (const DefPtr& item : itemListFunc()) {
            if (!item) continue;
            const std::int64_t level = item->GetUnlockLevel();
            if (level >= a) {
                if (!next || level < c) {
                    next = item;
                    c = level;
                }
            } else {
                b = std::max(b, level);
            }
        }
        if (!next) return data;
        data.levelLockedElem = next;
        if (c == b) {  // player level 0 and an item at 0: reached, nothing before
            data.unlockRatio = 1.0f;
            data.previousUnlockRatio = 0.0f;
            return data;
        }
        const float span = static_cast<float>(c - b);
        data.unlockRatio = static_cast<float>(a - b) / span;
        data.previousUnlockRatio = std::max(0.0f, static_cast<float>(a - 1 - b) / span);
        return data;
    }

    bool TryApplyUnlock(const LevelRewardData& data) {
        return TryUnlock(std::dynamic_pointer_cast<Def>(data.levelLockedElem));
    }

    // Items whose level was passed without the popup unlocking them.
    void UnlockAllPreviouslyMissed() { UnlockAllPrevious(); }

private:
    bool CanUnlock(const Def& item) { return playerLevelFunc() >= item.GetUnlockLevel(); }

    bool TryUnlock(const DefPtr& def) {
        if (!def || !CanUnlock(*def)) return false;
        Controller& controller = getControllerFunc();
        if (controller.IsUnlocked(*def)) return false;
        controller.SetUnlocked(def);
        return true;
    }

    void UnlockAllPrevious() {
        if (!isFeatureEnabledFunc()) return;
        const std::int64_t a = playerLevelFunc();
        Controller& controller = getControllerFunc();
        for (const DefPtr& item : itemListFunc()) {
            if (!item || item->GetUnlockLevel() >= a) continue;
            if (!controller.GetData(*item).unlocked) controller.SetUnlocked(item);
        }
    }
};

}  // namespace game
