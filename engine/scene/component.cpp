/*
 * Gives components access to their object and world, and forwards their requests there. Enabling
 * goes to the world, which runs the hooks, while timed sequences and delayed calls go to the
 * world's scheduler with the component as their owner. Nearly everything here goes through
 * m_owner, so it must be set before use.
 */
#include "engine/scene/component.h"

#include "engine/scene/world.h"

namespace engine {

Component::~Component() = default;

Transform& Component::GetTransform() const {
    return m_owner->GetTransform();
}

World& Component::GetWorld() const {
    return m_owner->GetWorld();
}

Log& Component::Logger() const {
    return m_owner->GetWorld().Logger();
}

std::string_view Component::TypeName() const {
    return m_type ? std::string_view(m_type->name) : "Component";
}

// Answers from whether OnEnable has run, not from m_enabled, so a switch made during a batch does
// not show here at once.
bool Component::IsActiveAndEnabled() const {
    return m_enableCalled;
}

void Component::SetEnabled(bool enabled) {
    if (m_enabled == enabled || IsDestroyed()) {
        return;
    }
    m_enabled = enabled;
    World& world = GetWorld();
    // In a batch, before Awake or on an inactive object only the flag is recorded, and no hook
    // runs from here.
    if (world.m_batchDepth > 0 || !m_awoken || !m_owner->ActiveInHierarchy()) {
        return;
    }
    if (enabled) {
        world.ActivateComponent(*this);
    } else {
        world.DeactivateComponent(*this);
    }
}

RoutineId Component::StartRoutine(Routine routine) {
    if (IsDestroyed() || !m_owner->ActiveInHierarchy()) {
        Logger().Error("cannot start a timed sequence of {} on \"{}\": its object is inactive", TypeName(),
                       m_owner->Path());
        return {};
    }
    return GetWorld().Sequences().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) {
    GetWorld().Sequences().Stop(id);
}

void Component::StopAllRoutines() {
    GetWorld().Sequences().StopAll(*this);
}

void Component::Invoke(std::string_view operation, float delaySeconds) {
    // A component without type information has no operations, so it fails the assertion below.
    const OperationInfo* op = m_type ? m_type->FindOperation(operation) : nullptr;
    ENGINE_ASSERT(op, "Invoke names an operation the component does not register: add it with "
                      "t.Operation(name, &Type::Method) in the component's Describe");
    ENGINE_ASSERT(op->argument == ArgKind::None, "Invoke runs operations without arguments");
    if (IsDestroyed()) {
        return;
    }
    GetWorld().Sequences().Invoke(*this, *op, delaySeconds);
}

void Component::CancelInvoke() {
    GetWorld().Sequences().CancelInvokes(*this);
}

bool Component::IsInvoking(std::string_view operation) const {
    return GetWorld().Sequences().IsInvoking(*this, operation);
}

} // namespace engine
