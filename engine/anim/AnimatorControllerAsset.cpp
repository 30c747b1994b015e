/*
 * Turns the JSON arrays and the default state's name of an asset into one shared controller. Visit
 * handles the separate fields, AfterLoad joins them into a single description and Build parses it;
 * a parse fault becomes a problem filed under its own field path.
 */
#include "engine/anim/AnimatorControllerAsset.h"

#include "engine/serial/FieldVisitor.h"

namespace engine {

void AnimatorControllerAsset::Visit(FieldVisitor& v) {
    Field(v, "parameters", parameters_);
    Field(v, "states", states_);
    Field(v, "transitions", transitions_);
    Field(v, "defaultState", defaultState_);
}

bool AnimatorControllerAsset::Build(const nlohmann::json& description, std::string& error) {
    auto controller = std::make_shared<AnimatorController>();
    if (!AnimatorController::FromJson(description, *controller, error)) return false;
    // Swapped in only after the whole description has parsed, so a failed Build leaves the earlier
    // controller in place.
    controller_ = std::move(controller);
    return true;
}

void AnimatorControllerAsset::AfterLoad(AssetProblems& problems) {
    nlohmann::json description = {{"parameters", parameters_}, {"states", states_}, {"transitions", transitions_}};
    if (!defaultState_.empty()) description["defaultState"] = defaultState_;
    std::string error;
    if (!Build(description, error)) {
        // The controller's own message starts with the field path.
        size_t colon = error.find(": ");
        if (colon == std::string::npos)
            problems.Fail("", error);
        else
            problems.Fail(error.substr(0, colon), error.substr(colon + 2));
    }
}

}  // namespace engine
