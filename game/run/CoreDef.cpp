/*
 * Loads the run tuning from data, checks it and answers lookups on it: which level record covers
 * an index, which label fits a richness, and whether a richness reaches a named level. The Visit
 * methods tie data field names to members, and the one of CoreDef also rebuilds the textByRich
 * dictionary from a list. Keys that occur twice in that list are set aside there, because the
 * finished dictionary can no longer show them, and AfterLoad reports them, so it has to run after
 * Visit. The lookups change nothing.
 */
#include "game/run/CoreDef.h"

#include <algorithm>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/serial/FieldVisitor.h"
#include "game/run/RunFeatures.h"
#include "game/player/Player.h"
#include "toolkit/ab/ABFeatures.h"

namespace game {

namespace {

// How designers write one richness threshold: the dictionary travels as an
// ordered list of these, which reads better by hand than two parallel lists
// and lets a refusal point at the entry.
struct TextByRichEntry {
    // Key first, value second: CoreDef::Visit fills entries by position with {key, value}.
    int key = 0;
    TypeRich value;
    void Visit(engine::FieldVisitor& v) {
        engine::Field(v, "key", key);
        engine::Field(v, "value", value);
    }
};

}  // namespace

void TypeRich::Visit(engine::FieldVisitor& v) {
    engine::Field(v, "text", text);
    engine::Field(v, "locKey", locKey);
    engine::Field(v, "color", color);
}

void AI::Visit(engine::FieldVisitor& v) {
    engine::Field(v, "minRichLevelToPickpocket", minRichLevelToPickpocket);
    engine::Field(v, "minRichLevelToPhotograph", minRichLevelToPhotograph);
    engine::Field(v, "valueToSteal", valueToSteal);
    engine::Field(v, "valueToWin", valueToWin);
}

void CoreCurrenciesDef::Visit(engine::FieldVisitor& v) { engine::Field(v, "currencyMultiplier", currencyMultiplier); }

void PlayerDef::Visit(engine::FieldVisitor& v) {
    engine::Field(v, "prefab", prefab);
    engine::Field(v, "timeWaitWhenMakeAction", timeWaitWhenMakeAction);
    engine::Field(v, "gameOverAt0", gameOverAt0);
    engine::Field(v, "ifGameoverWaitOneMoreErrorAt0", ifGameoverWaitOneMoreErrorAt0);
    engine::Field(v, "maxValueRich", maxValueRich);
    engine::Field(v, "richValueStart", richValueStart);
    engine::Field(v, "richValueStartABTestStartRich", richValueStartABTestStartRich);
    engine::Field(v, "SpeedRichPoorValue", SpeedRichPoorValue);
    engine::Field(v, "speedIncValueOnZone", speedIncValueOnZone);
    engine::Field(v, "swerveSensitivity", swerveSensitivity);
    engine::Field(v, "maxSideSpeed", maxSideSpeed);
    engine::Field(v, "slowSpeedWhenPoor", slowSpeedWhenPoor);
    engine::Field(v, "RunningSpeed", RunningSpeed);
    engine::Field(v, "lateralMaxSpeed", lateralMaxSpeed);
    engine::Field(v, "lateralSmoothTime", lateralSmoothTime);
    engine::Field(v, "rotSpeed", rotSpeed);
    engine::Field(v, "maxRot", maxRot);
    engine::Field(v, "rotateWinSpeed", rotateWinSpeed);
    engine::Field(v, "maxDistRaycast", maxDistRaycast);
    engine::Field(v, "minDistSnapGround", minDistSnapGround);
    engine::Field(v, "heightMaxSpeed", heightMaxSpeed);
    engine::Field(v, "heightSmoothTime", heightSmoothTime);
}

void CoreDef::Visit(engine::FieldVisitor& v) {
    engine::Field(v, "player", player);
    engine::Field(v, "levelWidth", levelWidth);
    engine::Field(v, "ai", ai);
    engine::Field(v, "maxReviveDuration", maxReviveDuration);
    engine::Field(v, "reviveProtectionDuration", reviveProtectionDuration);
    engine::Field(v, "sectionEndingDuration", sectionEndingDuration);
    engine::Field(v, "sectionTransitionDuration", sectionTransitionDuration);
    engine::Field(v, "currencies", currencies);
    engine::Field(v, "keyPrefab", keyPrefab);
    engine::Field(v, "progression", progression);
    engine::Field(v, "showHumanHand", showHumanHand);

    // The list starts out with the current entries, so a visitor that leaves the field alone gets
    // the same dictionary back from the rebuild below.
    std::vector<TextByRichEntry> entries;
    entries.reserve(textByRich.Count());
    for (const auto& [key, value] : textByRich) entries.push_back({key, value});
    engine::Field(v, "textByRich", entries);
    textByRich.Clear();
    // Emptied on each visit, or a second one would still report the repeated keys of the first.
    duplicateRichKeys.clear();
    for (const TextByRichEntry& e : entries) {
        // The test must come before Set, after which the key is present in any case. Keys 0, 50,
        // 50 record 50 once; a third 50 would record it again and add a second problem.
        if (textByRich.ContainsKey(e.key)) duplicateRichKeys.push_back(e.key);
        textByRich.Set(e.key, e.value);
    }
}

void CoreDef::AfterLoad(engine::AssetProblems& problems) {
    // GetTextRich falls back on key 0; without it a low richness would get a default label with
    // empty text.
    if (!textByRich.ContainsKey(0))
        problems.Fail("textByRich", "expected an entry with key 0 (the label below every threshold)");
    // The text must match exactly, as in HaveMinLevelRich, which answers false at any richness for
    // a name it can't find.
    const bool hasMillionaire =
        std::any_of(textByRich.begin(), textByRich.end(), [](const auto& e) { return e.second.text == kMillionaire; });
    if (!hasMillionaire)
        problems.Fail("textByRich", std::string("expected a level whose text is \"") + kMillionaire +
                                        "\" (the finish asks for it)");
    for (int key : duplicateRichKeys)
        problems.Fail("textByRich", "key " + std::to_string(key) + " is listed more than once");
    if (player.maxValueRich < 1)
        problems.Fail("player.maxValueRich", "expected at least 1, got " + std::to_string(player.maxValueRich));
    if (!progression) problems.Fail("progression", "expected a ProgressionDef, got nothing");
}

const LevelDef* CoreDef::GetLevel(std::int64_t index) const {
    if (!progression) return nullptr;
    // When both features are active, the different-path list wins over the shorter one.
    const bool diffPath = IsRunFeatureActive(toolkit::ABFeatures::Different_Path);
    const bool shorter = IsRunFeatureActive(toolkit::ABFeatures::Shorter_Levels);
    const std::vector<LevelDef>& list = diffPath  ? progression->levelsDiffPath
                                        : shorter ? progression->levelsShorter
                                                  : progression->levels;
    if (list.empty()) return nullptr;
    const LevelDef* taken = nullptr;
    std::int64_t start = 0;
    // Adds up levelCount to find where each record starts. With counts 10 and 5, index 9 stops at
    // the second record and keeps the first, while 10 to 14 take the second. An index past the
    // end, such as 40, stays on the last record. A record with count 0 is passed over unless it is
    // the last.
    for (const LevelDef& level : list) {
        if (index < start) break;
        taken = &level;
        start += level.levelCount;
    }
    // Nothing is taken only for a negative index, which gets the first record.
    return taken ? taken : &list.front();
}

TypeRich CoreDef::GetTextRich(int rich) const {
    TypeRich best;
    textByRich.TryGetValue(0, best);
    int bestKey = 0;
    // Keeps the highest key not above rich, so the order of the entries doesn't matter. With keys
    // 0, 40 and 80, a richness of 65 gets the label of 40, and -5 keeps the one of key 0. Negative
    // keys can't win, since bestKey starts at 0.
    for (const auto& [key, value] : textByRich) {
        if (key <= rich && key >= bestKey) {
            best = value;
            bestKey = key;
        }
    }
    return best;
}

bool CoreDef::HaveMinLevelRich(const std::string& level, int rich) const {
    // The first entry with this name decides, even if a later one shares it. The threshold itself
    // counts: for a level at 80, 80 is enough and 79 is not.
    for (const auto& [key, value] : textByRich)
        if (value.text == level) return rich >= key;
    return false;
}

}  // namespace game
