#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
}
namespace toolkit {
class UIIncrementableCounter;
}

namespace game {

class AppController;

// A small button that gives the meta tuning's freeCoinsRv coins for a
// rewarded video. Its click is bound at creation ("FreeCoinsRVButton.OnClick").
// Data: {"type": "FreeCoinsRVButton", "button": "#:Button", "cointsCounter": "#Amount:UIIncrementableCounter"}
class FreeCoinsRVButton : public engine::Component {
public:
    engine::Ref<engine::Button> button;
    engine::Ref<toolkit::UIIncrementableCounter> cointsCounter;
    engine::Ref<AppController> app;

    void Visit(engine::FieldVisitor& v) override;

    void Setup(AppController* application);
    void OnClick();
    // Whether the offer can be made now: set up, and a video is available.
    bool CanShow() const;
    int FreeCoins() const;
    bool Pending() const { return pending_; }

protected:
    void OnCreate() override;

private:
    bool pending_ = false;
};

}  // namespace game
