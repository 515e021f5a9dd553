#include "engine/vehicle/autopilot.h"

#include "engine/scene/world.h"
#include "engine/vehicle/car_controller.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

Vec3 Flat(Vec3 v) {
    return {v.x, 0.0f, v.z};
}

// Degrees from `from` to `to` about world up, positive when `to` is to the right.
float SignedAngle(Vec3 from, Vec3 to) {
    const float cross = from.z * to.x - from.x * to.z; // the up component of from x to
    return glm::degrees(std::atan2(cross, glm::dot(from, to)));
}

} // namespace

void Autopilot::SetPoints(std::vector<Vec3> route) {
    points = std::move(route);
    m_reached = -1;
}

void Autopilot::FixedUpdate() {
    CarController* driven = car ? car.Get() : GetComponent<CarController>();
    if (!driven || points.empty()) {
        return;
    }
    const Transform& t = driven->GetTransform();
    const Vec3 position = t.Position();
    int next = m_reached + 1;
    const int count = static_cast<int>(points.size());
    while (next < count &&
           glm::length(Flat(points[static_cast<std::size_t>(next)] - position)) < arriveRadius) {
        m_reached = next++;
    }
    if (next >= count) {
        DrivingInput hold;
        if (stopAtEnd) {
            hold.brake = 1.0f;
            hold.handbrake = 1.0f;
        }
        driven->SetInput(hold);
        return;
    }

    const Vec3 toPoint = Flat(points[static_cast<std::size_t>(next)] - position);
    const float distance = glm::length(toPoint);
    Vec3 forward = Flat(t.Forward());
    if (glm::dot(forward, forward) < 1e-8f) {
        forward = math::kForward;
    }
    const float angle = SignedAngle(forward, toPoint);

    DrivingInput input;
    const float steerRange = std::max(driven->maxSteerAngle, 1.0f);
    input.steering = std::clamp(angle / steerRange, -1.0f, 1.0f);

    float desired = std::max(cruiseSpeedKmh, 0.0f) / 3.6f;
    // Slow in sharp turns: to 40 % of cruising at 60 degrees and more, but keep rolling.
    desired *= math::Lerp(1.0f, 0.4f, std::fabs(angle) / 60.0f);
    if (stopAtEnd && next == count - 1) {
        // The speed from which the planned deceleration stops it just inside the arrival circle.
        const float room = std::max(distance - 0.5f * arriveRadius, 0.0f);
        desired = std::min(desired, std::sqrt(2.0f * std::max(stopDeceleration, 0.1f) * room));
    }
    desired = std::max(desired, std::min(1.5f, std::max(cruiseSpeedKmh, 0.0f) / 3.6f));

    const float speed = driven->CurrentSpeed() / 3.6f;
    const float error = desired - speed;
    if (error >= 0.0f) {
        input.throttle = std::clamp(error * 0.5f, 0.0f, 1.0f);
    } else if (error < -0.5f) {
        input.brake = std::clamp(-error * 0.4f, 0.0f, 1.0f);
    }
    driven->SetInput(input);
}

} // namespace engine
