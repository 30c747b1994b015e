/*
 * Computes a grid from the active children that have a UiRect and writes each one's placement.
 * ApplyLayout places the cells at once from the current rectangle, while a layout walk can call
 * ArrangeCells with a size and leave the placing to itself.
 */
#include "engine/ui/GridLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"

namespace engine {

void GridLayout::Visit(FieldVisitor& v) {
    Field(v, "cellSize", cellSize);
    Field(v, "spacing", spacing);
    Field(v, "constraintCount", constraintCount);
    Field(v, "padding", padding);
    Field(v, "childAlignment", childAlignment);
}

void GridLayout::OnEnable() { ApplyLayout(); }

int GridLayout::ColumnCount() const {
    const UiRect* rect = Owner().GetComponent<UiRect>();
    return ColumnsFor(rect ? rect->Size().x - padding.left - padding.right : 0.0f);
}

int GridLayout::ColumnsFor(float innerWidth) const {
    if (constraintCount > 0) return constraintCount;
    const float step = cellSize.x + spacing.x;
    if (step <= 0.0f) return 1;
    // N cells have N - 1 gaps, so one spacing is added to the width: 320 wide with cells of 100
    // and spacing 10 gives 330 / 110 = 3. The small term keeps a rounding error from turning 3
    // into 2.
    return std::max(1, static_cast<int>(std::floor((innerWidth + spacing.x) / step + 1e-4f)));
}

void GridLayout::ApplyLayout() {
    if (const UiRect* rect = Owner().GetComponent<UiRect>()) ArrangeCells(rect->Size(), true);
}

void GridLayout::ArrangeCells(const glm::vec2& size, bool placeNow) {
    const Transform& t = GetTransform();
    int count = 0;
    for (Transform* child : t.Children())
        if (child->Owner().ActiveSelf() && child->Owner().GetComponent<UiRect>()) ++count;
    if (count == 0) return;

    // Capped at the child count so that a short single row is aligned by the cells it has. The
    // early return above keeps the divisor at least 1.
    const int columns = std::min(ColumnsFor(size.x - padding.left - padding.right), count);
    // Rounds up: 7 children in 3 columns take 3 rows.
    const int rows = (count + columns - 1) / columns;
    const glm::vec2 block(columns * cellSize.x + (columns - 1) * spacing.x, rows * cellSize.y + (rows - 1) * spacing.y);
    const glm::vec2 inner = size - glm::vec2(padding.left + padding.right, padding.top + padding.bottom);
    // Offsets from the top-left corner, x to the right and y down.
    const float startX = padding.left + (inner.x - block.x) * AnchorAcross(childAlignment);
    const float startY = padding.top + (inner.y - block.y) * AnchorDown(childAlignment);
    int i = 0;
    for (Transform* child : t.Children()) {
        if (!child->Owner().ActiveSelf()) continue;
        UiRect* cell = child->Owner().GetComponent<UiRect>();
        if (!cell) continue;
        const float x = startX + static_cast<float>(i % columns) * (cellSize.x + spacing.x);
        const float y = startY + static_cast<float>(i / columns) * (cellSize.y + spacing.y);
        // A cell under a switched-off canvas is not reached by the walk.
        const Canvas* own = child->Owner().GetComponent<Canvas>();
        const bool reached = !own || own->Enabled();
        // The position is that of the pivot, with y up from the top-left anchor, hence the minus.
        // A 100 x 100 cell at the corner with a centred pivot lands at (50, -50).
        cell->SetPlacement(glm::vec2(0.0f, 1.0f), glm::vec2(0.0f, 1.0f), cellSize,
                           {x + cell->pivot.x * cellSize.x, -(y + (1.0f - cell->pivot.y) * cellSize.y)},
                           placeNow || !reached);
        ++i;
    }
}

}  // namespace engine
