/*
 * Turns the gaps around the coach into beeps while the player drives. Each time a driving phase
 * begins, TakeCones stores the coach's footprint and the level's cones, and Update measures
 * against that copy every frame. RearGap casts rays behind the coach and ConeGap measures from its
 * corners; Update keeps whichever is nearer for its own range in m_nearest and m_range. That pair
 * then sets both the time between beeps and their volume.
 */
#include "play/ParkingSensors.h"

#include "engine/media/audio.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/world.h"
#include "engine/vehicle/car_controller.h"
#include "play/BusProperties.h"
#include "play/GameManager.h"
#include "play/LevelProperties.h"
#include "play/internal/walk_below.h"
#include "play/play_constants.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// Backing: rolling backwards, or reverse asked for from a standstill.
constexpr float kReverseKmh = -0.3f;
constexpr float kStillKmh = 0.5f;
// The rear sensors sit this high, clear of kerbs and the road, and this far in from the corners.
constexpr float kSensorHeight = 0.5f;
constexpr float kSensorInset = 0.2f;
// A ray starts this far behind the rear, outside the coach's own body.
constexpr float kSensorOut = 0.05f;

} // namespace

void ParkingSensors::Describe(engine::TypeBuilder<ParkingSensors>& t) {
    t.Field("clip", &ParkingSensors::clip);
    t.Field("rearMetres", &ParkingSensors::rearMetres, engine::FieldRange::Positive());
    t.Field("coneMetres", &ParkingSensors::coneMetres, engine::FieldRange::Positive());
    t.Field("slowestSeconds", &ParkingSensors::slowestSeconds, engine::FieldRange::Positive());
    t.Field("fastestSeconds", &ParkingSensors::fastestSeconds, engine::FieldRange::Positive());
    t.Field("quietVolume", &ParkingSensors::quietVolume);
}

void ParkingSensors::OnEnable() {
    m_listening = LevelFlow::In(GetWorld()).Listen([this](const LevelEvent& event) { OnFlow(event); });
    // The level may already be driving when this is enabled, with no phase change left to hear, so
    // the cones are taken at once.
    if (LevelFlow::In(GetWorld()).IsDriving()) {
        TakeCones();
    }
}

void ParkingSensors::OnDisable() {
    // The listener captures this, so it must not outlive the time the component is enabled.
    m_listening.Reset();
}

void ParkingSensors::OnFlow(const LevelEvent& event) {
    if (event.kind == LevelEvent::Kind::PhaseChanged &&
        (event.phase == LevelPhase::DrivingToStop || event.phase == LevelPhase::DrivingToBay)) {
        TakeCones();
    }
}

void ParkingSensors::TakeCones() {
    // Emptied before any return, so a missing level leaves no cones from an earlier leg.
    m_cones.clear();
    GameManager* manager = GameManager::instance.Get();
    LevelProperties* level = manager ? manager->CurrentLevel() : nullptr;
    if (BusProperties* bus = manager ? manager->busModel.Get() : nullptr) {
        m_footprint = CoachFootprint::Of(bus->Owner());
    }
    if (!level) {
        return;
    }
    play::WalkBelow(level->Owner(), [&](engine::SceneObject& object) {
        if (object.Layer() == play::layers::kWatched) {
            if (engine::RigidBody* body = object.GetComponent<engine::RigidBody>()) {
                m_cones.emplace_back(body);
            }
        }
    });
}

float ParkingSensors::IntervalFor(float metres, float range) const {
    const float share = std::clamp(range > 0.0f ? metres / range : 1.0f, 0.0f, 1.0f);
    return fastestSeconds + (slowestSeconds - fastestSeconds) * share;
}

float ParkingSensors::RearGap(const engine::SceneObject& coach, const engine::RigidBody* own) const {
    engine::PhysicsWorld* physics = GetWorld().Find<engine::PhysicsWorld>();
    if (!physics) {
        return std::numeric_limits<float>::infinity();
    }
    const engine::Transform& t = coach.GetTransform();
    const engine::Vec3 back = -t.Forward();
    // The footprint is flat, so its y runs along the coach's length: 12 m centred on 0 puts the
    // rays' start at -6.05.
    const float rear = m_footprint.centre.y - m_footprint.size.y * 0.5f - kSensorOut;
    const float half = m_footprint.size.x * 0.5f - kSensorInset;
    float nearest = std::numeric_limits<float>::infinity();
    for (float across : {-half, 0.0f, half}) {
        const engine::Vec3 from = t.TransformPoint({m_footprint.centre.x + across, kSensorHeight, rear});
        const auto hit =
            physics->Raycast(from, back, rearMetres, engine::kAllLayers, engine::QueryTriggers::Ignore);
        // The coach's own body is not an obstacle. Without one to compare with, whatever the ray
        // hits counts.
        if (hit && (!own || hit->rigidBody != own)) {
            nearest = std::min(nearest, hit->distance);
        }
    }
    return nearest;
}

