#pragma once
// Worlds built in code for the renderer's smoke run, its tests and its benchmark: a street with a
// yellow coach in the middle of the view, and a town of many shapes.

#include "engine/math/math.h"

namespace engine {
class World;
}

namespace rendertest {

// The coach's colour; the screenshot check looks for it in the middle of the picture.
inline constexpr engine::Color kBusColor = engine::Color::FromBytes(250, 196, 20);
// Markers beside the coach: red on its -X side, magenta on its +X side. Looking along +Z the
// magenta one must show to the right of the red one, or the picture is mirrored.
inline constexpr engine::Color kLeftMarker = engine::Color::FromBytes(220, 30, 30);
inline constexpr engine::Color kRightMarker = engine::Color::FromBytes(210, 40, 200);

struct CameraPose {
    engine::Vec3 position;
    engine::Quat rotation;
    engine::Vec3 focus; // what the camera looks at (the coach)
};

// A ground plane, a road, houses, trees, a see-through bus shelter, a person, the coach and the two
// markers. Returns the chase camera's pose behind the coach, looking along +Z.
CameraPose BuildStreet(engine::World& world);

// About `shapes` shapes in blocks of houses and trees around the origin; returns a view over them.
CameraPose BuildTown(engine::World& world, int shapes);

} // namespace rendertest
