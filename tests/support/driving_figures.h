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

// How it turns, as a driver meets it in town: the speed held by the throttle and the brake, the
// steering at full lock (1) or let go (0), as the driving input gives it.
struct TurningFigures {
    float turningCircleMetres = 0.0f;   // kerb to kerb: the outer front wheel's circle at 10 km/h
    float junctionTurnSeconds = 0.0f;   // from full lock asked at 15 km/h until it faces 90 degrees round
    float lockSeconds = 0.0f;           // from straight, the front wheels' time to full lock
    float centringSeconds = 0.0f;       // from full lock let go, the wheels' time back to straight
    float twoSecondsAt10Degrees = 0.0f; // how far 2 s of full lock at 10 km/h turns it
    float fullLockAt50Degrees = 0.0f;   // the front wheels' lock at 50 km/h
};

// Drives `car` (standing on a flat ground with about 100 m of room all round) through each figure
// in turn, stepping `world`. Figures never reached read 999.
TurningFigures MeasureTurningFigures(engine::World& world, engine::CarController& car);

std::ostream& operator<<(std::ostream& out, const TurningFigures& figures);

} // namespace enginetest
