#pragma once

#include <string>

#include "engine/core/Component.h"

namespace toolkit {

// Hides its object at creation unless the named A/B feature is on.
class ABFeatureDisabler : public engine::Component {
public:
    std::string enableWithFeature;

    void Visit(engine::FieldVisitor& v) override;

protected:
    void OnCreate() override;
};

}  // namespace toolkit
