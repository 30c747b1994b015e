#include "engine/ui/GridLayout.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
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
    if (constraintCount > 0) return constraintCount;
    const UiRect* rect = Owner().GetComponent<UiRect>();
    const float width = rect ? rect->Size().x - padding.left - padding.right : 0.0f;
    const float step = cellSize.x + spacing.x;
    if (step <= 0.0f) return 1;
    return std::max(1, static_cast<int>(std::floor((width + spacing.x) / step + 1e-4f)));
}

void GridLayout::ApplyLayout() {
    UiRect* rect = Owner().GetComponent<UiRect>();
    if (!rect) return;
    std::vector<UiRect*> cells;
    for (Transform* child : GetTransform().Children())
        if (child->Owner().ActiveSelf())
            if (UiRect* r = child->Owner().GetComponent<UiRect>()) cells.push_back(r);
    if (cells.empty()) return;

    const int count = static_cast<int>(cells.size());
    const int columns = std::min(ColumnCount(), count);
    const int rows = (count + columns - 1) / columns;
    const glm::vec2 block(columns * cellSize.x + (columns - 1) * spacing.x, rows * cellSize.y + (rows - 1) * spacing.y);
    const glm::vec2 inner =
        rect->Size() - glm::vec2(padding.left + padding.right, padding.top + padding.bottom);
    // Offsets from the top-left corner, x to the right and y down.
    const float startX = padding.left + (inner.x - block.x) * AnchorAcross(childAlignment);
    const float startY = padding.top + (inner.y - block.y) * AnchorDown(childAlignment);
    for (int i = 0; i < count; ++i) {
        UiRect& cell = *cells[i];
        const float x = startX + static_cast<float>(i % columns) * (cellSize.x + spacing.x);
        const float y = startY + static_cast<float>(i / columns) * (cellSize.y + spacing.y);
        cell.sizeDelta = cellSize;
        cell.SetAnchors(glm::vec2(0.0f, 1.0f), glm::vec2(0.0f, 1.0f));
        cell.SetAnchoredPosition({x + cell.pivot.x * cellSize.x, -(y + (1.0f - cell.pivot.y) * cellSize.y)});
    }
}

}  // namespace engine
