#pragma once
// What the debug view draws: lines and cubes in the world, made by components (DrawGizmose, MouseMove)
// and collected by the debug view (debug_draw.h).

#include "engine/math/math.h"

struct DebugLine {
    engine::Vec3 from{0.0f};
    engine::Vec3 to{0.0f};
    engine::Color color = engine::Color::Red();
};

struct DebugCube {
    engine::Vec3 center{0.0f};
    float edge = 1.0f; // metres
    engine::Color color{1.0f, 0.0f, 0.0f, 0.5f};
};
