#include "engine/vehicle/follow_camera.h"

#include "engine/media/camera.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/world.h"
#include "engine/vehicle/car_controller.h"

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

constexpr float kWallMargin = 0.6f; // metres kept between the camera and a wall it came forward to

} // namespace

float FollowCamera::Zoom() const {
    const Camera* camera = GetComponent<Camera>();
    if (!camera || referenceFieldOfView <= 0.0f) {
        return 1.0f;
    }
    // The narrower of the view's two angles: a tall screen's is across it, a wide one's up it.
    const float halfUp = std::tan(glm::radians(std::clamp(camera->fieldOfView, 1.0f, 170.0f)) * 0.5f);
    const float halfNarrow = halfUp * std::min(camera->Aspect(), 1.0f);
    return std::tan(glm::radians(std::clamp(referenceFieldOfView, 1.0f, 170.0f)) * 0.5f) /
           std::max(halfNarrow, 1e-4f);
}

Vec3 FollowCamera::LookPoint() const {
    const CarController* car = target.Get();
    if (!car) {
        return GetTransform().Position() + GetTransform().Forward();
    }
    const Vec3 ahead = math::AngleAxis(m_yaw, math::kUp) * math::kForward;
    return car->GetTransform().Position() + Vec3(0.0f, lookHeight, 0.0f) + ahead * (lookAhead * Zoom());
}

Vec3 FollowCamera::Place() const {
    const Vec3 origin = target.Get()->GetTransform().Position();
    return origin + math::AngleAxis(m_yaw, math::kUp) * (Vec3(0.0f, height, -distance) * Zoom());
}

Vec3 FollowCamera::Unblocked(Vec3 look, Vec3 place) const {
    auto* physics = GetWorld().Find<PhysicsWorld>();
    const Vec3 way = place - look;
    const float length = glm::length(way);
    if (!avoidWalls || !physics || length < 1e-3f) {
        return place;
    }
    const Vec3 direction = way / length;
    // Past moving bodies (a car behind the coach) to the first thing that stays put.
    float from = 0.0f;
    for (int tries = 0; tries < 6 && from < length; ++tries) {
        const auto hit = physics->Raycast(look + direction * from, direction, length - from, kAllLayers,
                                          QueryTriggers::Ignore);
        if (!hit) {
            break;
        }
        if (!hit->rigidBody) {
            return look + direction * std::max(0.0f, from + hit->distance - kWallMargin);
        }
        from += hit->distance + 0.05f;
    }
    return place;
}

void FollowCamera::Aim(Vec3 look) {
    Transform& own = GetTransform();
    own.LookAt(look);
    const Camera* camera = GetComponent<Camera>();
    if (screenDrop != 0.0f && camera) {
        const float halfUp = std::tan(glm::radians(std::clamp(camera->fieldOfView, 1.0f, 170.0f)) * 0.5f);
        const float tilt = glm::degrees(std::atan(std::clamp(screenDrop, -1.0f, 1.0f) * halfUp));
        // A positive turn about the camera's own +X looks down; up is the other way.
        own.SetRotation(own.Rotation() * math::AngleAxis(-tilt, math::kRight));
    }
}

void FollowCamera::Snap() {
    CarController* car = target.Get();
    m_following = target;
    if (!car) {
        return;
    }
    m_yaw = YawOf(car->GetTransform().Forward());
    const Vec3 look = LookPoint();
    const Vec3 place = Unblocked(look, Place());
    m_place = Place();
    m_reach = 1.0f;
    GetTransform().SetPosition(place);
    Aim(look);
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
    const Vec3 forward = car->GetTransform().Forward();
    // A vehicle pointing straight up or down has no heading: keep the last one.
    if (forward.x * forward.x + forward.z * forward.z > 1e-6f) {
        const float k = 1.0f - std::exp(-turnSharpness * dt);
        m_yaw += DeltaAngle(m_yaw, YawOf(forward)) * k;
    }
    Transform& own = GetTransform();
    const Vec3 look = LookPoint();
    const float k = 1.0f - std::exp(-followSharpness * dt);
    m_place = math::Lerp(m_place, Place(), k);
    // A wall in the way brings it forward at once; going back out, it eases.
    const Vec3 free = Unblocked(look, m_place);
    const float full = glm::distance(look, m_place);
    const float reach = full > 1e-3f ? glm::distance(look, free) / full : 1.0f;
    m_reach = reach < m_reach ? reach : m_reach + (reach - m_reach) * (1.0f - std::exp(-2.0f * dt));
    own.SetPosition(look + (m_place - look) * m_reach);
    Aim(look);
}

} // namespace engine
