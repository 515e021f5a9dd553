#pragma once
// A rigid body: its object moves under gravity, forces and contacts, simulated by the world's
// PhysicsWorld service in fixed steps of 0.02 s of game time. The body's shape is made of the
// colliders on its object and on the objects below it (down to the next rigid body); a body
// without colliders moves but touches nothing.
//
// The transform and the body are one: writing the object's transform moves the body there at
// once and keeps its velocity (a teleport), and after each step the body's pose is written back
// to the transform. Values set before the body is enabled (from the scene file or in code) are
// used when it is enabled; setters apply at once.
//
// Without a PhysicsWorld in the world the body keeps its values but does not move (a warning is
// logged when it is enabled).

#include "engine/math/math.h"
#include "engine/scene/component.h"
#include "engine/scene/type_info.h"

namespace engine {

namespace physics_internal {
struct Access;
struct BodyState;
} // namespace physics_internal

// Constraint flags, summed as the editor data writes them: 126 freezes everything, 0 nothing.
// Frozen position axes are world axes; a frozen rotation axis stops turning about that world axis.
struct Constraint {
    static constexpr int None = 0;
    static constexpr int FreezePositionX = 2;
    static constexpr int FreezePositionY = 4;
    static constexpr int FreezePositionZ = 8;
    static constexpr int FreezePosition = 14;
    static constexpr int FreezeRotationX = 16;
    static constexpr int FreezeRotationY = 32;
    static constexpr int FreezeRotationZ = 64;
    static constexpr int FreezeRotation = 112;
    static constexpr int FreezeAll = 126;
};

enum class ForceMode {
    Force,          // newtons, acting over the next fixed step: velocity change = force x 0.02 s / mass
    Acceleration,   // m/s², over the next fixed step, whatever the mass
    Impulse,        // newton-seconds, at once: velocity change = impulse / mass
    VelocityChange, // m/s, at once, whatever the mass
};

class RigidBody final : public Component {
public:
    static constexpr const char* kTypeName = "RigidBody";
    static void Describe(TypeBuilder<RigidBody>& t) {
        // A body of no mass, or of a drag that pushes, loads and then cannot be driven or stopped.
        t.Field("mass", &RigidBody::m_mass, FieldRange::Positive());
        t.Field("drag", &RigidBody::m_drag, FieldRange::AtLeast(0.0));
        t.Field("angularDrag", &RigidBody::m_angularDrag, FieldRange::AtLeast(0.0));
        t.Field("useGravity", &RigidBody::m_useGravity);
        t.Field("isKinematic", &RigidBody::m_isKinematic);
        t.Field("constraints", &RigidBody::m_constraints, FieldRange{0.0, true, Constraint::FreezeAll});
        t.Field("centerOfMass", &RigidBody::m_centerOfMass);
    }

    RigidBody() = default;
    ~RigidBody() override;

    void OnEnable() override;
    void OnDisable() override;

    // Kilograms; values below 0.0001 count as 0.0001.
    float Mass() const { return m_mass; }
    void SetMass(float kg);
    // Linear drag per second (0: none); angular drag likewise (0.05 unless set).
    float Drag() const { return m_drag; }
    void SetDrag(float perSecond);
    float AngularDrag() const { return m_angularDrag; }
    void SetAngularDrag(float perSecond);
    bool UseGravity() const { return m_useGravity; }
    void SetUseGravity(bool use);
    // A kinematic body is moved only by writing its transform; it pushes others and is not pushed.
    bool IsKinematic() const { return m_isKinematic; }
    void SetKinematic(bool kinematic);
    // Sum of Constraint flags. The setter applies at once: velocity along frozen axes is dropped,
    // and frozen coordinates hold exactly from then on.
    int Constraints() const { return m_constraints; }
    void SetConstraints(int flags);
    // Metres in the object's own axes from its origin; (0, 0, 0) unless set.
    Vec3 CenterOfMass() const { return m_centerOfMass; }
    void SetCenterOfMass(Vec3 local);

    // World axes, m/s.
    Vec3 Velocity() const;
    void SetVelocity(Vec3 velocity);
    // World axes, degrees per second.
    Vec3 AngularVelocity() const;
    void SetAngularVelocity(Vec3 degreesPerSecond);

    // `force` in world axes (see ForceMode for what each mode means). Kinematic bodies ignore forces.
    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);

    // A body at rest for about 2 s sleeps until something touches, pushes or moves it.
    bool IsSleeping() const;
    void WakeUp();

private:
    friend struct physics_internal::Access;

    float m_mass = 1.0f;
    float m_drag = 0.0f;
    float m_angularDrag = 0.05f;
    bool m_useGravity = true;
    bool m_isKinematic = false;
    int m_constraints = Constraint::None;
    Vec3 m_centerOfMass{0.0f};
    // Kept while the body is not simulated, and taken up when it is enabled.
    Vec3 m_velocity{0.0f};
    Vec3 m_angularVelocity{0.0f};
    physics_internal::BodyState* m_state = nullptr; // owned by the PhysicsWorld while enabled
};

} // namespace engine
