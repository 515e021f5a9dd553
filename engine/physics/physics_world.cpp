/*
 * Forwards the physics service's calls to the one Simulation it owns, which holds the Bullet
 * world, so the header needs only a forward declaration. The contact queries first turn components
 * into their simulation states; the other calls pass straight through.
 */
#include "engine/physics/physics_world.h"

#include "engine/physics/internal/simulation.h"

namespace engine {

PhysicsWorld::PhysicsWorld(PhysicsSettings settings)
    : m_simulation(std::make_unique<physics_internal::Simulation>(settings)) {}

// Defaulted here, not in the header, because unique_ptr can delete Simulation only where its type
// is complete.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::OnFixedStep(World& world, float stepSeconds) {
    m_simulation->Step(world, stepSeconds);
}

std::optional<RaycastHit> PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                                std::uint32_t layerMask, QueryTriggers triggers) {
    return m_simulation->Raycast(origin, direction, maxDistance, layerMask, triggers);
}

std::optional<ContactInfo> PhysicsWorld::NewContact(const Collider& self, const Collider& other) const {
    const auto* a = physics_internal::Access::State(self);
    const auto* b = physics_internal::Access::State(other);
    // A state is null while its component is not in a simulation, for example after RemoveBody.
    if (!a || !b) {
        return std::nullopt;
    }
    return m_simulation->NewContact(a, nullptr, *b);
}

std::optional<ContactInfo> PhysicsWorld::NewContact(const RigidBody& self, const Collider& other) const {
    const auto* a = physics_internal::Access::State(self);
    const auto* b = physics_internal::Access::State(other);
    if (!a || !b) {
        return std::nullopt;
    }
    // The body goes in the second slot and the collider slot stays null, the reverse of the
    // overload above.
    return m_simulation->NewContact(nullptr, a, *b);
}

Vec3 PhysicsWorld::Gravity() const {
    return m_simulation->Settings().gravity;
}

void PhysicsWorld::SetGravity(Vec3 gravity) {
    m_simulation->SetGravity(gravity);
}

// These are the values in use: substeps passed as 0 reads back as 1, and gravity follows
// SetGravity.
const PhysicsSettings& PhysicsWorld::Settings() const {
    return m_simulation->Settings();
}

std::int64_t PhysicsWorld::StepCount() const {
    return m_simulation->Steps();
}

std::size_t PhysicsWorld::BodyCount() const {
    return m_simulation->BodyCount();
}

std::size_t PhysicsWorld::ColliderCount() const {
    return m_simulation->ColliderCount();
}

} // namespace engine
