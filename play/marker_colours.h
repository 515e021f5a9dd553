#pragma once
// The colour-safe look of a level's markers, for players who tell colours apart poorly: the
// passenger stop, the parking bay and the guide arrow take colours of the Okabe-Ito palette that
// differ in lightness as well as hue, so no two of them can be mistaken for one another whatever
// the colour vision (the design's green arrow and yellow bay read alike to many). Each marker takes
// its colour as it is shown: the level its stops, the bay itself, the arrow itself.

#include "engine/math/math.h"

namespace engine {
class SceneObject;
class World;
} // namespace engine

namespace marker_colours {

inline constexpr engine::Color kStop = engine::Color::FromBytes(0, 114, 178); // blue
inline constexpr engine::Color kBay = engine::Color::FromBytes(240, 228, 66); // yellow
inline constexpr engine::Color kArrow = engine::Color::FromBytes(213, 94, 0); // vermillion

// Whether the player chose colour-safe markers (read from the progress store).
bool Chosen(engine::World& world);
// Recolours the shapes and the models' marking paints of `root` and below in `colour`; see-through
// shapes keep their alpha, and the cones on a marker (bodies, and the boxes that watch them) keep
// theirs. Returns how many shapes and models it recoloured.
int Recolour(engine::SceneObject& root, engine::Color colour);
// Recolours the stops below `level` (each the object whose child is the trigger on the stop layer)
// in kStop.
int ApplyToStops(engine::SceneObject& level);

} // namespace marker_colours
