#pragma once

#include <string>

#include "engine/core/Component.h"

namespace toolkit {

// Puts the renderer on its object into a sorting layer and order chosen by
// the designer, for renderers whose data cannot say it themselves.
class SortingLayer : public engine::Component {
public:
    std::string SortingLayerName = "Default";
    int SortingOrder = 0;

    void Visit(engine::FieldVisitor& v) override;

    // Writes the fields to the renderer. Runs at creation; call it again after
    // changing the fields at run time.
    void Apply();

protected:
    void OnCreate() override;
};

}  // namespace toolkit
