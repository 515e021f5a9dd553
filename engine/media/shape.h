#pragma once
// Gives its object a visible primitive with a colour. Content is built from these; the window
// draws them (headless runs keep them as data). The primitive is a unit shape (edge, diameter or
// height 1, centred on the object) scaled by the object's world scale.

#include "engine/math/math.h"
#include "engine/scene/component.h"
#include "engine/scene/type_info.h"

namespace engine {

enum class ShapeKind { Box, Cylinder, Sphere, Capsule, Plane };

class Shape : public Component {
public:
    static constexpr const char* kTypeName = "Shape";
    static void Describe(TypeBuilder<Shape>& t) {
        t.Field("kind", &Shape::kind,
                {{"Box", 0}, {"Cylinder", 1}, {"Sphere", 2}, {"Capsule", 3}, {"Plane", 4}});
        t.Field("color", &Shape::color);
        t.Field("size", &Shape::size);
        t.Field("offset", &Shape::offset);
    }

    ShapeKind kind = ShapeKind::Box; // which primitive
    Color color = Color::White();    // its colour, alpha below 1 draws it see-through
    Vec3 size{1.0f};                 // extra scale on top of the object's own (metres)
    Vec3 offset{0.0f};               // local offset of the primitive's centre
};

} // namespace engine
