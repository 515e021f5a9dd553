#pragma once
// The numbers that decide how a level plays, named once. The layers are the scenes' and templates'
// (tools/content writes the same numbers); the halt values are what the stop and the bay write on
// the bus's car controller, which counts any brake or handbrake input above 1 as a full one, so
// they hold the coach at a full brake wherever it stops.

namespace play {

// Layers of the scene objects the level's triggers tell apart.
namespace layers {
inline constexpr int kWater = 4;   // water: the bus in it fails the level
inline constexpr int kWatched = 8; // cones and barriers: one leaving its box fails the level
inline constexpr int kStop = 11;   // the passenger stop's trigger
} // namespace layers

// The tag of the bus, which the bay accepts.
inline constexpr const char* kPlayerTag = "Player";

// The handbrake input at the stop while the bus brakes for its passengers (a full handbrake).
inline constexpr float kStopHandbrakeInput = 55000.0f;
// Brake torque and inputs that hold the halted bus (a full brake of every wheel).
inline constexpr float kHaltBrakeTorque = 199000.0f;
inline constexpr float kHaltBrakeInput = 199000.0f;
// The downforce that presses the parked bus onto its wheels, newtons per m/s.
inline constexpr float kParkedDownforce = 199000.0f;

} // namespace play
