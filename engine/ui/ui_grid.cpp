/*
 * Works out grid geometry purely from the area, the scale and the number of cells. CellRect takes
 * the column count from Columns at the unshrunk scale and then shrinks the block to fit, so
 * shrinking never brings in more columns.
 */
#include "engine/ui/ui_grid.h"

#include <algorithm>
#include <cmath>

namespace engine {

int UiGrid::Columns(const Rect& area, float scale, int count) const {
    const float cell = (cellSize.x + spacing.x) * scale;
    // The last column needs no gap after it, so one gap is added to the width: at scale 1, 640
    // wide with cells of 200 and gaps of 20 gives 660 / 220 = 3 columns, where 640 / 220 would
    // give only 2.
    int columns = cell > 0.0f ? static_cast<int>(std::floor((area.width + spacing.x * scale) / cell)) : 1;
    if (maxColumns > 0) {
        columns = std::min(columns, maxColumns);
    }
    // At least 1 even for no cells, since CellRect divides by the result.
    return std::clamp(columns, 1, std::max(count, 1));
}

Rect UiGrid::CellRect(const Rect& area, float scale, int index, int count) const {
    const int columns = Columns(area, scale, count);
    // Rounds up: 5 cells in 3 columns take (5 + 2) / 3 = 2 rows.
    const int rows = (count + columns - 1) / columns;
    float s = scale;
    const float blockWidth = (static_cast<float>(columns) * (cellSize.x + spacing.x) - spacing.x) * s;
    const float blockHeight = (static_cast<float>(rows) * (cellSize.y + spacing.y) - spacing.y) * s;
    // One shrink for both ways keeps the cells' shape.
    if (blockHeight > area.height && blockHeight > 0.0f) {
        s *= area.height / blockHeight;
    }
    // Matters when even a single column is wider than the area. `s / scale` carries over the
    // shrink already made for the height.
    if (blockWidth * (s / scale) > area.width && blockWidth > 0.0f) {
        s *= area.width / (blockWidth * (s / scale));
    }
    const float width = (static_cast<float>(columns) * (cellSize.x + spacing.x) - spacing.x) * s;
    const int row = index / columns;
    const int column = index % columns;
    return {area.x + (area.width - width) * 0.5f + static_cast<float>(column) * (cellSize.x + spacing.x) * s,
            area.y + static_cast<float>(row) * (cellSize.y + spacing.y) * s, cellSize.x * s, cellSize.y * s};
}

} // namespace engine
