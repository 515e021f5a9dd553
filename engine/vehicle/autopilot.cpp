#include "engine/vehicle/autopilot.h"

#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/world.h"
#include "engine/vehicle/car_controller.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// How far ahead the speed plan looks for bends and stops: more than a stop from cruising takes.
constexpr float kPlanMetres = 120.0f;
// Below a share of the speed this small, waiting for traffic is standing still.
constexpr float kStandShare = 0.1f;
// Traffic lighter than this is not waited for (a cone is driven round, not stood behind).
constexpr float kHeavyKg = 100.0f;
// The watch's rays, across the vehicle's front: its middle and near both sides.
constexpr std::array<float, 3> kWatchLanes{-1.0f, 0.0f, 1.0f};
constexpr float kWatchHeight = 1.0f;
// A body ahead that has not moved this far while it stood this many seconds waiting for it is
// waiting for it in turn.
constexpr double kGiveWaySeconds = 2.0;
constexpr float kStandingMetres = 0.2f;
// Metres ahead of the rear axle it aims backwards: slow, and close, as into a bay.
constexpr float kReverseLookAhead = 5.0f;

Vec3 Flat(Vec3 v) {
    return {v.x, 0.0f, v.z};
}

// Degrees from `from` to `to` about world up, positive when `to` is to the right.
float SignedAngle(Vec3 from, Vec3 to) {
    const float cross = from.z * to.x - from.x * to.z; // the up component of from x to
    return glm::degrees(std::atan2(cross, glm::dot(from, to)));
}

Vec3 RightOf(Vec3 direction) {
    return {direction.z, 0.0f, -direction.x};
}

} // namespace

void Autopilot::SetPoints(std::vector<Vec3> route, int reverseFromIndex) {
    points = std::move(route);
    reverseFrom = reverseFromIndex;
    m_reached = -1;
    m_waiting = false;
    m_started = false;
    m_givenWay.clear();
}

CarController* Autopilot::Driven() const {
    return car ? car.Get() : GetComponent<CarController>();
}

void Autopilot::FixedUpdate() {
    CarController* driven = Driven();
    if (!driven || points.empty()) {
        return;
    }
    driven->SetInput(InputFor(Think()));
}

// The speed (m/s, at least 0) it may go now so as to take every bend ahead at no more than the
// corner acceleration and to stop at the stops ahead, braking at the planned deceleration.
float Autopilot::PlannedSpeed(int next, Vec3 position, bool reversing) const {
    const int count = static_cast<int>(points.size());
    const float decel = std::max(stopDeceleration, 0.1f);
    const float lateral = std::max(cornerAcceleration, 0.1f);
    float allowed = std::numeric_limits<float>::max();
    // The bend at the point just reached is the bend it is in now.
    float distance = 0.0f;
    const int from = std::max(next - 1, 0);
    if (from == next) {
        distance = glm::length(Flat(Point(next) - position));
    }
    for (int i = from; i < count && distance < kPlanMetres; ++i) {
        const bool last = i == count - 1;
        const bool turnsBack = reverseFrom > 0 && i == reverseFrom - 1;
        const bool stopsHere = (last && stopAtEnd) || (turnsBack && !reversing);
        float here = std::numeric_limits<float>::max();
        if (stopsHere) {
            here = 0.0f;
            // Stop just inside the arrival circle.
            distance = std::max(distance - 0.5f * arriveRadius, 0.0f);
        } else if (i > 0 && !last) {
            const Vec3 in = Flat(Point(i) - Point(i - 1));
            const Vec3 out = Flat(Point(i + 1) - Point(i));
            const float span = 0.5f * (glm::length(in) + glm::length(out));
            const float turn = std::fabs(glm::radians(SignedAngle(in, out)));
            if (turn > 1e-3f && span > 1e-3f) {
                here = std::sqrt(lateral * span / turn); // radius = span / turn
            }
        }
        allowed = std::min(allowed, std::sqrt(here * here + 2.0f * decel * distance));
        if (stopsHere) {
            break;
        }
        if (i == from && from != next) {
            distance = glm::length(Flat(Point(next) - position));
        } else if (i + 1 < count) {
            distance += glm::length(Flat(Point(i + 1) - Point(i)));
        }
    }
    return allowed;
}