// Measures over the ground in the coach's own space, from each corner to the cone's position
// rather than its surface; height plays no part. Cones that no longer exist are skipped, and with
// none left the result is infinity.
float ParkingSensors::ConeGap(const engine::SceneObject& coach) const {
    float nearest = std::numeric_limits<float>::infinity();
    const engine::Transform& t = coach.GetTransform();
    for (const engine::Ref<engine::RigidBody>& cone : m_cones) {
        if (const engine::RigidBody* body = cone.Get()) {
            // From the corners, where a coach clips a cone; those alongside its flanks it passes.
            const engine::Vec3 local = t.InverseTransformPoint(body->GetTransform().Position());
            for (float sx : {-0.5f, 0.5f}) {
                for (float sz : {-0.5f, 0.5f}) {
                    const engine::Vec2 corner = m_footprint.centre + m_footprint.size * engine::Vec2(sx, sz);
                    nearest = std::min(nearest, glm::distance(corner, engine::Vec2(local.x, local.z)));
                }
            }
        }
    }
    return nearest;
}

void ParkingSensors::Update() {
    // Reset first, so every early return below leaves Nearest() reporting infinity rather than
    // last frame's gap.
    m_nearest = std::numeric_limits<float>::infinity();
    const LevelPhase phase = LevelFlow::In(GetWorld()).Phase();
    GameManager* manager = GameManager::instance.Get();
    BusProperties* bus = manager ? manager->busModel.Get() : nullptr;
    const engine::CarController* car = bus ? bus->vehicleController.Get() : nullptr;
    if ((phase != LevelPhase::DrivingToStop && phase != LevelPhase::DrivingToBay) || !car ||
        !car->IsObeyingInput()) {
        return;
    }
    const float kmh = car->CurrentSpeed();
    // Rolling back faster than 0.3 km/h is enough by itself; a negative throttle counts only below
    // 0.5 km/h, so braking at speed while going forwards is not taken for backing.
    const bool backing = kmh < kReverseKmh || (car->Input().throttle < 0.0f && kmh < kStillKmh);
    // Backing is included because reverse asked for at a standstill has no speed yet, and cones
    // should be heard then too.
    const bool moving = std::fabs(kmh) > kStillKmh || backing;
    if (backing) {
        const float rear = RearGap(bus->Owner(), bus->rigidbody.Get());
        if (rear < rearMetres) {
            m_nearest = rear;
            m_range = rearMetres;
        }
    }
    if (moving) {
        const float cone = ConeGap(bus->Owner());
        // Compared as shares of their ranges, not as metres: a cone at 0.9 m of 1.5 (0.6) loses to
        // a wall at 1.5 m of 3 (0.5), although the cone is closer.
        if (cone < coneMetres && (!std::isfinite(m_nearest) || cone / coneMetres < m_nearest / m_range)) {
            m_nearest = cone;
            m_range = coneMetres;
        }
    }
    if (!std::isfinite(m_nearest)) {
        return;
    }
    const double now = GetWorld().Clock().Time();
    // The interval is worked out afresh each frame, so closing in shortens a wait already running.
    // m_lastBeep starts far in the past, which lets the first beep sound at once.
    if (now - m_lastBeep >= IntervalFor(m_nearest, m_range)) {
        m_lastBeep = now;
        const float share = std::clamp(m_nearest / m_range, 0.0f, 1.0f);
        if (auto* audio = GetWorld().Find<engine::Audio>()) {
            // With quietVolume at 0.5, halfway into the range plays at 1 - 0.5 x 0.5 = 0.75.
            audio->PlayOneShot(clip, 1.0f - (1.0f - quietVolume) * share);
        }
    }
}
