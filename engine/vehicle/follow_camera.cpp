#include "engine/vehicle/follow_camera.h"

#include "engine/media/camera.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/world.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/vehicle_incidents.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

float YawOf(Vec3 forward) {
    return glm::degrees(std::atan2(forward.x, forward.z));
}

// The signed difference b - a, in -180 .. 180.
float DeltaAngle(float a, float b) {
    float d = std::fmod(b - a, 360.0f);
    if (d > 180.0f) {
        d -= 360.0f;
    } else if (d < -180.0f) {
        d += 360.0f;
    }
    return d;
}

constexpr float kWideAspect = 16.0f / 9.0f; // the screens screenDrop alone is for
constexpr float kWallMargin = 0.6f;         // metres kept between the camera and a wall it came forward to
constexpr float kHighestDegrees = 80.0f;    // the sky limit never lifts it to look straight down
constexpr float kReversingKmh = 1.0f;       // slower backwards than this is standing
constexpr float kReverseSharpness = 2.5f;   // per second: how quickly it swings up over the rear and back
constexpr float kConeShake = 0.5f;          // a cone is light: it shakes half as much as a wall at that speed
constexpr float kMaxShakeShare = 2.0f;      // of shakeMetres, for the hardest hits
// Two rates that never fall into step (radians per second of game time), across and up.
constexpr float kShakeRateAcross = 31.0f;
constexpr float kShakeRateUp = 23.0f;

} // namespace

float FollowCamera::HalfUp() const {
    const Camera* camera = GetComponent<Camera>();
    if (!camera) {
        return 1.0f;
    }
    const bool widened = m_baseView > 0.0f && camera->fieldOfView == m_setView;
    return std::tan(glm::radians(std::clamp(widened ? m_baseView : camera->fieldOfView, 1.0f, 170.0f)) *
                    0.5f);
}

float FollowCamera::HalfUpNow() const {
    const Camera* camera = GetComponent<Camera>();
    return camera ? std::tan(glm::radians(std::clamp(camera->fieldOfView, 1.0f, 170.0f)) * 0.5f) : 1.0f;
}

void FollowCamera::FollowView(float reach) {
    Camera* camera = GetComponent<Camera>();
    if (!camera) {
        return;
    }
    if (m_baseView < 0.0f || camera->fieldOfView != m_setView) {
        m_baseView = camera->fieldOfView; // set by the screen's fit, a test, a setting
    }
    // Nearer by `reach`, as wide again: the vehicle fills as much of the picture.
    const float half =
        std::tan(glm::radians(std::clamp(m_baseView, 1.0f, 170.0f)) * 0.5f) / std::max(reach, 0.01f);
    const float view = std::min(std::max(glm::degrees(2.0f * std::atan(half)), m_baseView), kWidestView);
    const float wanted = reach >= 1.0f ? m_baseView : std::max(view, m_baseView);
    if (camera->fieldOfView != wanted) {
        camera->fieldOfView = wanted;
    }
    m_setView = camera->fieldOfView;
}

float FollowCamera::Zoom() const {
    const Camera* camera = GetComponent<Camera>();
    if (!camera || referenceFieldOfView <= 0.0f) {
        return 1.0f;
    }
    // The narrower of the view's two angles: a tall screen's is across it, a wide one's up it.
    const float halfNarrow = HalfUp() * std::min(camera->Aspect(), 1.0f);
    return std::tan(glm::radians(std::clamp(referenceFieldOfView, 1.0f, 170.0f)) * 0.5f) /
           std::max(halfNarrow, 1e-4f);
}

// Looking down behind a reversing vehicle, the ground there is what matters: no drop.
float FollowCamera::Drop() const {
    float drop = screenDrop;
    const Camera* camera = GetComponent<Camera>();
    if (tallScreenDrop >= 0.0f && camera) {
        // 1 for a square screen and taller, 0 for a 16:9 one and wider.
        const float tall = std::clamp((kWideAspect - camera->Aspect()) / (kWideAspect - 1.0f), 0.0f, 1.0f);
        drop += (tallScreenDrop - screenDrop) * tall;
    }
    return std::clamp(drop, -1.0f, 1.0f) * (1.0f - m_reverse);
}

Vec3 FollowCamera::LookPoint() const {
    const CarController* car = target.Get();
    if (!car) {
        return GetTransform().Position() + GetTransform().Forward();
    }
    const Vec3 ahead = math::AngleAxis(m_yaw, math::kUp) * math::kForward;
    const Vec3 origin = car->GetTransform().Position();
    const Vec3 behind = origin + Vec3(0.0f, lookHeight, 0.0f) + ahead * (lookAhead * Zoom());
    if (m_reverse <= 0.0f) {
        return behind;
    }
    const Vec3 rearAxle = origin + ahead * (car->wheelbaseOffset - 0.5f * car->wheelbase);
    return math::Lerp(behind, rearAxle - ahead * reverseLookBehind, m_reverse);
}

