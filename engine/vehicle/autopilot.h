#pragma once
// A small autopilot: drives a car controller's driving input through a list of world points in
// order, for tests and for the program's autoplay. It steers its rear axle along the line through
// the points (pure pursuit of a point some metres ahead on it), holds a cruising speed, and plans its speed
// along the points ahead: it slows before a bend so as to take it at no more than `cornerAcceleration`
// sideways, and so as to stop at the last point, where it then holds the brakes. A point counts as reached
// within `arriveRadius` metres (measured across the ground), or when driven past within three times that. It
// works in fixed steps, on the vehicle's state alone, so the same start and the same points drive the same
// way every time.
//
// Reversing: the points from `reverseFrom` on are driven backwards, at `reverseSpeedKmh`. The
// point before them is a stop (it stops there, then backs away). Backwards the rear axle leads:
// it is steered towards the next point, as a driver looking over the shoulder does, and it is
// what reaches the points driven backwards.
//
// Traffic: with `watchAhead` above 0 it watches that many metres of road ahead of its nose
// (`watchFrom` metres from its origin, behind it when reversing) and slows to a stop short of
// a heavy body there (traffic, another vehicle; not a cone), driving on once the way is clear, or
// once the two of them have stood still for 2 s (the body is waiting for it in turn).

#include "engine/base/ref.h"
#include "engine/math/math.h"
#include "engine/scene/component.h"
#include "engine/scene/type_info.h"

#include <vector>

namespace engine {

class CarController;
class RigidBody;
struct DrivingInput;

class Autopilot final : public Component {
public:
    static constexpr const char* kTypeName = "Autopilot";
    static void Describe(TypeBuilder<Autopilot>& t) {
        t.Field("car", &Autopilot::car);
        t.Field("points", &Autopilot::points);
        t.Field("reverseFrom", &Autopilot::reverseFrom);
        t.Field("cruiseSpeedKmh", &Autopilot::cruiseSpeedKmh);
        t.Field("reverseSpeedKmh", &Autopilot::reverseSpeedKmh);
        t.Field("arriveRadius", &Autopilot::arriveRadius);
        t.Field("stopDeceleration", &Autopilot::stopDeceleration);
        t.Field("cornerAcceleration", &Autopilot::cornerAcceleration);
        t.Field("stopAtEnd", &Autopilot::stopAtEnd);
        t.Field("watchAhead", &Autopilot::watchAhead);
        t.Field("watchFrom", &Autopilot::watchFrom);
    }

    void FixedUpdate() override;

    // Starts again from the first of `route`; the points from `reverseFromIndex` on are driven
    // backwards (-1: none).
    void SetPoints(std::vector<Vec3> route, int reverseFromIndex = -1);
    // Index of the last point reached, -1 before the first.
    int ReachedIndex() const { return m_reached; }
    // Every point reached.
    bool IsFinished() const { return !points.empty() && m_reached + 1 >= static_cast<int>(points.size()); }
    // True while a body ahead holds it back.
    bool IsWaiting() const { return m_waiting; }

    // What it means to do at this moment: where to steer and how fast to go. FixedUpdate turns
    // it into the car's input; a disabled autopilot can still be asked, so that another driver
    // (the keys of the playtest recorder) follows the same way. Asking moves it along the points.
    struct Intent {
        float steering = 0.0f;  // -1 .. 1, as DrivingInput's
        float speedKmh = 0.0f;  // the speed it aims at now; negative backwards
        bool stopped = false;   // every point reached: hold the brakes
        bool reversing = false; // on the points driven backwards
    };
    Intent Think();
    // The input that carries out `intent` at the car's present speed.
    DrivingInput InputFor(const Intent& intent) const;

    Ref<CarController> car;   // the car it drives; the one on its own object when unset
    std::vector<Vec3> points; // world points, in order
    int reverseFrom = -1;     // the first point driven backwards; -1: none
    float cruiseSpeedKmh = 40.0f;
    float reverseSpeedKmh = 6.0f;
    float arriveRadius = 3.0f;       // metres
    float stopDeceleration = 2.0f;   // m/s² it plans with when slowing for a stop or a bend
    float cornerAcceleration = 1.2f; // m/s² sideways it allows in a bend
    bool stopAtEnd = true;           // stop at the last point (else roll on with no input)
    float watchAhead = 0.0f;         // metres of road watched for traffic; 0 watches nothing
    float watchFrom = 7.0f;          // metres from the origin to where the watch begins

private:
    CarController* Driven() const;
    Vec3 Point(int index) const { return points[static_cast<std::size_t>(index)]; }
    float PlannedSpeed(int next, Vec3 position, bool reversing) const;
    float ClearShare(const CarController& driven, bool reversing);
    Vec3 Carrot(int next, Vec3 from, float lookAhead) const;
    bool IsGivenWayTo(const RigidBody& body) const;

    int m_reached = -1;
    bool m_waiting = false;
    bool m_started = false;
    Vec3 m_startPoint{0.0f};  // the rear axle when it set off: the first leg's start
    Ref<RigidBody> m_watched; // the body it last waited for, where it stood, since when both stand
    Vec3 m_watchedAt{0.0f};
    double m_standingSince = -1.0;
    // Bodies that stood waiting for it: passed by as long as they stand where they stood.
    struct GivenWay {
        Ref<RigidBody> body;
        Vec3 at{0.0f};
    };
    std::vector<GivenWay> m_givenWay;
};

} // namespace engine
