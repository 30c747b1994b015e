/*
 * Watches the slot machine's IsUse flag frame by frame and turns its change from false to true
 * into a timed spin of symbols on a text label. When the spin time is up, the label settles on the
 * win or lose line, chosen from the machine's win visual. The machine is read and never changed
 * here.
 */
#include "game/track/SlotReels.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/UiText.h"
#include "game/track/SlotMachine.h"

namespace game {

namespace {
const char* const kSymbols[] = {"7", "$", "X", "*", "@"};
// Must match the number of entries in kSymbols, since it bounds the index below.
constexpr int kSymbolCount = 5;
}  // namespace

void SlotReels::Visit(engine::FieldVisitor& v) {
    engine::Field(v, "machine", machine);
    engine::Field(v, "text", text);
    engine::Field(v, "spinSeconds", spinSeconds);
    engine::Field(v, "symbolSeconds", symbolSeconds);
    engine::Field(v, "idle", idle);
    engine::Field(v, "win", win);
    engine::Field(v, "lose", lose);
    engine::Field(v, "spinSound", spinSound);
}

void SlotReels::OnStart() {
    if (!machine) machine = Owner().GetComponentInParent<SlotMachine>(engine::Search{true, true});
    if (!text) text = Owner().GetComponentInChildren<engine::UiText>(engine::Search{true, true});
}

void SlotReels::OnUpdate() {
    SlotMachine* m = machine.Get();
    engine::UiText* label = text.Get();
    if (!m || !label) return;
    const bool used = m->IsUse();
    if (used && !wasUsed_) {  // the machine was just used: spin
        spinning_ = true;
        spinTime_ = 0.0f;
        // Zero makes the first symbols due in the frame the spin starts.
        nextSymbol_ = 0.0f;
        spinSound.Play(&GetTransform());
    }
    if (!used && wasUsed_) label->SetText(idle);  // reset for a revive
    wasUsed_ = used;
    if (!spinning_) return;
    spinTime_ += engine::Time::DeltaTime();
    if (spinTime_ >= spinSeconds) {
        spinning_ = false;
        // Read when the spin ends, so the machine must have its visual up by then; an unset or
        // inactive win visual counts as a loss.
        const bool won = m->visualWin && m->visualWin->ActiveSelf();
        label->SetText(won ? win : lose);
        return;
    }
    if (spinTime_ >= nextSymbol_) {
        // Steps from the previous due time, so a late frame does not shift the rhythm.
        nextSymbol_ += symbolSeconds;
        ++frame_;
        std::string line;
        for (int reel = 0; reel < 3; ++reel) {
            if (reel) line += "  ";
            // With frame_ 1 the indices are 1, 3 and 5 % 5 = 0, giving "$  *  7"; the offset of 2
            // keeps the three symbols different.
            line += kSymbols[(frame_ + reel * 2) % kSymbolCount];
        }
        label->SetText(line);
    }
}

}  // namespace game
