#pragma once
// The physics world: a service on Bullet that simulates the world's rigid bodies and colliders.
// Provide it before creating bodies:
//
//   world.Provide<engine::PhysicsWorld>(std::make_unique<engine::PhysicsWorld>());
//
// It steps in the world's fixed steps (0.02 s of game time, after the components' FixedUpdate),
// so a paused clock holds physics. After each step it writes the bodies' poses back to their
// transforms and delivers the trigger and contact events of that step (see collider.h), in a
// stable order: by the creation order of the colliders involved, exits before entries.
//
// Runs are deterministic: the same scene and the same inputs give bit-identical poses.

#include "engine/math/math.h"
#include "engine/math/ray.h"
#include "engine/scene/service.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>

namespace engine {

class Collider;
class RigidBody;

namespace physics_internal {
class Simulation;
} // namespace physics_internal

struct PhysicsSettings {
    Vec3 gravity{0.0f, -9.81f, 0.0f}; // m/s²
    // Bullet steps per fixed step (1: one step of 0.02 s; 2: two of 0.01 s). Forces still change
    // velocity by force x 0.02 / mass per fixed step.
    int substeps = 1;
    // Bodies at rest for about 2 s sleep (cost nothing) until touched, pushed or moved.
    bool allowSleep = true;
};

// Layer masks: bit n selects layer n.
inline constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
constexpr std::uint32_t LayerBit(int layer) {
    return 1u << static_cast<unsigned>(layer);
}

enum class QueryTriggers {
    Collide, // trigger colliders are hit like solid ones (the usual engines' default)
    Ignore,
};

struct RaycastHit {
    Vec3 point{0.0f};               // where the ray meets the collider, world axes
    Vec3 normal{0.0f};              // the collider's surface normal there, unit length
    float distance = 0.0f;          // from the ray's origin, metres
    Collider* collider = nullptr;   // valid until its object is destroyed (keep a Ref to hold it)
    RigidBody* rigidBody = nullptr; // the body the collider belongs to, or nullptr when static
};

// How two solid colliders met, in the step in which they began touching.
struct ContactInfo {
    Vec3 point{0.0f};              // where they touch, world axes
    Vec3 normal{0.0f, 1.0f, 0.0f}; // unit, from the other collider towards the one asked about
    // m/s at which the two closed along the normal just before that step (a body's spin counted
    // at the point; a kinematic body counts as standing): the strength of a hit. Never negative.
    float closingSpeed = 0.0f;
};

class PhysicsWorld final : public Service {
public:
    explicit PhysicsWorld(PhysicsSettings settings = {});
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    FrameSlot Slot() const override { return {"physics", FramePhase::FixedSteps, frame_rank::kPhysics}; }
    void OnFixedStep(World& world, float stepSeconds) override;

    // The nearest collider on a layer in `layerMask` that the ray meets within `maxDistance`
    // metres, or nothing. `direction` need not be unit length; a zero direction meets nothing.
    std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction,
                                      float maxDistance = std::numeric_limits<float>::infinity(),
                                      std::uint32_t layerMask = kAllLayers,
                                      QueryTriggers triggers = QueryTriggers::Collide);
    std::optional<RaycastHit> Raycast(const Ray& ray,
                                      float maxDistance = std::numeric_limits<float>::infinity(),
                                      std::uint32_t layerMask = kAllLayers,
                                      QueryTriggers triggers = QueryTriggers::Collide) {
        return Raycast(ray.origin, ray.direction, maxDistance, layerMask, triggers);
    }

    // For a receiver of OnCollisionEnter: how `other` and `self` (or any solid collider of the
    // body `self`) met, when they began touching in the last step; nothing otherwise. Valid from
    // that step's events until the next step.
    std::optional<ContactInfo> NewContact(const Collider& self, const Collider& other) const;
    std::optional<ContactInfo> NewContact(const RigidBody& self, const Collider& other) const;

    Vec3 Gravity() const;
    void SetGravity(Vec3 gravity);
    const PhysicsSettings& Settings() const;

    // Fixed steps simulated so far.
    std::int64_t StepCount() const;
    std::size_t BodyCount() const;
    std::size_t ColliderCount() const;

    // The engine's own access to the simulation (the vehicle package, benchmarks).
    physics_internal::Simulation& Internal() { return *m_simulation; }

private:
    std::unique_ptr<physics_internal::Simulation> m_simulation;
};

} // namespace engine
