#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/Object.h"
#include "engine/serial/Asset.h"
#include "game/run/ProgressionDef.h"
#include "toolkit/util/SerializableDictionary.h"

namespace engine {
class FieldVisitor;
class SceneObject;
}  // namespace engine

namespace game {

class Player;

// The label of one richness level.
struct TypeRich {
    std::string text;    // level name, e.g. "MILLIONAIRE"; finish zones and shop ask for it
    std::string locKey;  // localization key of the shown label
    glm::vec4 color{1.0f};

    void Visit(engine::FieldVisitor& v);
    friend bool operator==(const TypeRich&, const TypeRich&) = default;
};

// Thief tuning.
struct AI {
    int minRichLevelToPickpocket = 0;  // least richness a pickpocket robs
    int minRichLevelToPhotograph = 0;  // least richness a photographer pays
    int valueToSteal = 0;              // applied as is: negative takes money
    int valueToWin = 0;

    void Visit(engine::FieldVisitor& v);
};

// Coin tuning of the run.
struct CoreCurrenciesDef {
    int currencyMultiplier = 1;

    void Visit(engine::FieldVisitor& v);
};

// Character tuning.
struct PlayerDef {
    engine::Ref<Player> prefab;  // a default character; the skins' templates are used instead
    float timeWaitWhenMakeAction = 0;
    bool gameOverAt0 = false;
    bool ifGameoverWaitOneMoreErrorAt0 = false;
    int maxValueRich = 100;
    int richValueStart = 0;
    int richValueStartABTestStartRich = 0;
    float SpeedRichPoorValue = 1;
    float speedIncValueOnZone = 1;
    float swerveSensitivity = 0;
    float maxSideSpeed = 0;
    bool slowSpeedWhenPoor = false;
    float RunningSpeed = 6;
    float lateralMaxSpeed = 20;
    float lateralSmoothTime = 0.1f;
    float rotSpeed = 10;
    float maxRot = 20;
    float rotateWinSpeed = 360;
    float maxDistRaycast = 8;
    float minDistSnapGround = 0.3f;
    float heightMaxSpeed = 8;
    float heightSmoothTime = 0.3f;

    void Visit(engine::FieldVisitor& v);
};

// The run tuning, shared by every run component through CoreDefProvider.
class CoreDef : public engine::Asset {
public:
    using TextByRich = toolkit::SerializableDictionary<int, TypeRich>;

    PlayerDef player;
    float levelWidth = 6;
    AI ai;
    float maxReviveDuration = 5;
    float reviveProtectionDuration = 2;
    float sectionEndingDuration = 0.5f;
    float sectionTransitionDuration = 1.0f;
    CoreCurrenciesDef currencies;
    engine::Ref<engine::SceneObject> keyPrefab;
    std::shared_ptr<ProgressionDef> progression;
    bool showHumanHand = false;
    // Key: the lowest richness at which the entry applies. In data a list of
    // {"key": 0, "value": {"text": ..., "locKey": ..., "color": ...}} in order.
    TextByRich textByRich;

    void Visit(engine::FieldVisitor& v) override;
    // Refuses the data the run has no answer for: no key 0 or no "MILLIONAIRE"
    // level in textByRich, empty level lists, no progression, ...
    void AfterLoad(engine::AssetProblems& problems) override;

    ProgressionDef* GetProgression() const { return progression.get(); }
    // The level record covering `index` in the list the A/B features choose;
    // null only when that list is empty.
    const LevelDef* GetLevel(std::int64_t index) const;
    // The label of the highest threshold not above `rich` (key 0's below).
    TypeRich GetTextRich(int rich) const;
    // Whether `rich` reaches the level named `level` (exact name); false for
    // an unknown name.
    bool HaveMinLevelRich(const std::string& level, int rich) const;

    // The level name every finish asks for.
    static constexpr const char* kMillionaire = "MILLIONAIRE";

private:
    std::vector<int> duplicateRichKeys;  // seen while reading, refused by AfterLoad
};

}  // namespace game
