#pragma once
// The figures a driver feels, measured by driving a car controller on a long flat ground: how
// fast it pulls away, how fast it goes, how far it rolls once the throttle is let go, and how
// far its brakes need. Shared by the vehicle package's tests and the tests of the buses' data.

#include "engine/scene/world.h"
#include "engine/vehicle/car_controller.h"

#include <iosfwd>

namespace enginetest {

struct DrivingFigures {
    float zeroTo50Seconds = 0.0f;   // full throttle from rest to 50 km/h
    float topSpeedKmh = 0.0f;       // after a minute of full throttle
    float coastFrom30Metres = 0.0f; // throttle let go at 30 km/h, no brake, to a standstill
    float brakeFrom50Metres = 0.0f; // the brake key (full reverse throttle) at 50 km/h, to a standstill
    float reverseKmh = 0.0f;        // after 8 s of full reverse from rest
    bool straight = true;           // it kept to a straight line throughout
};

// Drives `car` (standing on a flat ground with about 2 km of room ahead, +Z) through each test
// in turn, stepping `world`. Figures that were never reached read as a large value (999).
DrivingFigures MeasureDrivingFigures(engine::World& world, engine::CarController& car);

std::ostream& operator<<(std::ostream& out, const DrivingFigures& figures);

} // namespace enginetest
