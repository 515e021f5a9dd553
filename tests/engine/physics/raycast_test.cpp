// Ray casts: what they hit, by layer and trigger choice, and which collider of a compound body.

#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "tests/support/engine_test.h"
#include "tests/support/physics_scenes.h"

namespace {

using engine::QueryTriggers;
using engine::Vec3;
using enginetest::EngineTest;

// Every test gets a world with physics and a flat ground at height 0. The ground sits on a layer
// of its own choosing, so a test can aim at it alone or cast past it by mask.
class PhysicsRaycast : public EngineTest {
protected:
    PhysicsRaycast() {
        physics = &enginetest::ProvidePhysics(world());
        ground = &enginetest::MakeGround(world(), 100.0f);
        // The masks below are built on this number: ~LayerBit(9) casts past the ground and
        // LayerBit(9) casts at it. A change here has to be made there too.
        ground->SetLayer(9);
    }
    engine::PhysicsWorld* physics = nullptr;
    engine::SceneObject* ground = nullptr;
};

TEST_F(PhysicsRaycast, HitsTheGroundWithPointNormalAndDistance) {
    auto hit = physics->Raycast({3.0f, 10.0f, -2.0f}, {0.0f, -2.0f, 0.0f}); // direction need not be unit
    ASSERT_TRUE(hit);
    // The direction has length 2, so a distance counted in multiples of it would come out as 5.
    // The 10 shows that it is measured in world units.
    EXPECT_NEAR(hit->distance, 10.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(hit->point, Vec3(3.0f, 0.0f, -2.0f)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(hit->normal, Vec3(0.0f, 1.0f, 0.0f)), 0.0f, 1e-4f);
    EXPECT_EQ(hit->collider, ground->GetComponent<engine::Collider>());
    // A hit can name a collider and still have no rigid body, so code that reads rigidBody has to
    // check it for null.
    EXPECT_EQ(hit->rigidBody, nullptr);
}

TEST_F(PhysicsRaycast, MissesWhatIsOutOfReachOrOffTheMask) {
    struct Row {
        const char* why;
        Vec3 origin;
        Vec3 direction;
        float maxDistance;
        std::uint32_t mask;
    };
    // Each row starts 10 above the ground and spoils one condition. A reach of 9 stops 1 short,
    // for instance, and a zero direction has to count as a miss.
    const Row rows[] = {
        {"too short", {0.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 9.0f, engine::kAllLayers},
        {"pointing away", {0.0f, 10.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, 1000.0f, engine::kAllLayers},
        {"the ground's layer is not in the mask",
         {0.0f, 10.0f, 0.0f},
         {0.0f, -1.0f, 0.0f},
         1000.0f,
         engine::kAllLayers & ~engine::LayerBit(9)},
        {"a zero direction", {0.0f, 10.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 1000.0f, engine::kAllLayers},
    };
    for (const Row& row : rows) {
        EXPECT_FALSE(physics->Raycast(row.origin, row.direction, row.maxDistance, row.mask)) << row.why;
    }
    // The control: the same ray with nothing but the ground's bit in the mask does hit, so the
    // misses above come from the rows and not from an empty scene.
    EXPECT_TRUE(physics->Raycast({0.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 1000.0f, engine::LayerBit(9)));
}

TEST_F(PhysicsRaycast, TriggersAreHitUnlessIgnored) {
    enginetest::MakeTriggerBox(world(), "Zone", {0.0f, 5.0f, 0.0f}, {2.0f, 2.0f, 2.0f}, 0);
    auto hit = physics->Raycast({0.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->Owner().Name(), "Zone");
    // The box is 2 high and centred at 5, so its top is at 6, and 10 - 6 = 4.
    EXPECT_NEAR(hit->distance, 4.0f, 1e-3f);
    // Same ray with triggers ignored: it passes through the zone and reaches the ground beneath.
    hit = physics->Raycast({0.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 1000.0f, engine::kAllLayers,
                           QueryTriggers::Ignore);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->Owner().Name(), "Ground");
}

TEST_F(PhysicsRaycast, NamesThePartOfACompoundBody) {
    auto& coach = enginetest::MakeCoach(world(), {0.0f, 0.0f, 0.0f});
    // The mirror is a child with a collider but no rigid body of its own, so a hit on it has to
    // find the body on its parent.
    auto& mirror = world().CreateObject("Mirror", &coach);
    mirror.SetLayer(5);
    mirror.GetTransform().SetLocalPosition({1.0f, 2.5f, 6.5f}); // just ahead of the shell's front
    mirror.AddComponent<engine::BoxCollider>().size = {0.3f, 0.5f, 0.2f};

    auto hit = physics->Raycast({1.0f, 2.5f, 20.0f}, {0.0f, 0.0f, -1.0f});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, mirror.GetComponent<engine::Collider>());
    // The centre is at z 6.5 and the box is 0.2 deep, so the face towards the ray is at 6.5 + 0.1
    // = 6.6.
    EXPECT_NEAR(hit->point.z, 6.6f, 1e-3f);
    EXPECT_EQ(hit->rigidBody, coach.GetComponent<engine::RigidBody>());
    // Off its layer, the ray passes the mirror and stops at the shell.
    hit = physics->Raycast({1.0f, 2.5f, 20.0f}, {0.0f, 0.0f, -1.0f}, 1000.0f, ~engine::LayerBit(5));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->Owner().Name(), "Shell");
    EXPECT_NEAR(hit->point.z, 6.0f, 1e-3f);
}

TEST_F(PhysicsRaycast, StaticColliderFollowsItsTransform) {
    auto& post = world().CreateObject("Post");
    // The collider is added before the object is moved, so even the first cast depends on it
    // following the transform.
    post.AddComponent<engine::BoxCollider>().size = {1.0f, 4.0f, 1.0f};
    post.GetTransform().SetPosition({10.0f, 2.0f, 0.0f});
    ASSERT_TRUE(physics->Raycast({10.0f, 2.0f, -10.0f}, {0.0f, 0.0f, 1.0f}, 100.0f, ~engine::LayerBit(9)));
    // No frame is stepped between the move and the next casts: a query has to see the new position
    // at once.
    post.GetTransform().SetPosition({20.0f, 2.0f, 0.0f});
    // The place left behind must be empty, which a stale copy of the collider would fail.
    EXPECT_FALSE(physics->Raycast({10.0f, 2.0f, -10.0f}, {0.0f, 0.0f, 1.0f}, 100.0f, ~engine::LayerBit(9)));
    auto hit = physics->Raycast({20.0f, 2.0f, -10.0f}, {0.0f, 0.0f, 1.0f}, 100.0f, ~engine::LayerBit(9));
    ASSERT_TRUE(hit);
    // The post is 1 deep, so its near face is at z -0.5, which is 9.5 from the start at -10.
    EXPECT_NEAR(hit->distance, 9.5f, 1e-3f);
}

TEST_F(PhysicsRaycast, ScaledAndCentredShapes) {
    auto& drum = world().CreateObject("Drum");
    drum.GetTransform().SetPosition({0.0f, 5.0f, 0.0f});
    drum.GetTransform().SetLocalScale({2.0f, 2.0f, 2.0f});
    auto& sphere = drum.AddComponent<engine::SphereCollider>();
    sphere.radius = 0.5f;               // 1 m after scale
    sphere.center = {0.0f, 1.0f, 0.0f}; // 2 m up after scale
    auto hit = physics->Raycast({0.0f, 20.0f, 0.0f}, {0.0f, -1.0f, 0.0f});
    ASSERT_TRUE(hit);
    // Scale acts on both fields: the centre is at 5 + 1 * 2 = 7, the radius is 0.5 * 2 = 1, and
    // the top is at 8.
    EXPECT_NEAR(hit->point.y, 8.0f, 1e-3f);

    auto& pill = world().CreateObject("Pill");
    pill.GetTransform().SetPosition({10.0f, 5.0f, 0.0f});
    auto& capsule = pill.AddComponent<engine::CapsuleCollider>();
    capsule.radius = 0.5f;
    capsule.height = 3.0f;
    capsule.direction = engine::CapsuleAxis::X;
    hit = physics->Raycast(Vec3(0.0f, 5.0f, 0.0f), {1.0f, 0.0f, 0.0f});
    ASSERT_TRUE(hit);
    // The height includes the round caps: lying along X, the pill reaches 1.5 either side of x 10,
    // so it starts at 8.5. Caps added on top of the height would give 8.
    EXPECT_NEAR(hit->point.x, 8.5f, 1e-3f);
}

} // namespace
