#pragma once
// A rectangle on the screen or on a layout canvas: x and y of the top-left corner, then width and
// height, with +y pointing down the screen. The UI widgets and the immediate-mode GUI share it.
// (Input positions are the other way up: see engine/input/input.h.)

#include "engine/math/math.h"
#include "engine/scene/type_info.h"

namespace engine {

struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    float XMax() const { return x + width; }
    float YMax() const { return y + height; }
    Vec2 Min() const { return {x, y}; }
    Vec2 Size() const { return {width, height}; }
    // Edges included on the top-left side, excluded on the bottom-right, so two rectangles that
    // share an edge never both claim a point.
    bool Contains(Vec2 point) const {
        return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height;
    }
    bool operator==(const Rect&) const = default;
};

// As an editor field: [x, y, width, height], or an object of those members.
template <>
struct FieldStruct<Rect> {
    static void Describe(StructBuilder<Rect>& s) {
        s.Member("x", &Rect::x)
            .Member("y", &Rect::y)
            .Member("width", &Rect::width)
            .Member("height", &Rect::height);
    }
};

} // namespace engine