Autopilot::Intent Autopilot::Think() {
    Intent intent;
    CarController* driven = Driven();
    if (!driven || points.empty()) {
        intent.stopped = true;
        return intent;
    }
    const Transform& t = driven->GetTransform();
    Vec3 forward = Flat(t.Forward());
    if (glm::dot(forward, forward) < 1e-8f) {
        forward = math::kForward;
    }
    forward = glm::normalize(forward);
    // Backwards the rear axle leads, and it is what reaches the points.
    const Vec3 rearAxle = t.Position() + forward * (driven->wheelbaseOffset - 0.5f * driven->wheelbase);
    int next = m_reached + 1;
    const int count = static_cast<int>(points.size());
    const auto reference = [&](int index) {
        return reverseFrom >= 0 && index >= reverseFrom ? rearAxle : t.Position();
    };
    if (m_reached < 0 && !m_started) {
        m_started = true;
        m_startPoint = rearAxle;
    }
    // A point is reached within the arrival circle, or once driven past close by (a bend's
    // points are often passed a little inside); a stop only within the circle.
    const auto reached = [&](int index) {
        const Vec3 p = Point(index);
        const Vec3 from = Flat(reference(index) - p);
        if (glm::length(from) < arriveRadius) {
            return true;
        }
        const bool stop = index == count - 1 || (reverseFrom > 0 && index == reverseFrom - 1);
        if (stop || glm::length(from) > 3.0f * arriveRadius) {
            return false;
        }
        return glm::dot(from, Flat(Point(index + 1) - p)) > 0.0f;
    };
    while (next < count && reached(next)) {
        m_reached = next++;
    }
    if (next >= count) {
        intent.stopped = stopAtEnd;
        m_waiting = false;
        return intent;
    }
    const bool reversing = reverseFrom >= 0 && next >= reverseFrom;
    intent.reversing = reversing;
    const Vec3 position = reference(next);
    const float steerRange = std::max(driven->maxSteerAngle, 1.0f);
    {
        // Pure pursuit from the rear axle, which then keeps to the points' line and leaves the
        // body lying along it: a coach comes out of a bend straight, ready for a bay. It aims at
        // a point on the line some way ahead, further the faster it goes. Backwards, turning the
        // wheels right swings the rear axle to the right.
        const float speed = std::fabs(driven->CurrentSpeed()) / 3.6f;
        const float lookAhead = reversing ? kReverseLookAhead : std::clamp(0.4f * speed + 3.0f, 4.0f, 10.0f);
        const Vec3 target = Carrot(next, rearAxle, lookAhead);
        const Vec3 toTarget = Flat(target - rearAxle);
        const float alpha = glm::radians(SignedAngle(reversing ? -forward : forward, toTarget));
        const float reach = std::max(glm::length(toTarget), 1.0f);
        const float wheel = std::atan(2.0f * std::max(driven->wheelbase, 0.1f) * std::sin(alpha) / reach);
        const float steer = glm::degrees(wheel) / steerRange;
        intent.steering = std::clamp(reversing ? -steer : steer, -1.0f, 1.0f);
    }

    const float cruise = std::max(reversing ? reverseSpeedKmh : cruiseSpeedKmh, 0.0f) / 3.6f;
    float desired = std::min(cruise, PlannedSpeed(next, position, reversing));
    // Keep rolling towards a point still ahead, however tight the plan: never stall short of it.
    desired = std::max(desired, std::min(1.5f, cruise));
    const float share = watchAhead > 0.0f ? ClearShare(*driven, reversing) : 1.0f;
    m_waiting = share < 1.0f;
    desired *= share;
    intent.speedKmh = (reversing ? -desired : desired) * 3.6f;
    return intent;
}

DrivingInput Autopilot::InputFor(const Intent& intent) const {
    DrivingInput input;
    if (intent.stopped) {
        input.brake = 1.0f;
        input.handbrake = 1.0f;
        return input;
    }
    const CarController* driven = Driven();
    if (!driven) {
        return input;
    }
    input.steering = intent.steering;
    // Work in the direction of travel: speeds along it are positive.
    const float sign = intent.speedKmh < 0.0f || intent.reversing ? -1.0f : 1.0f;
    const float speed = sign * driven->CurrentSpeed() / 3.6f;
    const float desired = sign * intent.speedKmh / 3.6f;
    const float error = desired - speed;
    if (desired <= 0.0f && speed < 0.3f) {
        input.brake = 1.0f; // waiting: hold it where it stands
    } else if (error >= 0.0f) {
        input.throttle = sign * std::clamp(error * 0.5f, 0.0f, 1.0f);
    } else if (error < -0.5f) {
        input.brake = std::clamp(-error * 0.4f, 0.0f, 1.0f);
    }
    return input;
}

