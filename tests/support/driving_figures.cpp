/*
 * Measures a car's performance by driving it with scripted inputs, stepping the world and counting
 * frames to get seconds. One driver gives plain throttle along a straight line, the other holds a
 * speed while it steers. Both work through loops that test a condition before each step and return
 * the time taken, or a sentinel when time runs out. The figures are taken in sequence on the same
 * car, so each depends on the settling or steadying phase before it.
 */
#include "tests/support/driving_figures.h"

#include "engine/physics/rigid_body.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <vector>

namespace enginetest {

namespace {

// Frames are turned into seconds with this, so the times hold only while one world step is 1/60 s
// of game time.
constexpr int kFramesPerSecond = 60;
// Must stay above the longest time limit passed to Until (60 s), since callers tell failure by
// comparing with it.
constexpr float kNever = 999.0f;
constexpr float kStandstillKmh = 0.05f;

class Driver {
public:
    Driver(engine::World& world, engine::CarController& car) : m_world(world), m_car(car) {}

    void Set(float throttle) {
        engine::DrivingInput input;
        input.throttle = throttle;
        m_car.SetInput(input);
    }
    float Speed() const { return m_car.CurrentSpeed(); }
    engine::Vec3 Position() const { return m_car.GetTransform().Position(); }
    // Frames until `done` holds, at most `seconds`; the seconds taken, or kNever.
    template <class F>
    float Until(F done, float seconds) {
        // Truncates to whole frames: 0.5 s gives 30. A condition that already holds returns 0
        // without a step.
        const int limit = static_cast<int>(seconds * kFramesPerSecond);
        for (int frame = 0; frame < limit; ++frame) {
            if (done()) {
                return static_cast<float>(frame) / kFramesPerSecond;
            }
            m_world.Step();
            // Latches: one frame a metre or more off the starting x clears it for good. It watches
            // x alone, so the car must be heading along Z.
            m_straight = m_straight && std::fabs(Position().x - m_startX) < 1.0f;
        }
        // The last step has not been tested yet, so the condition gets one more look.
        return done() ? seconds : kNever;
    }
    // Drives up to `kmh` and lets go with `then`; the metres rolled until it stands.
    float StopDistance(float kmh, float then) {
        Set(1.0f);
        if (Until([&] { return Speed() >= kmh; }, 60.0f) >= kNever) {
            return kNever;
        }
        const engine::Vec3 from = Position();
        Set(then);
        // The signed speed is compared, so a car that the reverse throttle carries past zero
        // between two frames still counts as stopped.
        if (Until([&] { return Speed() < kStandstillKmh; }, 60.0f) >= kNever) {
            return kNever;
        }
        // Without this, a reverse throttle used as the brake would go on to drive the car
        // backwards.
        Set(0.0f);
        // Height is zeroed on both points, so only ground distance counts.
        return glm::distance(Position() * engine::Vec3(1, 0, 1), from * engine::Vec3(1, 0, 1));
    }
    // Brings the car to rest from either direction, hence the absolute speed, then runs 30 more
    // frames; the condition that is never true makes Until a plain wait.
    void Settle() {
        Set(0.0f);
        Until([&] { return std::fabs(Speed()) < kStandstillKmh; }, 30.0f);
        Until([] { return false; }, 0.5f);
    }
    bool Straight() const { return m_straight; }

private:
    engine::World& m_world;
    engine::CarController& m_car;
    // Reads m_car in its initialiser, so it must stay declared after it.
    float m_startX = m_car.GetTransform().Position().x;
    bool m_straight = true;
};

// Heading on the ground, degrees, unwrapped by the caller.
float Heading(const engine::CarController& car) {
    // Zero faces +Z and 90 faces +X; the result jumps between 180 and -180.
    const engine::Vec3 f = car.GetTransform().Forward();
    return glm::degrees(std::atan2(f.x, f.z));
}

// Adds the shortest way round to the running total: from 170 to -170 the difference is -340, which
// becomes 20, giving 190. This needs less than half a turn between calls.
float Unwrap(float previous, float now) {
    float d = std::fmod(now - previous, 360.0f);
    if (d > 180.0f) {
        d -= 360.0f;
    } else if (d < -180.0f) {
        d += 360.0f;
    }
    return previous + d;
}

// A driver who holds a speed with the throttle and the brake while steering as told.
class TurnDriver {
public:
    TurnDriver(engine::World& world, engine::CarController& car)
        : m_world(world), m_car(car), m_heading(Heading(car)) {}

