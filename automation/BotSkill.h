#pragma once

namespace automation {

// How well the bot plays, drawn from one number. 1 is the tireless player the
// bot always was: it reads 16 m of track at once, its finger lands exactly
// where it wants, it never misjudges. Anything below 1 plays like a person:
// it reacts late, reads less far, its finger has a speed, a spring and a
// wobble, it misjudges some choices (more when they come fast), weighs the
// revive video and sometimes gambles on the victory gauge. At 0 it cannot
// tell good from bad at all and loses (the pictures of a lost run need one).
struct BotSkill {
    float level = 1.0f;
    bool exact = true;            // the tireless player: none of what follows applies

    float reactionSeconds = 0.0f; // what it acts on is this old
    float lookAhead = 16.0f;      // metres of track it reads
    float aimError = 0.0f;        // spread (one sigma, metres) of where it aims in a lane
    float fingerFrequency = 0.0f; // the finger's spring, radians per second
    float fingerDamping = 1.0f;   // below 1 the finger overshoots
    float fingerMaxSpeed = 0.0f;  // screen heights per second
    float misjudgeChance = 0.0f;  // a choice seen with time to spare is taken the wrong way
    float confuseChance = 0.0f;   // even a plain pickup is taken for its opposite
    float reviveWillingness = 1.0f;  // scales how often it watches the revive video
    float gaugeChance = 0.0f;     // a win where it stops the multiplier gauge

    static BotSkill At(float skill);

    // The chance of misjudging a choice that leaves `secondsToDecide` between
    // seeing it and reaching it: a choice that comes fast is misjudged more.
    float MisjudgeChance(float secondsToDecide) const;
    // The chance of watching the revive video after a loss `progress` (0..1)
    // of the way through the level, having been as rich as `peakShare` (0..1
    // of the top richness) in the run.
    float ReviveChance(float progress, float peakShare) const;
};

}  // namespace automation
