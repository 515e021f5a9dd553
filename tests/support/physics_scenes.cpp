/*
 * Builds small physics objects in a world, ready for a test to step. The makers share one pattern:
 * open a lifecycle batch, create a named object, place it, add and set its components, and return
 * a reference to it. The batch lives until the maker returns, so it spans the whole set-up. Adding
 * a RigidBody is what sets the loose bodies and the coach apart from the static ground and trigger
 * zones.
 */
#include "tests/support/physics_scenes.h"

#include "engine/media/shape.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/vehicle/car_controller.h"

#include <memory>

namespace enginetest {

using engine::Vec3;

// The world takes ownership of the physics world; the caller gets only a reference.
engine::PhysicsWorld& ProvidePhysics(engine::World& world, engine::PhysicsSettings settings) {
    return world.Provide<engine::PhysicsWorld>(std::make_unique<engine::PhysicsWorld>(settings));
}

engine::SceneObject& MakeGround(engine::World& world, float size) {
    engine::World::LifecycleBatch batch(world);
    auto& ground = world.CreateObject("Ground");
    // The box is 1 m thick and centred on its position, so it reaches from y = -1 to y = 0.
    ground.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
    ground.AddComponent<engine::BoxCollider>().size = {size, 1.0f, size};
    auto& shape = ground.AddComponent<engine::Shape>();
    shape.size = {size, 1.0f, size};
    shape.color = engine::Color::FromBytes(90, 140, 70);
    return ground;
}

engine::SceneObject& MakeBox(engine::World& world, const std::string& name, Vec3 position, Vec3 size,
                             float mass) {
    engine::World::LifecycleBatch batch(world);
    auto& box = world.CreateObject(name);
    // This is the middle of the box, not its foot: one 2 m high rests on the ground at y = 1.
    box.GetTransform().SetPosition(position);
    box.AddComponent<engine::RigidBody>().SetMass(mass);
    box.AddComponent<engine::BoxCollider>().size = size;
    box.AddComponent<engine::Shape>().size = size;
    return box;
}

engine::SceneObject& MakeBall(engine::World& world, const std::string& name, Vec3 position, float radius,
                              float mass) {
    engine::World::LifecycleBatch batch(world);
    auto& ball = world.CreateObject(name);
    ball.GetTransform().SetPosition(position);
    ball.AddComponent<engine::RigidBody>().SetMass(mass);
    ball.AddComponent<engine::SphereCollider>().radius = radius;
    auto& shape = ball.AddComponent<engine::Shape>();
    shape.kind = engine::ShapeKind::Sphere;
    // A shape's size is its full width, so a radius of 0.5 needs 1 on each axis to match the
    // collider.
    shape.size = Vec3(2.0f * radius);
    return ball;
}

engine::SceneObject& MakeTriggerBox(engine::World& world, const std::string& name, Vec3 position, Vec3 size,
                                    int layer) {
    engine::World::LifecycleBatch batch(world);
    auto& zone = world.CreateObject(name);
    zone.SetLayer(layer);
    zone.GetTransform().SetPosition(position);
    // The zone gets no Shape, unlike the other objects here, so it has a collider but no visible
    // form of its own.
    auto& box = zone.AddComponent<engine::BoxCollider>();
    box.size = size;
    box.isTrigger = true;
    return zone;
}

engine::SceneObject& MakeCoach(engine::World& world, Vec3 position, float yawDegrees) {
    engine::World::LifecycleBatch batch(world);
    auto& coach = world.CreateObject("Coach");
    coach.SetTag("Player");
    coach.GetTransform().SetPositionAndRotation(position,
                                                engine::math::AngleAxis(yawDegrees, engine::math::kUp));
    auto& body = coach.AddComponent<engine::RigidBody>();
    body.SetMass(12000.0f);
    // Measured from the origin at ground level. It lies below the shell's middle (1.95), which
    // makes the coach harder to tip over.
    body.SetCenterOfMass({0.0f, 1.1f, 0.0f});
    body.SetAngularDrag(0.5f);
    coach.AddComponent<engine::CarController>();

    auto& shell = world.CreateObject("Shell", &coach);
    // The collider is on this child and the body on the root, so both carry the tag: a test for
    // "Player" succeeds on either object.
    shell.SetTag("Player");
    // With a height of 2.7 the shell reaches from 0.6 to 3.3, which leaves it 0.6 m clear of the
    // ground when the coach's origin is on it.
    shell.GetTransform().SetLocalPosition({0.0f, 1.95f, 0.0f});
    const Vec3 size{2.5f, 2.7f, 12.0f};
    shell.AddComponent<engine::BoxCollider>().size = size;
    auto& paint = shell.AddComponent<engine::Shape>();
    paint.size = size;
    paint.color = engine::Color::FromBytes(230, 180, 40);
    return coach;
}

} // namespace enginetest