Vec3 FollowCamera::Place() const {
    const CarController* car = target.Get();
    const Quat heading = math::AngleAxis(m_yaw, math::kUp);
    const Vec3 origin = car->GetTransform().Position();
    const Vec3 offset = heading * (Vec3(0.0f, height, -distance) * Zoom());
    if (maxSkyShare <= 0.0f && m_reverse <= 0.0f) {
        return origin + offset;
    }
    // The same place seen from the point looked at: how far, and how high above it.
    const Vec3 ahead = heading * math::kForward;
    const Vec3 fromLook =
        origin + offset - (origin + Vec3(0.0f, lookHeight, 0.0f) + ahead * (lookAhead * Zoom()));
    const float reach = glm::length(fromLook) * (1.0f + (std::max(reverseDistance, 0.1f) - 1.0f) * m_reverse);
    float elevation = std::atan2(fromLook.y, glm::length(Vec3(fromLook.x, 0.0f, fromLook.z)));
    if (maxSkyShare > 0.0f) {
        // The horizon shows tan(pitch) / tan(half the view) above the picture's middle; the
        // camera's pitch is its elevation over the point it looks at, less the drop's tilt.
        const float halfUp = HalfUp();
        const float horizon = 1.0f - 2.0f * std::clamp(maxSkyShare, 0.0f, 1.0f);
        const float lowest = std::atan(horizon * halfUp) + std::atan(Drop() * halfUp);
        elevation = std::max(elevation, std::min(lowest, glm::radians(kHighestDegrees)));
    }
    elevation += (glm::radians(std::clamp(reverseElevation, 0.0f, kHighestDegrees)) - elevation) * m_reverse;
    const Vec3 back = heading * -math::kForward;
    return LookPoint() + (back * std::cos(elevation) + math::kUp * std::sin(elevation)) * reach;
}

float FollowCamera::ClearShare(Vec3 from, Vec3 to) const {
    auto* physics = GetWorld().Find<PhysicsWorld>();
    const Vec3 way = to - from;
    const float length = glm::length(way);
    if (!physics || length < 1e-3f) {
        return 1.0f;
    }
    const Vec3 direction = way / length;
    // Past moving bodies (a car behind the coach) to the first thing that stays put.
    float along = 0.0f;
    for (int tries = 0; tries < 6 && along < length; ++tries) {
        const auto hit = physics->Raycast(from + direction * along, direction, length - along, kAllLayers,
                                          QueryTriggers::Ignore);
        if (!hit) {
            break;
        }
        if (!hit->rigidBody) {
            return (along + hit->distance) / length;
        }
        along += hit->distance + 0.05f;
    }
    return 1.0f;
}

Vec3 FollowCamera::Unblocked(Vec3 look, Vec3 place) const {
    const Vec3 way = place - look;
    const float length = glm::length(way);
    if (!avoidWalls || length < 1e-3f || !GetWorld().Find<PhysicsWorld>()) {
        return place;
    }
    float clear = ClearShare(look, place);
    const CarController* car = target.Get();
    if (clearance > 0.0f && car) {
        // From the vehicle's sides and roof to points about the camera: a wall beside the line of
        // sight, which the line itself misses, would still fill the side of the picture.
        const Vec3 along = way / length;
        Vec3 across = glm::cross(along, math::kUp);
        across = glm::dot(across, across) > 1e-6f ? glm::normalize(across) : math::kRight;
        const float side = 0.5f * std::max(car->track, 0.0f) + 0.4f;
        const Vec3 rays[][2] = {
            {look + across * side, place + across * clearance},
            {look - across * side, place - across * clearance},
            {look + math::kUp * 1.0f, place + math::kUp * clearance},
        };
        for (const auto& ray : rays) {
            clear = std::min(clear, ClearShare(ray[0], ray[1]));
        }
    }
    if (clear >= 1.0f) {
        return place;
    }
    return look + way * (std::max(0.0f, clear * length - kWallMargin) / length);
}

void FollowCamera::Aim(Vec3 look) {
    Transform& own = GetTransform();
    own.LookAt(look);
    const float drop = Drop();
    if (drop != 0.0f && GetComponent<Camera>()) {
        const float tilt = glm::degrees(std::atan(drop * HalfUpNow()));
        // A positive turn about the camera's own +X looks down; up is the other way.
        own.SetRotation(own.Rotation() * math::AngleAxis(-tilt, math::kRight));
    }
}

