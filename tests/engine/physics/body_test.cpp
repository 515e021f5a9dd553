// Rigid bodies: forces, constraints, the clock, transform writes, kinematic bodies, determinism.

#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "tests/support/engine_test.h"
#include "tests/support/physics_scenes.h"

#include <cstring>
#include <vector>

namespace {

using engine::ForceMode;
using engine::RigidBody;
using engine::Vec3;
using enginetest::EngineTest;

// Checks rigid bodies by stepping the world's clock and comparing velocities, poses and ray hits
// with values worked out by hand. The fixture provides a PhysicsWorld before each test. A test
// then makes a box, sets state on its RigidBody, steps, and reads the result back from the body or
// its transform. ResetWorld leaves a world without physics, so a test that calls it must provide
// physics again before it makes bodies that should move. Exact comparisons are used where a body
// must not move at all, tolerances where it is integrated.
class PhysicsBody : public EngineTest {
protected:
    PhysicsBody() { physics = &enginetest::ProvidePhysics(world()); }

    // Gravity is off, so a change in velocity comes from what the test applies and not from
    // falling. The box is centred at y 10 with its faces half a metre away, which the ray
    // distances below depend on.
    RigidBody& FloatingBox(float mass) {
        auto& box = enginetest::MakeBox(world(), "Box", {0.0f, 10.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, mass);
        auto& body = *box.GetComponent<RigidBody>();
        body.SetUseGravity(false);
        return body;
    }
    // Exactly one fixed step: a frame of 0.02 s of game time.
    void OneFixedStep() { world().Step(0.02); }

    // Not owned. The pointer is good only until the world is reset or given another PhysicsWorld.
    engine::PhysicsWorld* physics = nullptr;
};

TEST_F(PhysicsBody, ForceModesChangeVelocityAsTheyPromise) {
    struct Row {
        const char* why;
        float mass;
        ForceMode mode;
        float push;
        float expected; // x velocity after one fixed step of 0.02 s
    };
    // Worked for one step of 0.02 s: a force gives push / mass * 0.02, so 1000 / 2 * 0.02 = 10; an
    // acceleration leaves mass out, 1000 * 0.02 = 20; an impulse leaves time out, 10 / 4 = 2.5; a
    // velocity change leaves out both.
    const Row rows[] = {
        {"a launch: mass 1, thrust 1000, continuous force", 1.0f, ForceMode::Force, 1000.0f, 20.0f},
        {"twice the mass, half the change", 2.0f, ForceMode::Force, 1000.0f, 10.0f},
        {"acceleration ignores mass", 5.0f, ForceMode::Acceleration, 1000.0f, 20.0f},
        {"impulse: newton-seconds over mass", 4.0f, ForceMode::Impulse, 10.0f, 2.5f},
        {"velocity change: as given", 7.0f, ForceMode::VelocityChange, 3.0f, 3.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        // Each row gets a fresh world, so the boxes of earlier rows, made at the same spot, cannot
        // touch this one.
        ResetWorld();
        physics = &enginetest::ProvidePhysics(world());
        RigidBody& body = FloatingBox(row.mass);
        OneFixedStep(); // the body is simulated from its first step
        body.AddForce({row.push, 0.0f, 0.0f}, row.mode);
        OneFixedStep();
        EXPECT_NEAR(body.Velocity().x, row.expected, 1e-3f) << row.why;
        // A force acts for one step only.
        OneFixedStep();
        EXPECT_NEAR(body.Velocity().x, row.expected, 1e-3f) << row.why;
    }
}

TEST_F(PhysicsBody, ForceLastsTheWholeFixedStepWhenBulletSubsteps) {
    ResetWorld();
    engine::PhysicsSettings settings;
    // With four substeps of 0.005 s, a force that acted in the first substep alone would give 5
    // m/s instead of the 20 expected below.
    settings.substeps = 4;
    enginetest::ProvidePhysics(world(), settings);
    RigidBody& body = FloatingBox(1.0f);
    OneFixedStep();
    body.AddForce({1000.0f, 0.0f, 0.0f});
    OneFixedStep();
    EXPECT_NEAR(body.Velocity().x, 20.0f, 1e-3f);
}

TEST_F(PhysicsBody, ForceWakesASleepingBody) {
    enginetest::MakeGround(world(), 20.0f);
    auto& box = enginetest::MakeBox(world(), "Box", {0.0f, 0.5f, 0.0f}, {1.0f, 1.0f, 1.0f}, 1.0f);
    auto& body = *box.GetComponent<RigidBody>();
    StepSeconds(4.0);
    // An assertion, since waking proves nothing if the box never fell asleep.
    ASSERT_TRUE(body.IsSleeping());
    body.AddForce({0.0f, 1000.0f, 0.0f});
    OneFixedStep();
    EXPECT_FALSE(body.IsSleeping());
    // The push alone gives 1000 / 1 * 0.02 = 20 m/s; the lower bound leaves room for gravity and
    // the ground contact.
    EXPECT_GT(body.Velocity().y, 15.0f);
}

TEST_F(PhysicsBody, FreezeAllHoldsExactlyAndNoneReleases) {
    RigidBody& body = FloatingBox(1.0f);
    body.SetUseGravity(true);
    body.SetVelocity({3.0f, 0.0f, 1.0f});
    body.SetAngularVelocity({0.0f, 90.0f, 45.0f});
    StepSeconds(0.5);
    body.SetConstraints(engine::Constraint::FreezeAll);
    EXPECT_EQ(body.Constraints(), 126);
    // Read before any step: freezing itself must clear both velocities, not the next simulation
    // step.
    EXPECT_EQ(body.Velocity(), Vec3(0.0f));
    EXPECT_EQ(body.AngularVelocity(), Vec3(0.0f));
    // Taken after the freeze, so the exact comparisons below allow no drift over two seconds.
    const Vec3 position = body.GetTransform().Position();
    const engine::Quat rotation = body.GetTransform().Rotation();
    body.AddForce({500.0f, 500.0f, 0.0f});
    StepSeconds(2.0);
    EXPECT_EQ(body.GetTransform().Position(), position);
    EXPECT_EQ(body.GetTransform().Rotation(), rotation);
    EXPECT_EQ(body.Velocity(), Vec3(0.0f));

    body.SetConstraints(engine::Constraint::None);
    EXPECT_EQ(body.Constraints(), 0);
    StepSeconds(0.5);
    // Free fall from rest covers about 1.2 m in half a second at 9.81 m/s². The velocity from
    // before the freeze must not come back, nor the force added during it.
    EXPECT_LT(body.GetTransform().Position().y, position.y - 1.0f); // falls again
}

TEST_F(PhysicsBody, FrozenAxesHoldWhileOthersMove) {
    RigidBody& body = FloatingBox(1.0f);
    body.SetUseGravity(true);
    // Set before the velocity, because the test is about how SetVelocity filters a value against
    // constraints already in place.
    body.SetConstraints(engine::Constraint::FreezePositionY | engine::Constraint::FreezeRotation);
    body.SetVelocity({2.0f, 5.0f, 0.0f}); // the frozen part is dropped
    EXPECT_EQ(body.Velocity(), Vec3(2.0f, 0.0f, 0.0f));
    StepSeconds(1.0);
    const Vec3 p = body.GetTransform().Position();
    EXPECT_EQ(p.y, 10.0f);
    // 2 m/s for one second. A single step is 0.04 m, so the tolerance forgives one step more or
    // less.
    EXPECT_NEAR(p.x, 2.0f, 0.05f);
}

TEST_F(PhysicsBody, PausedClockHoldsPhysics) {
    auto& box = enginetest::MakeBox(world(), "Box", {0.0f, 10.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, 1.0f);
    StepFrames(10);
    const Vec3 before = box.GetTransform().Position();
    const auto steps = physics->StepCount();
    // Ten real seconds at this scale are a millionth of a second of game time, far too little to
    // complete another 0.02 s step.
    world().Clock().SetTimeScale(0.0000001f);
    StepFrames(600); // ten seconds of real time
    EXPECT_EQ(physics->StepCount(), steps);
    EXPECT_EQ(box.GetTransform().Position(), before);
    world().Clock().SetTimeScale(1.0f);
    StepFrames(10);
    EXPECT_LT(box.GetTransform().Position().y, before.y);
}

TEST_F(PhysicsBody, WritingTheTransformMovesTheBodyAtOnceKeepingItsVelocity) {
    RigidBody& body = FloatingBox(1.0f);
    body.SetVelocity({5.0f, 0.0f, 0.0f});
    OneFixedStep();
    body.GetTransform().SetPosition({100.0f, 10.0f, 0.0f});
    // At once: a ray finds it there before any step.
    auto hit = physics->Raycast({100.0f, 20.0f, 0.0f}, {0.0f, -1.0f, 0.0f});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->rigidBody, &body);
    // The ray starts at y 20 and the top face is at 10.5, hence 9.5.
    EXPECT_NEAR(hit->distance, 9.5f, 1e-3f);
    OneFixedStep();
    // One step at 5 m/s adds 0.1 m to the new position. The 100 m jump must not be turned into
    // velocity.
    EXPECT_NEAR(body.GetTransform().Position().x, 100.1f, 1e-3f);
    EXPECT_NEAR(body.Velocity().x, 5.0f, 1e-4f);
}

TEST_F(PhysicsBody, CenterOfMassOffsetKeepsTheObjectWhereItIs) {
    auto& box = enginetest::MakeBox(world(), "Box", {0.0f, 10.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, 1.0f);
    auto& body = *box.GetComponent<RigidBody>();
    body.SetUseGravity(false);
    // Moving the centre of mass changes the point the body turns about; the object's own position
    // has to stay at y 10.
    body.SetCenterOfMass({0.0f, -2.0f, 0.0f});
    StepFrames(5);
    EXPECT_NEAR(glm::distance(box.GetTransform().Position(), Vec3(0.0f, 10.0f, 0.0f)), 0.0f, 1e-5f);
    // Spun about its centre of mass (2 m below), the object swings round that point.
    body.SetAngularVelocity({0.0f, 0.0f, 90.0f});
    world().Step(1.0 / 3.0); // a long frame: 16 fixed steps
    // Only the distance to the centre of mass at y 8 is checked, so the result does not depend on
    // the angle reached.
    EXPECT_NEAR(glm::distance(box.GetTransform().Position(), Vec3(0.0f, 8.0f, 0.0f)), 2.0f, 1e-3f);
}

TEST_F(PhysicsBody, DisabledBodyLeavesItsCollidersStaticAndKeepsItsVelocity) {
    auto& box = enginetest::MakeBox(world(), "Box", {0.0f, 10.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, 1.0f);
    auto& body = *box.GetComponent<RigidBody>();
    StepSeconds(0.5);
    // Remembered before disabling, because the last check expects this same speed when the body is
    // enabled again.
    const float falling = body.Velocity().y;
    body.SetEnabled(false);
    const Vec3 at = box.GetTransform().Position();
    StepSeconds(0.5);
    EXPECT_EQ(box.GetTransform().Position(), at);
    auto hit = physics->Raycast(at + Vec3(0.0f, 5.0f, 0.0f), {0.0f, -1.0f, 0.0f});
    ASSERT_TRUE(hit);
    // The collider is still hit but no longer belongs to a body.
    EXPECT_EQ(hit->rigidBody, nullptr);
    EXPECT_EQ(hit->collider, box.GetComponent<engine::Collider>());
    body.SetEnabled(true);
    EXPECT_FLOAT_EQ(body.Velocity().y, falling);
}

TEST_F(PhysicsBody, WithoutAPhysicsWorldABodyWarnsAndStaysPut) {
    ResetWorld();
    auto& box = enginetest::MakeBox(world(), "Loose", {0.0f, 3.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, 1.0f);
    StepFrames(30);
    EXPECT_EQ(box.GetTransform().Position(), Vec3(0.0f, 3.0f, 0.0f));
    EXPECT_TRUE(LogContains(
        "physics: \"Loose\" has a RigidBody but the world has no PhysicsWorld; it will not move"));
    // The missing physics world is reported as a warning and must not count as an error.
    EXPECT_EQ(ErrorCount(), 0);
}

// The same scene and the same steps give bit-identical poses: the program's golden runs compare them.
TEST_F(PhysicsBody, PileSettlesBitIdenticallyEveryRun) {
    // Builds, settles and records the whole scene from an empty world. The poses are copied out as
    // plain floats because the next run's reset destroys the objects.
    auto run = [this] {
        ResetWorld();
        enginetest::ProvidePhysics(world());
        enginetest::MakeGround(world(), 60.0f);
        std::vector<engine::SceneObject*> bodies;
        for (int i = 0; i < 40; ++i) {
            // Staggers the pile so bodies land off centre and tumble. For i = 7 this gives x = 2 *
            // 0.9 - 2 = -0.2, y = 1 + 4.2 = 5.2 and z = 0.7 - 1 = -0.3.
            const Vec3 at{static_cast<float>(i % 5) * 0.9f - 2.0f, 1.0f + static_cast<float>(i) * 0.6f,
                          static_cast<float>(i % 3) * 0.7f - 1.0f};
            bodies.push_back(i % 2 ? &enginetest::MakeBall(world(), "S", at, 0.4f, 2.0f)
                                   : &enginetest::MakeBox(world(), "B", at, {0.8f, 0.6f, 1.0f}, 3.0f));
        }
        StepSeconds(5.0);
        std::vector<float> state;
        // Creation order, seven floats per body, so the same index means the same value in both
        // runs.
        for (engine::SceneObject* b : bodies) {
            const Vec3 p = b->GetTransform().Position();
            const engine::Quat q = b->GetTransform().Rotation();
            state.insert(state.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
        }
        return state;
    };
    const std::vector<float> first = run();
    const std::vector<float> second = run();
    ASSERT_EQ(first.size(), second.size());
    // Compares bytes, since == would accept 0.0 against -0.0. The size check above keeps memcmp
    // within both buffers.
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
}

} // namespace
