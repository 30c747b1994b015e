#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace game {

class AppController;
class CoreController;

// Reports each run's start, win and loss to the publisher's services and to
// the analytics SDK, under the level's name ("level_" + the level number).
class AnalyticsController : public engine::Component {
public:
    engine::Ref<AppController> app;

    void Visit(engine::FieldVisitor& v) override;

    // "level_" followed by the level number (index + 1).
    static std::string LevelName(std::int64_t levelIdx);

    void OnGameStarted();
    void OnGameWon();
    void OnGameOver();

protected:
    void OnStart() override;

private:
    CoreController* Core() const;
    std::string CurrentLevelName() const;
    int CurrentScore() const;
};

}  // namespace game
