#pragma once
// Colliders give an object a shape in the physics world: a box, a sphere or a capsule, scaled by
// the object's world scale and offset by `center` in its own axes. A collider on an object with a
// rigid body, or below one, is part of that body; any other collider is static.
//
// A trigger collider (`isTrigger`) stops nothing: it reports OnTriggerEnter and OnTriggerExit
// when another collider begins and ends overlapping it. Solid colliders report OnCollisionEnter
// when they begin touching. As in the usual engines, a pair reports only when at least one of the
// two belongs to a rigid body (two static colliders never do), and two solid colliders only when
// at least one body is not kinematic. Events reach every component of the collider's object and,
// when the collider belongs to a body on an ancestor, of the body's object too; the argument is
// the other collider, whose object's layer and tag tell what was met. A collider disabled or
// destroyed while it touches something reports no exit.
//
// The shape, the trigger flag and the scale are read when the collider first takes part (at the
// next physics step or ray cast after it is enabled): to change them later, disable and enable it.
//
// Its material: `friction` multiplies with the other collider's, as Bullet combines them (two
// colliders at the default 0.5 grip each other at 0.25); `bounciness` is the share of the closing
// speed two colliders part with, the larger of the two counting (0 for both: they do not bounce),
// and only above a closing speed of 0.2 m/s, so that resting things stay at rest. The material of
// a rigid body is its first solid collider's. `surface` says what a wheel on it rolls on, for a
// vehicle's feel and what it reports; the simulation itself never reads it. Friction and
// bounciness are read with the shape.

#include "engine/math/math.h"
#include "engine/scene/component.h"
#include "engine/scene/type_info.h"

namespace engine {

class RigidBody;

// What the ground is, where a wheel stands on it.
enum class Surface {
    Unknown, // not said (a test's ground, a box)
    Road,    // asphalt and paved yards: where a vehicle belongs
    Pavement,
    Grass,
};

namespace physics_internal {
struct Access;
struct ColliderState;
} // namespace physics_internal

// A collider's shape before the object's scale.
struct ColliderGeometry {
    enum class Kind { Box, Sphere, Capsule };
    Kind kind = Kind::Box;
    Vec3 size{1.0f};     // box edges, metres
    float radius = 0.5f; // sphere and capsule
    float height = 2.0f; // capsule, end to end
    int axis = 1;        // capsule: 0 = X, 1 = Y, 2 = Z
};

class Collider : public Component {
public:
    ~Collider() override;

    void OnEnable() override;
    void OnDisable() override;

    virtual ColliderGeometry Geometry() const = 0;

    // The enabled rigid body this collider belongs to (on its object or an ancestor), or nullptr.
    RigidBody* AttachedRigidBody() const;

    bool isTrigger = false;             // reports overlaps instead of stopping things
    Vec3 center{0.0f};                  // offset of the shape's centre, in the object's axes (metres, scaled)
    float friction = 0.5f;              // 0 (ice) .. about 1 (rubber on dry asphalt); see above
    float bounciness = 0.0f;            // 0 .. 1
    Surface surface = Surface::Unknown; // for wheels on it

protected:
    template <class T>
    static void DescribeCollider(TypeBuilder<T>& t) {
        t.template Field<bool>("isTrigger", &T::isTrigger);
        t.template Field<Vec3>("center", &T::center);
        t.template Field<float>("friction", &T::friction);
        t.template Field<float>("bounciness", &T::bounciness);
        t.template Field<Surface>("surface", &T::surface,
                                  {{"Unknown", 0}, {"Road", 1}, {"Pavement", 2}, {"Grass", 3}});
    }

private:
    friend struct physics_internal::Access;
    physics_internal::ColliderState* m_state = nullptr; // owned by the PhysicsWorld while enabled
};

class BoxCollider final : public Collider {
public:
    static constexpr const char* kTypeName = "BoxCollider";
    static void Describe(TypeBuilder<BoxCollider>& t) {
        DescribeCollider(t);
        t.Field("size", &BoxCollider::size);
    }
    ColliderGeometry Geometry() const override;

    Vec3 size{1.0f}; // edge lengths in metres before scale
};

class SphereCollider final : public Collider {
public:
    static constexpr const char* kTypeName = "SphereCollider";
    static void Describe(TypeBuilder<SphereCollider>& t) {
        DescribeCollider(t);
        t.Field("radius", &SphereCollider::radius);
    }
    ColliderGeometry Geometry() const override;

    float radius = 0.5f; // metres before scale (the largest scale axis applies)
};

enum class CapsuleAxis { X, Y, Z };

class CapsuleCollider final : public Collider {
public:
    static constexpr const char* kTypeName = "CapsuleCollider";
    static void Describe(TypeBuilder<CapsuleCollider>& t) {
        DescribeCollider(t);
        t.Field("radius", &CapsuleCollider::radius);
        t.Field("height", &CapsuleCollider::height);
        t.Field("direction", &CapsuleCollider::direction, {{"X", 0}, {"Y", 1}, {"Z", 2}});
    }
    ColliderGeometry Geometry() const override;

    float radius = 0.5f;                    // metres before scale
    float height = 2.0f;                    // end to end, metres before scale; at least 2 x radius
    CapsuleAxis direction = CapsuleAxis::Y; // the long axis, in the object's axes
};

} // namespace engine
