#pragma once

#include "engine/core/Object.h"
#include "engine/serial/FieldVisitor.h"
#include "game/meta/CustomizableDef.h"

namespace game {

class Player;

enum class PlayerSkinRarity : int { COMMON = 0 };

// A player skin: the character template the run creates the player from.
class PlayerSkinDef : public CustomizableDef {
public:
    engine::Ref<Player> prefab;
    PlayerSkinRarity rarity = PlayerSkinRarity::COMMON;

    void Visit(engine::FieldVisitor& v) override;
};

}  // namespace game

template <>
struct engine::EnumNames<game::PlayerSkinRarity> {
    static constexpr const char* names[] = {"COMMON"};
    static constexpr EnumInfo Info() { return {names, 1}; }
};
