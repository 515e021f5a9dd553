#pragma once
// A coach's footprint on the ground: the rectangle its solid box colliders cover, in its own frame
// (x across, z along, metres; its origin where the object stands). What the guidance draws in the
// bay and what the parking sensors measure from.

#include "engine/math/math.h"

namespace engine {
class SceneObject;
} // namespace engine

struct CoachFootprint {
    engine::Vec2 centre{0.0f};
    engine::Vec2 size{2.5f, 12.0f}; // a city coach's, when it has no colliders to go by

    // From the box colliders on `coach` and below it (triggers left out).
    static CoachFootprint Of(const engine::SceneObject& coach);
    // Metres from the footprint's edge to `local` (a point in the coach's frame, x and z); 0 inside.
    float DistanceTo(engine::Vec2 local) const;
};
