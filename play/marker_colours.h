#pragma once
// The colour-safe look of a level's markers, for players who tell colours apart poorly: the
// passenger stop, the parking bay and the guide arrow take colours of the Okabe-Ito palette that
// differ in lightness as well as hue, so no two of them can be mistaken for one another whatever
// the colour vision (the design's green arrow and yellow bay read alike to many).

#include "engine/math/math.h"

namespace engine {
class SceneObject;
}

namespace marker_colours {

inline constexpr engine::Color kStop = engine::Color::FromBytes(0, 114, 178); // blue
inline constexpr engine::Color kBay = engine::Color::FromBytes(240, 228, 66); // yellow
inline constexpr engine::Color kArrow = engine::Color::FromBytes(213, 94, 0); // vermillion

// Recolours the shapes and the models' marking paints of the stop (the object whose child is the
// trigger on layer 11) and of the bay (an object with a Parking) below `level`, and those of the
// guide arrow (its object has an ArrowLookAt) below `bus`; see-through shapes keep their alpha, and
// the cones on a marker (bodies, and the boxes that watch them) keep theirs.
// Returns how many shapes and models it recoloured.
int Apply(engine::SceneObject& level, engine::SceneObject* bus);

} // namespace marker_colours
