#pragma once

#include <string>
#include <vector>

#include "IconCanvas.h"

namespace app::icons {

// One icon of the interface: its file name under assets/ui/icons/ (without
// ".png") and how it is drawn. White icons are tinted by the Image's colour;
// the others (coin, key, star, crown) carry their own colours.
struct Icon {
    const char* name;
    bool white;
    void (*draw)(IconCanvas& canvas);
};

const std::vector<Icon>& AllIcons();
// The chest room's coin rewards (assets/rewards/): piles that grow with the reward.
const std::vector<Icon>& RewardIcons();

// The bold font the coin's symbol is cut from; empty when it cannot be read.
void SetSymbolFont(const std::string& path);
const std::string& SymbolFontError();

}  // namespace app::icons
