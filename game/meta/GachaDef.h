/*
 * Holds and serializes the gacha's settings: costs by skin rarity, a step count and two step
 * durations.
 */
#pragma once

#include <vector>

#include "engine/serial/FieldVisitor.h"
#include "game/meta/PlayerSkinDef.h"

namespace game {

struct RarityGachaCost {
    PlayerSkinRarity rarity = PlayerSkinRarity::COMMON;
    int cost = 0;

    void Visit(engine::FieldVisitor& v) {
        engine::Field(v, "rarity", rarity);
        engine::Field(v, "cost", cost);
    }
};

// Gacha tuning, held by MetaDef.
struct GachaDef {
    // A plain list, not a map: nothing here keeps a rarity from being missing or listed twice, so
    // look-ups must allow for both.
    std::vector<RarityGachaCost> gachaCostPerRarity;
    int stepCount = 0;
    float stepStartDuration = 0.0f;
    float stepIncDuration = 0.0f;

    void Visit(engine::FieldVisitor& v) {
        engine::Field(v, "gachaCostPerRarity", gachaCostPerRarity);
        engine::Field(v, "stepCount", stepCount);
        engine::Field(v, "stepStartDuration", stepStartDuration);
        engine::Field(v, "stepIncDuration", stepIncDuration);
    }
};

}  // namespace game
