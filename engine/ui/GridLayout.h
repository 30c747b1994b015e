#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

struct GridPadding {
    float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;
    void Visit(FieldVisitor& v) {
        Field(v, "left", left);
        Field(v, "right", right);
        Field(v, "top", top);
        Field(v, "bottom", bottom);
    }
};

// Places the active children's rectangles in rows of equal cells, left to
// right then top to bottom, in child order. Each child is anchored to the
// grid's top-left corner and sized to the cell; the block of cells sits in
// the padded area as childAlignment says.
class GridLayout : public Component {
public:
    glm::vec2 cellSize{100.0f};
    glm::vec2 spacing{0.0f};
    int constraintCount = 0;  // columns; 0: as many as fit the width
    GridPadding padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    void Visit(FieldVisitor& v) override;

    // Runs with every canvas layout; call it to see new children placed at once.
    void ApplyLayout();
    int ColumnCount() const;
    // Sets the cells' placement in an area of `size` (this grid's rectangle),
    // placing them now or leaving that to the layout walk under way.
    void ArrangeCells(const glm::vec2& size, bool placeNow);

protected:
    void OnEnable() override;

private:
    int ColumnsFor(float innerWidth) const;
};

}  // namespace engine
