#pragma once
// A small map of the ground around a point, north (+z) up: rectangles of road in `roadColor` over a
// rounded plate, a way to drive as a line of dots in `routeColor` (points a few metres apart), and
// markers (the coach as a pointer turned to its heading, the goal as a dot held to the map's edge
// when it lies beyond). It shows `metres` across its width; what falls outside is clipped to the
// plate. Code fills in what it shows each frame (the HUD's RoadMap).

#include "engine/math/math.h"
#include "engine/scene/type_info.h"
#include "engine/ui/icon.h"
#include "engine/ui/widget.h"

#include <vector>

namespace engine {

struct MapRect {
    Vec2 centre{0.0f}; // world x and z, metres
    Vec2 size{0.0f};   // across x and along z
};

struct MapMarker {
    Vec2 position{0.0f}; // world x and z
    Color color = Color::White();
    UiIcon icon{};           // None draws a dot
    float degrees = 0.0f;    // the icon's turn, clockwise from north
    bool keepInside = false; // held to the map's edge when it lies beyond
};

class MiniMap : public Widget {
public:
    static constexpr const char* kTypeName = "MiniMap";
    static void Describe(TypeBuilder<MiniMap>& t) {
        t.Field("metres", &MiniMap::metres);
        t.Field("backgroundColor", &MiniMap::backgroundColor);
        t.Field("roadColor", &MiniMap::roadColor);
        t.Field("routeColor", &MiniMap::routeColor);
        DescribeWidget(t);
    }

    MiniMap() { raycastTarget = false; }

    float metres = 180.0f; // shown across the map's width
    Color backgroundColor = {0.05f, 0.08f, 0.12f, 0.7f};
    Color roadColor = {0.5f, 0.57f, 0.66f, 0.95f};
    Color routeColor = {0.3f, 0.95f, 0.45f, 1.0f};

    Vec2 centre{0.0f}; // the world point in the middle of the map
    std::vector<MapRect> roads;
    std::vector<Vec2> route; // world x and z, in order
    std::vector<MapMarker> markers;

    // Where the world point `p` (x, z) lands in `rect` (pixels), north up.
    Vec2 ToMap(const Rect& rect, Vec2 p) const;

    void AppendDrawItems(const Rect& rect, float scale, std::vector<UiDrawItem>& out) const override;
};

} // namespace engine
