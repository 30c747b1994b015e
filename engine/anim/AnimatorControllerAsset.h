#pragma once

#include <memory>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimatorController.h"
#include "engine/serial/Asset.h"

namespace engine {

// A designer's state graph as a data asset: {"type": "AnimatorController",
// "parameters": [...], "states": [...], "transitions": [...]} (the format of
// AnimatorController::FromJson).
class AnimatorControllerAsset : public Asset {
public:
    void Visit(FieldVisitor& v) override;
    void AfterLoad(AssetProblems& problems) override;
    std::shared_ptr<const AnimatorController> Controller() const { return controller_; }
    // Builds from a description in code (tests, generated content).
    bool Build(const nlohmann::json& description, std::string& error);

private:
    nlohmann::json parameters_ = nlohmann::json::array();
    nlohmann::json states_ = nlohmann::json::array();
    nlohmann::json transitions_ = nlohmann::json::array();
    std::string defaultState_;
    std::shared_ptr<const AnimatorController> controller_;
};

}  // namespace engine
