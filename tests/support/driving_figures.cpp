/*
 * Drives a car through a fixed series of manoeuvres by throttle alone and reads the figures from
 * its speed and position. A throttle once set stays in force while Until steps the world, so each
 * measurement is a Set followed by one or more waits. Settling to rest between manoeuvres keeps
 * the speed of one out of the next. The sideways check runs during every wait and gathers into one
 * flag, read at the end.
 */
#include "tests/support/driving_figures.h"

#include "engine/physics/rigid_body.h"

#include <cmath>
#include <ostream>

namespace enginetest {

namespace {

// Until turns seconds into frames and back with this, so its times hold only for a world that
// steps 1/60 s a frame.
constexpr int kFramesPerSecond = 60;
// Longer than the longest wait here (60 s), so no measured time can be taken for it. StopDistance
// returns it in place of metres too.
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
        const int limit = static_cast<int>(seconds * kFramesPerSecond);
        for (int frame = 0; frame < limit; ++frame) {
            // Tested before the step, so a condition that already holds takes 0 s, and one first
            // met after 90 steps gives 1.5 s.
            if (done()) {
                return static_cast<float>(frame) / kFramesPerSecond;
            }
            m_world.Step();
            // Once the car has been 1 m or more off its starting x, the flag stays false, even if
            // the car comes back.
            m_straight = m_straight && std::fabs(Position().x - m_startX) < 1.0f;
        }
        // The last step has not been tested yet; a condition it fulfils counts as taking the full
        // time.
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
        // The speed keeps its sign here: under reverse throttle the car can go from forwards to
        // backwards within one frame, and a negative speed must end the wait as well.
        if (Until([&] { return Speed() < kStandstillKmh; }, 60.0f) >= kNever) {
            return kNever;
        }
        Set(0.0f);
        // Height is multiplied away, so this is the level distance between the two points, without
        // any bobbing of the body.
        return glm::distance(Position() * engine::Vec3(1, 0, 1), from * engine::Vec3(1, 0, 1));
    }
    void Settle() {
        Set(0.0f);
        Until([&] { return std::fabs(Speed()) < kStandstillKmh; }, 30.0f);
        // A condition that never holds makes Until a plain wait, here of 30 frames.
        Until([] { return false; }, 0.5f);
    }
    bool Straight() const { return m_straight; }

private:
    engine::World& m_world;
    engine::CarController& m_car;
    // Read through m_car, so it must stay declared after it: members are initialised in order of
    // declaration.
    float m_startX = m_car.GetTransform().Position().x;
    bool m_straight = true;
};

} // namespace

DrivingFigures MeasureDrivingFigures(engine::World& world, engine::CarController& car) {
    Driver driver(world, car);
    DrivingFigures figures;
    driver.Settle();
    driver.Set(1.0f);
    figures.zeroTo50Seconds = driver.Until([&] { return driver.Speed() >= 50.0f; }, 60.0f);
    // Full throttle is still set, so this minute comes on top of the run up to 50 km/h.
    driver.Until([] { return false; }, 60.0f);
    figures.topSpeedKmh = driver.Speed();
    driver.Settle();
    figures.coastFrom30Metres = driver.StopDistance(30.0f, 0.0f);
    driver.Settle();
    figures.brakeFrom50Metres = driver.StopDistance(50.0f, -1.0f);
    driver.Settle();
    driver.Set(-1.0f);
    driver.Until([] { return false; }, 8.0f);
    // Speed is negative when backing; the figure is given as a positive number.
    figures.reverseKmh = -driver.Speed();
    driver.Settle();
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
