#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "toolkit/audio/SFX.h"

namespace engine {
class UiText;
}

namespace game {

class SlotMachine;

// The reels of a slot machine as a line of symbols: they spin while the
// machine draws and settle on a winning or a losing line when it shows its
// result (its win or lose visual). Purely for show.
class SlotReels : public engine::Component {
public:
    engine::Ref<SlotMachine> machine;  // the nearest one above when unset
    engine::Ref<engine::UiText> text;  // the symbols; on this object when unset
    float spinSeconds = 1.2f;          // how long the reels turn once the machine is used
    float symbolSeconds = 0.07f;       // time between two symbols while turning
    std::string idle = "7  $  7";
    std::string win = "7  7  7";
    std::string lose = "7  $  X";
    toolkit::SFX spinSound;            // played as the reels start turning

    void Visit(engine::FieldVisitor& v) override;

    bool Spinning() const { return spinning_; }

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    bool wasUsed_ = false;
    bool spinning_ = false;
    float spinTime_ = 0.0f;
    float nextSymbol_ = 0.0f;
    int frame_ = 0;
};

}  // namespace game
