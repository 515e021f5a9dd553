// What colliders are made of and how things meet: friction and bounciness as they combine, the
// closing speed and normal of a new contact, and scenery that rests outside the physics until
// something moving comes near it.

#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/wake_on_approach.h"
#include "tests/support/engine_test.h"
#include "tests/support/physics_scenes.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace {

using engine::Vec3;
using enginetest::EngineTest;

class Materials : public EngineTest {
protected:
    Materials() { Build(); }
    void Build() {
        physics = &enginetest::ProvidePhysics(world());
        ground = &enginetest::MakeGround(world(), 400.0f);
    }
    void Rebuild() {
        ResetWorld();
        Build();
    }
    engine::BoxCollider& GroundCollider() { return *ground->GetComponent<engine::BoxCollider>(); }

    engine::PhysicsWorld* physics = nullptr;
    engine::SceneObject* ground = nullptr;
};

// A ball dropped from 2 m: it bounces back to the square of the bounciness that counts, the
// larger of the two; nothing bounces when neither does.
TEST_F(Materials, TheBouncierOfTwoSaysHowHighABallBounces) {
    struct Row {
        const char* why;
        float ground, ball;
        float peak; // metres above the ground the ball's bottom rises to after the first bounce
    };
    const Row rows[] = {
        {"neither bounces: it stays down", 0.0f, 0.0f, 0.0f},
        {"a bouncy floor bounces a dead ball", 0.5f, 0.0f, 0.5f},
        {"a bouncy ball on a dead floor", 0.0f, 0.5f, 0.5f},
        {"the larger counts, not the product", 0.5f, 0.8f, 1.28f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        Rebuild();
        GroundCollider().bounciness = row.ground;
        auto& ball = enginetest::MakeBall(world(), "Ball", {0.0f, 2.5f, 0.0f}, 0.5f, 1.0f);
        ball.GetComponent<engine::SphereCollider>()->bounciness = row.ball;
        // Down to the floor, then as high as it goes before it falls again.
        ASSERT_TRUE(StepUntil([&] { return ball.GetTransform().Position().y < 0.55f; }, 60 * 5));
        float peak = 0.0f;
        for (int frame = 0; frame < 90; ++frame) {
            StepFrames(1);
            peak = std::max(peak, ball.GetTransform().Position().y - 0.5f);
        }
        EXPECT_NEAR(peak, row.peak, 0.12f + 0.1f * row.peak);
    }
}

// A box sent sliding at 5 m/s comes to a stop in v² / (2 μ g), μ the product of the frictions.
TEST_F(Materials, FrictionsMultiplyAsABoxSlidesToAStop) {
    struct Row {
        const char* why;
        float ground, box;
    };
    const Row rows[] = {
        {"both at the default 0.5", 0.5f, 0.5f},
        {"a grippy box on the same ground", 0.5f, 1.0f},
        {"a smooth box", 0.5f, 0.2f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        Rebuild();
        GroundCollider().friction = row.ground;
        auto& box = enginetest::MakeBox(world(), "Box", {0.0f, 0.5f, 0.0f}, Vec3(1.0f), 10.0f);
        box.GetComponent<engine::BoxCollider>()->friction = row.box;
        StepSeconds(0.5); // resting
        auto* body = box.GetComponent<engine::RigidBody>();
        body->SetVelocity({5.0f, 0.0f, 0.0f});
        ASSERT_TRUE(StepUntil([&] { return body->Velocity().x < 0.01f; }, 60 * 20));
        const float expected = 25.0f / (2.0f * row.ground * row.box * 9.81f);
        EXPECT_NEAR(box.GetTransform().Position().x, expected, 0.1f * expected);
    }
}

// Records how each new contact met, as a receiver of OnCollisionEnter asks for it.
class ContactProbe : public engine::Component {
public:
    void OnCollisionEnter(engine::Collider& other) override {
        const auto* physics = GetWorld().Find<engine::PhysicsWorld>();
        const auto* body = GetComponent<engine::RigidBody>();
        if (other.Owner().Name() == "Ground" || !physics || !body) {
            return;
        }
        byBody.push_back(physics->NewContact(*body, other));
        byCollider.push_back(physics->NewContact(*GetComponent<engine::BoxCollider>(), other));
    }
    std::vector<std::optional<engine::ContactInfo>> byBody, byCollider;
};

// A box sliding into a wall, head on and at an angle: the closing speed along the normal is the
// hit's strength, the normal points from the wall towards the box; a pair that began touching in
// an earlier step has nothing to say.
TEST_F(Materials, ANewContactSaysHowHardAndWhichWayItMet) {
    struct Row {
        const char* why;
        float degrees; // off head on
        float closing; // m/s expected
    };
    const Row rows[] = {
        {"head on", 0.0f, 8.0f},
        {"at 60 degrees off, a glancing blow", 60.0f, 4.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        Rebuild();
        GroundCollider().friction = 0.0f; // nothing slows it on its way
        auto& wall = world().CreateObject("Wall");
        wall.GetTransform().SetPosition({10.0f, 1.5f, 0.0f});
        wall.AddComponent<engine::BoxCollider>().size = {1.0f, 3.0f, 40.0f};
        auto& box = enginetest::MakeBox(world(), "Box", {0.0f, 0.5f, 0.0f}, Vec3(1.0f), 100.0f);
        auto& probe = box.AddComponent<ContactProbe>();
        StepSeconds(0.3);
        const float a = glm::radians(row.degrees);
        box.GetComponent<engine::RigidBody>()->SetVelocity({8.0f * std::cos(a), 0.0f, 8.0f * std::sin(a)});
        ASSERT_TRUE(StepUntil([&] { return !probe.byBody.empty(); }, 60 * 5));
        ASSERT_TRUE(probe.byBody.front().has_value());
        ASSERT_TRUE(probe.byCollider.front().has_value());
        const engine::ContactInfo hit = *probe.byBody.front();
        EXPECT_NEAR(hit.closingSpeed, row.closing, 0.3f);
        EXPECT_NEAR(hit.normal.x, -1.0f, 0.05f) << "from the wall towards the box";
        EXPECT_NEAR(hit.point.x, 9.5f, 0.1f) << "on the wall's face";
        EXPECT_NEAR(probe.byCollider.front()->closingSpeed, hit.closingSpeed, 1e-4f);
        StepFrames(2);
        EXPECT_FALSE(physics->NewContact(*box.GetComponent<engine::RigidBody>(),
                                         *wall.GetComponent<engine::BoxCollider>()))
            << "met in an earlier step";
    }
}

// Posts that give way: standing, they are outside the physics; a ball rolling at one wakes it
// before it gets there and knocks it over (it does not stop the ball dead), its neighbours stand
// on, and once the knocked one lies still it rests again where it fell.
class Scenery : public Materials {
protected:
    engine::SceneObject& Post(const std::string& name, Vec3 at) {
        engine::World::LifecycleBatch batch(world());
        auto& post = world().CreateObject(name);
        post.GetTransform().SetPosition(at);
        auto& body = post.AddComponent<engine::RigidBody>();
        body.SetMass(20.0f);
        body.SetCenterOfMass({0.0f, 0.8f, 0.0f});
        body.SetEnabled(false);
        auto& solid = post.AddComponent<engine::BoxCollider>();
        solid.size = {0.3f, 3.0f, 0.3f};
        solid.center = {0.0f, 1.5f, 0.0f};
        solid.SetEnabled(false);
        post.AddComponent<engine::WakeOnApproach>();
        return post;
    }
};

TEST_F(Scenery, APostWakesAsABallComesAndRestsAgainOnceItLiesStill) {
    std::vector<engine::SceneObject*> posts;
    for (int i = 0; i < 20; ++i) {
        posts.push_back(&Post("Post" + std::to_string(i), {static_cast<float>(i) * 3.0f, 0.0f, 10.0f}));
    }
    StepFrames(2);
    EXPECT_EQ(physics->BodyCount(), 0u) << "standing posts are no bodies";
    EXPECT_EQ(physics->ColliderCount(), 1u) << "only the ground";

    auto& ball = enginetest::MakeBall(world(), "Ball", {30.0f, 1.0f, 0.0f}, 1.0f, 500.0f);
    auto* ballBody = ball.GetComponent<engine::RigidBody>();
    StepFrames(1);
    ballBody->SetVelocity({0.0f, 0.0f, 6.0f});
    auto* hit = posts[10]->GetComponent<engine::WakeOnApproach>();
    float closest = 100.0f;
    ASSERT_TRUE(StepUntil(
        [&] {
            closest = std::min(closest, 10.0f - 0.15f - (ball.GetTransform().Position().z + 1.0f));
            return hit->IsAwake();
        },
        60 * 3));
    EXPECT_GT(closest, 0.1f) << "awake before the ball reached it";
    StepSeconds(1.0);
    EXPECT_GT(ballBody->Velocity().z, 3.0f) << "the post gave way";
    const Vec3 up = posts[10]->GetTransform().Up();
    EXPECT_LT(up.y, 0.7f) << "knocked over";
    for (int i : {8, 9, 11, 12}) {
        EXPECT_FALSE(posts[static_cast<std::size_t>(i)]->GetComponent<engine::WakeOnApproach>()->IsAwake())
            << i;
    }
    // The ball goes on its way; the post lies still and rests again where it lies.
    ASSERT_TRUE(StepUntil([&] { return !hit->IsAwake(); }, 60 * 15));
    const Vec3 lying = posts[10]->GetTransform().Position();
    StepSeconds(1.0);
    EXPECT_EQ(posts[10]->GetTransform().Position(), lying);
    EXPECT_EQ(physics->BodyCount(), 1u) << "the ball alone";
}

// A kinematic body (traffic) passing through standing scenery wakes none of it: it would stop
// nothing of the car's, and the car would only shove it.
TEST_F(Scenery, KinematicTrafficWakesNothing) {
    auto& post = Post("Post", {0.0f, 0.0f, 10.0f});
    auto& car = enginetest::MakeBox(world(), "Car", {0.0f, 0.8f, 0.0f}, {1.8f, 1.5f, 4.0f}, 1200.0f);
    car.GetComponent<engine::RigidBody>()->SetKinematic(true);
    for (int frame = 0; frame < 120; ++frame) {
        car.GetTransform().SetPosition({0.0f, 0.8f, 0.2f * static_cast<float>(frame)});
        StepFrames(1);
        EXPECT_FALSE(post.GetComponent<engine::WakeOnApproach>()->IsAwake()) << frame;
    }
}

} // namespace
