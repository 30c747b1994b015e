#pragma once

#include <string>

#include "engine/serial/Asset.h"

namespace game {

// Coins a reward pays (a chest of the chest room), with the picture shown
// for it.
class CurrencyReward : public engine::Asset {
public:
    int currencies = 0;     // coins won
    std::string thumbnail;  // sprite path; empty: the chest's default picture

    void Visit(engine::FieldVisitor& v) override;
    void AfterLoad(engine::AssetProblems& problems) override;
};

}  // namespace game
