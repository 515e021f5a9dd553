#include "engine/vehicle/follow_camera.h"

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

} // namespace

void FollowCamera::Snap() {
    CarController* car = target.Get();
    m_following = target;
    if (!car) {
        return;
    }
    const Transform& t = car->GetTransform();
    m_yaw = YawOf(t.Forward());
    const Vec3 place = t.Position() + math::AngleAxis(m_yaw, math::kUp) * Vec3(0.0f, height, -distance);
    GetTransform().SetPosition(place);
    GetTransform().LookAt(t.Position() + Vec3(0.0f, lookHeight, 0.0f));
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
    const Transform& t = car->GetTransform();
    const Vec3 forward = t.Forward();
    // A vehicle pointing straight up or down has no heading: keep the last one.
    if (forward.x * forward.x + forward.z * forward.z > 1e-6f) {
        const float k = 1.0f - std::exp(-turnSharpness * dt);
        m_yaw += DeltaAngle(m_yaw, YawOf(forward)) * k;
    }
    const Vec3 place = t.Position() + math::AngleAxis(m_yaw, math::kUp) * Vec3(0.0f, height, -distance);
    const float k = 1.0f - std::exp(-followSharpness * dt);
    Transform& own = GetTransform();
    own.SetPosition(math::Lerp(own.Position(), place, k));
    own.LookAt(t.Position() + Vec3(0.0f, lookHeight, 0.0f));
}

} // namespace engine