bool Autopilot::IsGivenWayTo(const RigidBody& body) const {
    return std::any_of(m_givenWay.begin(), m_givenWay.end(), [&](const GivenWay& g) {
        return g.body.Get() == &body && glm::distance(body.GetTransform().Position(), g.at) < kStandingMetres;
    });
}

Vec3 Autopilot::Carrot(int next, Vec3 from, float lookAhead) const {
    const int count = static_cast<int>(points.size());
    // The leg it is on: from the point reached last (or where it started) to the next.
    Vec3 a = next > 0 ? Point(next - 1) : m_startPoint;
    Vec3 b = Point(next);
    const Vec3 leg = Flat(b - a);
    const float legLength = glm::length(leg);
    Vec3 at = b;
    if (legLength > 1e-3f) {
        const float t = std::clamp(glm::dot(Flat(from - a), leg) / (legLength * legLength), 0.0f, 1.0f);
        at = a + (b - a) * t;
    }
    // On along the points from there, as far as the next stop or change of direction.
    const int last = reverseFrom > 0 && next < reverseFrom ? reverseFrom - 1 : count - 1;
    float left = lookAhead;
    for (int i = next; i <= last; ++i) {
        const Vec3 p = Point(i);
        const float d = glm::length(Flat(p - at));
        if (d >= left) {
            return at + (p - at) * (left / d);
        }
        left -= d;
        at = p;
    }
    // Short of the end, aim past it along the last leg, so that the steering stays calm.
    if (last >= 1) {
        const Vec3 d = Flat(Point(last) - Point(last - 1));
        if (glm::dot(d, d) > 1e-6f) {
            return at + glm::normalize(d) * left;
        }
    }
    return at;
}

float Autopilot::ClearShare(const CarController& driven, bool reversing) {
    PhysicsWorld* physics = GetWorld().Find<PhysicsWorld>();
    if (!physics) {
        return 1.0f;
    }
    const Transform& t = driven.GetTransform();
    Vec3 ahead = Flat(t.Forward());
    if (glm::dot(ahead, ahead) < 1e-8f) {
        return 1.0f;
    }
    ahead = glm::normalize(ahead) * (reversing ? -1.0f : 1.0f);
    const RigidBody* own = driven.GetComponent<RigidBody>();
    const Vec3 nose = t.Position() + ahead * watchFrom + Vec3(0.0f, kWatchHeight, 0.0f);
    const double now = GetWorld().Clock().Time();
    const bool standing = driven.IsStanding();
    float nearest = watchAhead;
    RigidBody* seen = nullptr;
    for (float lane : kWatchLanes) {
        const auto hit = physics->Raycast(nose + RightOf(ahead) * lane, ahead, watchAhead, kAllLayers,
                                          QueryTriggers::Ignore);
        if (!hit || !hit->rigidBody || hit->rigidBody == own ||
            !(hit->rigidBody->IsKinematic() || hit->rigidBody->Mass() >= kHeavyKg)) {
            continue;
        }
        // A car that stood still while it stood waiting for it is waiting for it in turn (or
        // parked off its way): it goes on past it, rather than both waiting for ever.
        if (IsGivenWayTo(*hit->rigidBody)) {
            continue;
        }
        if (hit->distance < nearest) {
            nearest = hit->distance;
            seen = hit->rigidBody;
        }
    }
    if (!seen) {
        if (!m_watched || !standing) {
            m_standingSince = -1.0;
        }
    } else if (seen != m_watched.Get() ||
               glm::distance(seen->GetTransform().Position(), m_watchedAt) >= kStandingMetres) {
        m_watched = Ref<RigidBody>(seen);
        m_watchedAt = seen->GetTransform().Position();
        m_standingSince = -1.0;
    } else if (standing && m_standingSince < 0.0) {
        m_standingSince = now;
    } else if (standing && now - m_standingSince > kGiveWaySeconds) {
        std::erase_if(m_givenWay, [](const GivenWay& g) { return !g.body; });
        m_givenWay.push_back({m_watched, m_watchedAt});
        m_watched = Ref<RigidBody>();
        m_standingSince = -1.0;
    }
    if (nearest >= watchAhead) {
        return 1.0f;
    }
    // Stand a few metres short; slow in proportion before that.
    constexpr float kKeep = 4.0f;
    const float share =
        watchAhead > kKeep ? std::clamp((nearest - kKeep) / (watchAhead - kKeep), 0.0f, 1.0f) : 0.0f;
    return share < kStandShare ? 0.0f : share;
}

} // namespace engine
