/*
 * Turns the map's world data into draw items in pixels. ToMap places every road corner, route
 * point and marker, and the items are appended as plate, roads, route dots, then markers, so list
 * order decides what lies over what. Roads are cut to an inner rectangle, route points outside it
 * are dropped, and markers are dropped or pulled in.
 */
#include "engine/ui/mini_map.h"

#include <algorithm>

namespace engine {

// The width sets one scale for both axes, so a taller map shows more ground. With 180 metres
// across 360 pixels, a point 10 m north of the centre lands 20 pixels above the middle. Zero or
// negative metres put every point in the middle.
Vec2 MiniMap::ToMap(const Rect& rect, Vec2 p) const {
    const float perMetre = metres > 0.0f ? rect.width / metres : 0.0f;
    return {rect.x + rect.width * 0.5f + (p.x - centre.x) * perMetre,
            rect.y + rect.height * 0.5f - (p.y - centre.y) * perMetre};
}

void MiniMap::AppendDrawItems(const Rect& rect, float scale, std::vector<UiDrawItem>& out) const {
    UiDrawItem plate;
    plate.kind = UiDrawKind::Fill;
    plate.rect = rect;
    plate.color = backgroundColor;
    plate.radius = std::min(24.0f * scale, std::min(rect.width, rect.height) * 0.5f);
    out.push_back(plate);

    // Roads clipped to the plate, less a margin so that they stay clear of its round corners.
    const float margin = plate.radius * 0.3f;
    const Rect inner{rect.x + margin, rect.y + margin, rect.width - 2.0f * margin,
                     rect.height - 2.0f * margin};
    for (const MapRect& road : roads) {
        const Vec2 a = ToMap(rect, road.centre - road.size * 0.5f);
        const Vec2 b = ToMap(rect, road.centre + road.size * 0.5f);
        // ToMap flips the vertical axis, so corner a is the lower one on screen; min and max sort
        // the corners before the cut.
        const float x0 = std::max(std::min(a.x, b.x), inner.x);
        const float x1 = std::min(std::max(a.x, b.x), inner.XMax());
        const float y0 = std::max(std::min(a.y, b.y), inner.y);
        const float y1 = std::min(std::max(a.y, b.y), inner.YMax());
        // A road wholly outside ends up with no positive width or height and is skipped.
        if (x1 > x0 && y1 > y0) {
            UiDrawItem item;
            item.kind = UiDrawKind::Fill;
            item.rect = {x0, y0, x1 - x0, y1 - y0};
            item.color = roadColor;
            out.push_back(item);
        }
    }

    // The way: a dot at each point inside the plate.
    const float dot = std::max(3.0f, rect.width * 0.035f);
    for (const Vec2& p : route) {
        const Vec2 at = ToMap(rect, p);
        if (!inner.Contains(at)) {
            continue;
        }
        UiDrawItem item;
        item.kind = UiDrawKind::Fill;
        item.rect = {at.x - dot * 0.5f, at.y - dot * 0.5f, dot, dot};
        item.color = routeColor;
        item.radius = dot * 0.5f;
        out.push_back(item);
    }

    const float side = std::max(8.0f, rect.width * 0.14f);
    for (const MapMarker& marker : markers) {
        Vec2 at = ToMap(rect, marker.position);
        const bool inside = inner.Contains(at);
        if (!inside && !marker.keepInside) {
            continue;
        }
        // Holds the centre half a side in from the edge, so that the whole marker fits; this also
        // nudges markers already inside but close to the edge.
        at.x = std::clamp(at.x, inner.x + side * 0.5f, inner.XMax() - side * 0.5f);
        at.y = std::clamp(at.y, inner.y + side * 0.5f, inner.YMax() - side * 0.5f);
        UiDrawItem item;
        item.rect = {at.x - side * 0.5f, at.y - side * 0.5f, side, side};
        item.color = marker.color;
        if (marker.icon == UiIcon::None) {
            item.kind = UiDrawKind::Fill;
            item.radius = side * 0.5f;
        } else {
            item.kind = UiDrawKind::Icon;
            item.icon = marker.icon;
            item.angle = marker.degrees;
        }
        out.push_back(item);
    }
}

} // namespace engine
