// Physics components coming and going: re-parenting, disabling, destroying while simulated, and
// the physics world itself going away first.

#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/vehicle/car_controller.h"
#include "tests/support/engine_test.h"
#include "tests/support/physics_scenes.h"

#include <memory>

namespace {

using engine::Vec3;
using enginetest::EngineTest;

// Takes physics objects apart while they are in use and checks what the PhysicsWorld still holds.
// Tests build a scene, step it, then re-parent, disable, deactivate or destroy something, and look
// at ray hits, body and collider counts, or trigger events. Several checks come straight after the
// change, with no step between, because the change has to take effect at once. The physics pointer
// must be replaced whenever a new PhysicsWorld is provided.
class PhysicsLifecycle : public EngineTest {
protected:
    PhysicsLifecycle() { physics = &enginetest::ProvidePhysics(world()); }

    // What a downward ray at (x, z) meets first.
    std::optional<engine::RaycastHit> Down(float x, float z) {
        // Starts at y 50, above everything these tests build; the result is empty when nothing
        // lies below.
        return physics->Raycast({x, 50.0f, z}, {0.0f, -1.0f, 0.0f});
    }
    engine::PhysicsWorld* physics = nullptr;
};

TEST_F(PhysicsLifecycle, ColliderReparentedUnderABodyJoinsItAndLeavesItWhenTakenOff) {
    auto& body = enginetest::MakeBox(world(), "Cart", {0.0f, 10.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, 10.0f);
    body.GetComponent<engine::RigidBody>()->SetUseGravity(false);
    auto& crate = world().CreateObject("Crate");
    crate.GetTransform().SetPosition({5.0f, 10.0f, 0.0f});
    crate.AddComponent<engine::BoxCollider>();
    StepFrames(1);
    ASSERT_TRUE(Down(5.0f, 0.0f));
    EXPECT_EQ(Down(5.0f, 0.0f)->rigidBody, nullptr);

    // Re-parenting keeps the crate's world position, so the same ray finds it at x 5, now as part
    // of the cart's body without a step in between.
    crate.GetTransform().SetParent(&body.GetTransform());
    auto hit = Down(5.0f, 0.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->rigidBody, body.GetComponent<engine::RigidBody>());
    // It moves with the body now.
    body.GetComponent<engine::RigidBody>()->SetVelocity({0.0f, 0.0f, 10.0f});
    StepSeconds(1.0);
    // One second at 10 m/s carries cart and crate to z 10.
    hit = Down(5.0f, 10.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, crate.GetComponent<engine::Collider>());

    crate.GetTransform().SetParent(nullptr);
    StepSeconds(1.0);
    hit = Down(crate.GetTransform().Position().x, crate.GetTransform().Position().z);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->rigidBody, nullptr); // static again, left behind
    // The cart drives on towards z 20 while the crate stays where it was released.
    EXPECT_NEAR(crate.GetTransform().Position().z, 10.0f, 0.05f);
}

TEST_F(PhysicsLifecycle, DestroyingADrivingCoachMidStepIsClean) {
    enginetest::MakeGround(world(), 400.0f);
    auto& coach = enginetest::MakeCoach(world(), {0.0f, 0.0f, 0.0f});
    engine::DrivingInput input;
    input.throttle = 1.0f;
    coach.GetComponent<engine::CarController>()->SetInput(input);
    StepSeconds(2.0);
    // The throttle is still held, so the coach goes while its controller is driving it.
    world().Destroy(coach);
    StepSeconds(1.0);
    EXPECT_EQ(physics->BodyCount(), 0u);
    EXPECT_EQ(physics->ColliderCount(), 1u); // the ground
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(PhysicsLifecycle, CarControllerSwitchedOffAndOnRebuildsItsWheels) {
    enginetest::MakeGround(world(), 400.0f);
    auto& coach = enginetest::MakeCoach(world(), {0.0f, 0.0f, 0.0f});
    auto* car = coach.GetComponent<engine::CarController>();
    StepSeconds(1.0);
    ASSERT_EQ(car->WheelsOnGround(), 4);
    car->SetEnabled(false);
    // The count drops with the switch itself, before another step runs.
    EXPECT_EQ(car->WheelsOnGround(), 0);
    StepSeconds(1.0); // without wheels it settles on its shell
    car->SetEnabled(true);
    StepSeconds(2.0);
    EXPECT_EQ(car->WheelsOnGround(), 4);
    // Back on its wheels, the coach must return to the height it was created at, not stay down on
    // its shell.
    EXPECT_NEAR(coach.GetTransform().Position().y, 0.0f, 0.1f);
}

TEST_F(PhysicsLifecycle, PhysicsWorldReplacedWhileBodiesLiveLetsGoOfThem) {
    auto& box = enginetest::MakeBox(world(), "Box", {0.0f, 10.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, 1.0f);
    StepFrames(5);
    physics = &enginetest::ProvidePhysics(world()); // the old one goes, with its hold on the box
    const Vec3 at = box.GetTransform().Position();
    StepFrames(30);
    // The box is not taken over by the new world: gravity would have moved it within 30 frames.
    EXPECT_EQ(box.GetTransform().Position(), at);
    box.GetComponent<engine::RigidBody>()->SetVelocity({1.0f, 0.0f, 0.0f}); // harmless
    world().Destroy(box);
    StepFrames(1);
    EXPECT_EQ(physics->BodyCount(), 0u);
}

TEST_F(PhysicsLifecycle, ObjectDeactivatedInsideATriggerReportsNoExitAndReentersOnReturn) {
    auto& zone = enginetest::MakeTriggerBox(world(), "Zone", {0.0f, 0.0f, 0.0f}, {4.0f, 4.0f, 4.0f}, 0);
    struct Count : engine::Component {
        int enters = 0, exits = 0;
        void OnTriggerEnter(engine::Collider&) override { ++enters; }
        void OnTriggerExit(engine::Collider&) override { ++exits; }
    };
    auto& count = zone.AddComponent<Count>();
    auto& ball = enginetest::MakeBall(world(), "Ball", {0.0f, 0.0f, 0.0f}, 0.5f, 1.0f);
    // Without gravity the ball stays inside the zone, so only the calls to SetActive can end or
    // restart the overlap.
    ball.GetComponent<engine::RigidBody>()->SetUseGravity(false);
    StepFrames(3);
    EXPECT_EQ(count.enters, 1);
    ball.SetActive(false);
    StepFrames(3);
    EXPECT_EQ(count.exits, 0);
    ball.SetActive(true);
    StepFrames(3);
    // Two entries and no exit: a component that counts what is inside cannot rely on the two
    // events pairing up.
    EXPECT_EQ(count.enters, 2);
    EXPECT_EQ(count.exits, 0);
}

} // namespace
