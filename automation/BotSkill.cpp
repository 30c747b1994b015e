#include "automation/BotSkill.h"

#include <algorithm>
#include <cmath>

namespace automation {

namespace {
float Lerp(float atZero, float atOne, float t) { return atZero + (atOne - atZero) * t; }

// A choice seen this many seconds ahead is judged at the base chance.
constexpr float kCalmSeconds = 1.6f;
}  // namespace

BotSkill BotSkill::At(float skill) {
    BotSkill s;
    s.level = std::clamp(skill, 0.0f, 1.0f);
    if (s.level >= 1.0f) return s;
    const float t = s.level;
    s.exact = false;
    s.reactionSeconds = Lerp(0.6f, 0.15f, t);
    s.lookAhead = Lerp(8.0f, 14.0f, t);
    s.aimError = Lerp(0.55f, 0.08f, t);
    s.fingerFrequency = Lerp(5.0f, 12.0f, t);
    s.fingerDamping = Lerp(0.45f, 0.85f, t);
    s.fingerMaxSpeed = Lerp(0.8f, 2.5f, t);
    // A beginner guesses; from a quarter of the way up a person knows a bill
    // from a banknote and only the choices still fool it now and then.
    s.misjudgeChance = t < 0.25f ? Lerp(1.0f, 0.25f, t / 0.25f) : 0.25f * std::pow((1.0f - t) / 0.75f, 1.5f);
    s.confuseChance = std::max(0.0f, 1.0f - 4.0f * t);
    s.reviveWillingness = Lerp(0.5f, 1.0f, t);
    s.gaugeChance = Lerp(0.2f, 0.45f, t);
    return s;
}

float BotSkill::MisjudgeChance(float secondsToDecide) const {
    if (exact) return 0.0f;
    const float hurry = std::clamp(kCalmSeconds / std::max(secondsToDecide, 0.05f), 0.6f, 2.5f);
    // Scaled as odds of getting it right, so that a sure mistake stays sure.
    return 1.0f - std::pow(1.0f - std::clamp(misjudgeChance, 0.0f, 1.0f), hurry);
}

float BotSkill::ReviveChance(float progress, float peakShare) const {
    if (exact) return 1.0f;
    // Late in a level the video saves the run; early on a retry costs little.
    // Having been rich makes the loss hurt more.
    float chance = 0.15f + 0.7f * std::clamp(progress, 0.0f, 1.0f) + (peakShare >= 0.6f ? 0.2f : 0.0f);
    return std::clamp(chance * reviveWillingness, 0.0f, 1.0f);
}

}  // namespace automation