    void Frame(float kmh, float steering) {
        // Throttle and brake come from the same error, so they never act together. Holding 10 km/h
        // at 12 gives an error of -2: no throttle, brake 0.6.
        const float error = kmh - m_car.CurrentSpeed();
        engine::DrivingInput input;
        input.steering = steering;
        input.throttle = std::clamp(error * 0.5f, 0.0f, 1.0f);
        input.brake = std::clamp(-error * 0.3f, 0.0f, 1.0f);
        m_car.SetInput(input);
        m_world.Step();
        // The total heading is kept up frame by frame here; steps made elsewhere could lose whole
        // turns.
        m_heading = Unwrap(m_heading, Heading(m_car));
    }
    // Frames at `kmh` with `steering` until `done` holds, at most `seconds`; the seconds taken, or kNever.
    template <class F>
    float Until(float kmh, float steering, F done, float seconds) {
        const int limit = static_cast<int>(seconds * kFramesPerSecond);
        for (int frame = 0; frame < limit; ++frame) {
            if (done()) {
                return static_cast<float>(frame) / kFramesPerSecond;
            }
            Frame(kmh, steering);
        }
        return done() ? seconds : kNever;
    }
    float Turned() const { return m_heading; }
    // Where the wheel at (x, z) in the body's frame is on the ground now.
    engine::Vec3 Wheel(float x, float z) const {
        return m_car.GetTransform().TransformPoint(engine::Vec3(x, 0.0f, z)) * engine::Vec3(1, 0, 1);
    }

private:
    engine::World& m_world;
    engine::CarController& m_car;
    float m_heading;
};

} // namespace

TurningFigures MeasureTurningFigures(engine::World& world, engine::CarController& car) {
    TurningFigures figures;
    TurnDriver driver(world, car);
    // Waits until the speed is within 0.2 km/h, then half a second more with the wheels let go.
    // The outcome is not checked, so a car that can't reach the speed goes on after 20 s.
    const auto steady = [&](float kmh) {
        driver.Until(
            kmh, 0.0f, [&] { return std::fabs(car.CurrentSpeed() - kmh) < 0.2f; }, 20.0f);
        driver.Until(
            kmh, 0.0f, [] { return false; }, 0.5f);
    };
    const float lock = car.maxSteerAngle;
    const auto atLock = [&] { return std::fabs(car.SteerAngle()) >= lock - 0.01f; };
    const auto straight = [&] { return std::fabs(car.SteerAngle()) < 0.5f; };

    // Full lock to the right at 10 km/h: the outer (left) front wheel's circle, once the turn is
    // steady, over a whole turn round.
    steady(10.0f);
    float from = driver.Turned();
    figures.lockSeconds = driver.Until(10.0f, 1.0f, atLock, 5.0f);
    // Fills up to two seconds since the steering was asked for: lock after 0.6 s leaves about 1.4
    // s. A slower lock adds nothing.
    driver.Until(
        10.0f, 1.0f, [] { return false; }, std::max(0.0f, 2.0f - figures.lockSeconds));
    figures.twoSecondsAt10Degrees = std::fabs(driver.Turned() - from);
    driver.Until(
        10.0f, 1.0f, [] { return false; }, 2.0f);
    const float outerX = -0.5f * car.track;
    const float frontZ = car.wheelbaseOffset + 0.5f * car.wheelbase;
    std::vector<engine::Vec3> path;
    from = driver.Turned();
    const float round = driver.Until(
        10.0f, 1.0f,
        [&] {
            // The condition doubles as a sampler: it is tested once before each step, so the path
            // gets one point per frame, plus the final one.
            path.push_back(driver.Wheel(outerX, frontZ));
            return std::fabs(driver.Turned() - from) >= 360.0f;
        },
        60.0f);
    if (round < kNever) {
        // The greatest distance between any two points of a full circle is its diameter, so no
        // centre has to be found. Comparing all pairs is quadratic, bounded by the 60 s limit at
        // about 3600 points.
        float widest = 0.0f;
        for (std::size_t i = 0; i < path.size(); ++i) {
            for (std::size_t j = i + 1; j < path.size(); ++j) {
                widest = std::max(widest, glm::distance(path[i], path[j]));
            }
        }
        figures.turningCircleMetres = widest;
    } else {
        figures.turningCircleMetres = kNever;
    }
    figures.centringSeconds = driver.Until(10.0f, 0.0f, straight, 5.0f);

    // A right angle at a junction: straight at 15 km/h, then full lock until it faces across.
    steady(15.0f);
    // The heading total still holds the earlier circles, so the turn is measured from a new start.
    // The time includes the wheels' own travel to lock.
    from = driver.Turned();
    figures.junctionTurnSeconds = driver.Until(
        15.0f, 1.0f, [&] { return std::fabs(driver.Turned() - from) >= 90.0f; }, 20.0f);
    driver.Until(15.0f, 0.0f, straight, 5.0f);

    // Asked of the controller directly, not driven.
    figures.fullLockAt50Degrees = car.SteerLimit(50.0f);
    driver.Until(
        0.0f, 0.0f, [&] { return std::fabs(car.CurrentSpeed()) < kStandstillKmh; }, 20.0f);
    return figures;
}

std::ostream& operator<<(std::ostream& out, const TurningFigures& f) {
    return out << "turning circle " << f.turningCircleMetres
               << " m kerb to kerb at 10 km/h, a junction's right angle in " << f.junctionTurnSeconds
               << " s at 15 km/h, full lock in " << f.lockSeconds << " s and back to straight in "
               << f.centringSeconds << " s, 2 s of full lock at 10 km/h turns " << f.twoSecondsAt10Degrees
               << " deg, lock at 50 km/h " << f.fullLockAt50Degrees << " deg";
}

DrivingFigures MeasureDrivingFigures(engine::World& world, engine::CarController& car) {
    Driver driver(world, car);
    DrivingFigures figures;
    driver.Settle();
    driver.Set(1.0f);
    figures.zeroTo50Seconds = driver.Until([&] { return driver.Speed() >= 50.0f; }, 60.0f);
    // This minute comes on top of the run to 50 km/h, with the throttle still down.
    driver.Until([] { return false; }, 60.0f);
    figures.topSpeedKmh = driver.Speed();
    driver.Settle();
    figures.coastFrom30Metres = driver.StopDistance(30.0f, 0.0f);
    driver.Settle();
    figures.brakeFrom50Metres = driver.StopDistance(50.0f, -1.0f);
    driver.Settle();
    driver.Set(-1.0f);
    driver.Until([] { return false; }, 8.0f);
    // Speed is negative when backing, so the sign is turned to report a positive figure.
    figures.reverseKmh = -driver.Speed();
    driver.Settle();
    // Read last, so that it covers every run above, settling included.
    figures.straight = driver.Straight();
    return figures;
}

std::ostream& operator<<(std::ostream& out, const DrivingFigures& f) {
    return out << "0-50 km/h " << f.zeroTo50Seconds << " s, top " << f.topSpeedKmh
               << " km/h, from 30 km/h it rolls " << f.coastFrom30Metres
               << " m once let go, brakes from 50 km/h in " << f.brakeFrom50Metres << " m, reverses at "
               << f.reverseKmh << " km/h" << (f.straight ? "" : ", NOT straight");
}

} // namespace enginetest
