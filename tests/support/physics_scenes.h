#pragma once
// Small physics scenes that the tests and the physics benchmark share: a ground, loose bodies and
// a coach laid out as the bus templates are (a body on the root, its shell collider on a child).

#include "engine/math/math.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/world.h"

#include <string>

namespace enginetest {

engine::PhysicsWorld& ProvidePhysics(engine::World& world, engine::PhysicsSettings settings = {});

// A static box whose top face is the plane y = 0, `size` metres on a side.
engine::SceneObject& MakeGround(engine::World& world, float size = 400.0f);

// A dynamic body with one box collider (and a matching shape).
engine::SceneObject& MakeBox(engine::World& world, const std::string& name, engine::Vec3 position,
                             engine::Vec3 size, float mass);
engine::SceneObject& MakeBall(engine::World& world, const std::string& name, engine::Vec3 position,
                              float radius, float mass);

// A static trigger box on `layer`.
engine::SceneObject& MakeTriggerBox(engine::World& world, const std::string& name, engine::Vec3 position,
                                    engine::Vec3 size, int layer);

// A 12 t coach standing with its origin at `position` (on the ground), facing `yawDegrees`: root
// "Coach" (tag "Player") with RigidBody and CarController, child "Shell" (tag "Player") with the
// box collider of the body.
engine::SceneObject& MakeCoach(engine::World& world, engine::Vec3 position, float yawDegrees = 0.0f);

} // namespace enginetest
