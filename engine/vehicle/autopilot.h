#pragma once
// A small autopilot: drives a car controller's driving input through a list of world points in
// order, for tests and for the program's autoplay. It steers by the signed angle to the next
// point, holds a cruising speed (less in sharp turns), slows so as to stop at the last point, and
// there holds the brakes. A point counts as reached within `arriveRadius` metres (measured across
// the ground). It works in fixed steps, on the vehicle's state alone, so the same start and the
// same points drive the same way every time.

#include "engine/base/ref.h"
#include "engine/math/math.h"
#include "engine/scene/component.h"
#include "engine/scene/type_info.h"

#include <vector>

namespace engine {

class CarController;

class Autopilot final : public Component {
public:
    static constexpr const char* kTypeName = "Autopilot";
    static void Describe(TypeBuilder<Autopilot>& t) {
        t.Field("car", &Autopilot::car);
        t.Field("points", &Autopilot::points);
        t.Field("cruiseSpeedKmh", &Autopilot::cruiseSpeedKmh);
        t.Field("arriveRadius", &Autopilot::arriveRadius);
        t.Field("stopDeceleration", &Autopilot::stopDeceleration);
        t.Field("stopAtEnd", &Autopilot::stopAtEnd);
    }

    void FixedUpdate() override;

    // Starts again from the first of `route`.
    void SetPoints(std::vector<Vec3> route);
    // Index of the last point reached, -1 before the first.
    int ReachedIndex() const { return m_reached; }
    // Every point reached.
    bool IsFinished() const { return !points.empty() && m_reached + 1 >= static_cast<int>(points.size()); }

    Ref<CarController> car;   // the car it drives; the one on its own object when unset
    std::vector<Vec3> points; // world points, in order
    float cruiseSpeedKmh = 40.0f;
    float arriveRadius = 3.0f;     // metres
    float stopDeceleration = 2.0f; // m/s² it plans with when slowing for the last point
    bool stopAtEnd = true;         // stop at the last point (else roll on with no input)

private:
    int m_reached = -1;
};

} // namespace engine