void FollowCamera::Snap() {
    CarController* car = target.Get();
    m_following = target;
    m_reverse = 0.0f;
    m_reversingFor = 0.0f;
    m_shake = 0.0f;
    if (!car) {
        return;
    }
    const VehicleIncidents* incidents = car->GetComponent<VehicleIncidents>();
    m_seenHit = incidents ? incidents->LastNumber() : 0;
    m_yaw = YawOf(car->GetTransform().Forward());
    const Vec3 look = LookPoint();
    m_place = Place();
    const Vec3 free = Unblocked(look, m_place);
    const float full = glm::distance(look, m_place);
    m_reach = full > 1e-3f ? glm::distance(look, free) / full : 1.0f;
    FollowView(m_reach);
    GetTransform().SetPosition(free);
    Aim(look);
}

void FollowCamera::FollowReversing(const CarController& car, float dt) {
    const float speed = car.CurrentSpeed();
    const bool backing = speed < -kReversingKmh ||
                         (car.IsObeyingInput() && car.Input().throttle < 0.0f && speed < kReversingKmh);
    m_reversingFor = backing ? m_reversingFor + dt : 0.0f;
    // It stays over the rear while the vehicle stands after backing up; driving on brings it back.
    const bool forwards = speed > kReversingKmh || (car.IsObeyingInput() && car.Input().throttle > 0.0f);
    float wanted = m_reverse > 0.5f ? 1.0f : 0.0f;
    if (!reverseView || forwards) {
        wanted = 0.0f;
    } else if (m_reversingFor >= reverseDelay) {
        wanted = 1.0f;
    }
    m_reverse += (wanted - m_reverse) * (1.0f - std::exp(-kReverseSharpness * dt));
    if (std::fabs(wanted - m_reverse) < 1e-3f) {
        m_reverse = wanted;
    }
}

void FollowCamera::FollowHits(const CarController& car, float dt) {
    m_shake *= std::exp(-dt / std::max(shakeSeconds, 0.01f));
    const VehicleIncidents* incidents = car.GetComponent<VehicleIncidents>();
    if (!incidents) {
        return;
    }
    for (const VehicleIncident& hit : incidents->Since(m_seenHit)) {
        m_seenHit = hit.number;
        const float share = std::clamp(hit.strengthKmh / kShakeReferenceKmh, 0.0f, kMaxShakeShare);
        const float weight = hit.kind == IncidentKind::Cone ? kConeShake : 1.0f;
        m_shake = std::max(m_shake, std::max(shakeMetres, 0.0f) * share * weight);
    }
}

void FollowCamera::Update() {
    CarController* car = target.Get();
    if (!car) {
        return;
    }
    if (m_following != target) {
        Snap();
        return;
    }
    const float dt = GetWorld().Clock().DeltaTime();
    FollowReversing(*car, dt);
    FollowHits(*car, dt);
    const Vec3 forward = car->GetTransform().Forward();
    // A vehicle pointing straight up or down has no heading: keep the last one.
    if (forward.x * forward.x + forward.z * forward.z > 1e-6f) {
        const float k = 1.0f - std::exp(-turnSharpness * dt);
        m_yaw += DeltaAngle(m_yaw, YawOf(forward)) * k;
    }
    Transform& own = GetTransform();
    Vec3 look = LookPoint();
    const float k = 1.0f - std::exp(-followSharpness * dt);
    m_place = math::Lerp(m_place, Place(), k);
    // A wall in the way brings it forward at once; going back out, it eases.
    const Vec3 free = Unblocked(look, m_place);
    const float full = glm::distance(look, m_place);
    const float reach = full > 1e-3f ? glm::distance(look, free) / full : 1.0f;
    m_reach = reach < m_reach ? reach : m_reach + (reach - m_reach) * (1.0f - std::exp(-2.0f * dt));
    FollowView(m_reach);
    Vec3 at = look + (m_place - look) * m_reach;
    if (m_shake > 1e-4f) {
        // The same share of the picture on every screen: the zoom that moved the camera out.
        const auto time = static_cast<float>(GetWorld().Clock().Time());
        const Vec3 across = own.Right() * std::sin(time * kShakeRateAcross + 0.3f);
        const Vec3 up = own.Up() * (0.7f * std::sin(time * kShakeRateUp + 1.1f));
        const Vec3 jolt = (across + up) * (m_shake * Zoom());
        at += jolt;
        look += jolt * 0.5f;
    }
    own.SetPosition(at);
    Aim(look);
}

} // namespace engine
