#pragma once
// Lays its object's active children out in a grid that reflows with the space it has: as many
// columns of `cellSize` as fit across its rectangle (at most `maxColumns`, 0 for no limit), filled
// row by row in child order, the block centred across and starting at the top. When the rows would
// run past the bottom, every cell shrinks alike until they fit, so nothing leaves the rectangle.
// The children's own UiRects are not used for their place (their children lay out inside the cell
// as usual): a row of four level buttons on a wide screen becomes two columns on a phone held
// upright.

#include "engine/math/math.h"
#include "engine/scene/component.h"
#include "engine/scene/type_info.h"
#include "engine/ui/rect.h"

namespace engine {

class UiGrid final : public Component {
public:
    static constexpr const char* kTypeName = "UiGrid";
    static void Describe(TypeBuilder<UiGrid>& t) {
        t.Field("cellSize", &UiGrid::cellSize);
        t.Field("spacing", &UiGrid::spacing);
        t.Field("maxColumns", &UiGrid::maxColumns);
    }

    Vec2 cellSize{200.0f, 100.0f}; // reference canvas units
    Vec2 spacing{20.0f, 20.0f};    // between cells
    int maxColumns = 0;

    // The columns the grid uses for `count` cells in `area` (pixels) at canvas scale `scale`.
    int Columns(const Rect& area, float scale, int count) const;
    // The rectangle of cell `index` of `count`.
    Rect CellRect(const Rect& area, float scale, int index, int count) const;
};

} // namespace engine
