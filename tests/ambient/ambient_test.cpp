#include "ambient/AgentTraffic.h"
#include "ambient/Flying.h"
#include "ambient/PathPassenger.h"
#include "ambient/ambient_module.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/transform.h"
#include "engine/vehicle/car_controller.h"
#include "tests/support/engine_test.h"
#include "tests/support/physics_scenes.h"

#include <cmath>
#include <initializer_list>
#include <vector>

namespace {

using engine::Vec3;

class Ambient : public enginetest::EngineTest {
protected:
    PathPassenger& MakePath(std::initializer_list<Vec3> points) {
        engine::SceneObject& pathObject = world().CreateObject("Path");
        auto& path = pathObject.AddComponent<PathPassenger>();
        int i = 0;
        for (Vec3 p : points) {
            engine::SceneObject& node = world().CreateObject("Node" + std::to_string(i++), &pathObject);
            node.GetTransform().SetPosition(p);
            path.nodes.emplace_back(&node);
        }
        return path;
    }
    AgentTraffic& MakeWalker(PathPassenger& path, Vec3 start) {
        engine::SceneObject& walker = world().CreateObject("Walker");
        walker.GetTransform().SetPosition(start);
        auto& traffic = walker.AddComponent<AgentTraffic>();
        traffic.path = engine::Ref<PathPassenger>(&path);
        return traffic;
    }
};

struct Turn {
    int node; // the index walked to after the change
    float x;  // where the walker stood when it changed
};

TEST_F(Ambient, WalkGoesBackAndForthOverThreeWaypoints) {
    world().Clock().SetHeadlessFrameSeconds(0.02);
    PathPassenger& path = MakePath({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
    AgentTraffic& walker = MakeWalker(path, {0, 0, 0});
    engine::Transform& t = walker.GetTransform();

    std::vector<Turn> turns;
    int last = walker.CurrentNode();
    float minX = 0.0f;
    float maxX = 0.0f;
    for (int frame = 0; frame < 2000 && turns.size() < 7; ++frame) {
        world().Step();
        const Vec3 p = t.Position();
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        ASSERT_NEAR(p.y, 0.0f, 1e-4f);
        ASSERT_NEAR(p.z, 0.0f, 1e-4f);
        if (walker.CurrentNode() != last) {
            last = walker.CurrentNode();
            turns.push_back({last, p.x});
        }
    }
    // Each waypoint is reached on the first frame within 1 unit (0.1 units per frame); the far end
    // turns without passing index 3; the near end resets at index 0 and walks forward again.
    const std::vector<Turn> expected = {{1, 0.0f}, {2, 9.0f}, {1, 19.0f}, {0, 11.0f},
                                        {1, 1.0f}, {2, 9.0f}, {1, 19.0f}};
    ASSERT_EQ(turns.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(turns[i].node, expected[i].node);
        EXPECT_NEAR(turns[i].x, expected[i].x, 0.11f);
    }
    EXPECT_GE(minX, -0.001f);
    EXPECT_LE(maxX, 19.2f);
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(Ambient, WalkMovesAndTurnsByTheFrame) {
    world().Clock().SetHeadlessFrameSeconds(0.02);
    PathPassenger& path = MakePath({{0, 0, 0}, {10, 0, 0}});
    AgentTraffic& walker = MakeWalker(path, {0, 0, 0});
    engine::Transform& t = walker.GetTransform();
    const engine::Quat alongX = engine::math::LookRotation({1, 0, 0});

    world().Step(); // the start waypoint is reached: no movement
    EXPECT_EQ(walker.CurrentNode(), 1);
    EXPECT_NEAR(t.Position().x, 0.0f, 1e-6f);
    EXPECT_NEAR(engine::math::AngleBetween(t.Rotation(), alongX), 90.0f, 0.01f);

    // 5 units/s x 0.02 s; rot 10 x 0.02 s = 20 % of the remaining turn.
    world().Step();
    EXPECT_NEAR(t.Position().x, 0.1f, 1e-5f);
    EXPECT_NEAR(engine::math::AngleBetween(t.Rotation(), alongX), 72.0f, 0.05f);
    world().Step();
    EXPECT_NEAR(t.Position().x, 0.2f, 1e-5f);
    EXPECT_NEAR(engine::math::AngleBetween(t.Rotation(), alongX), 57.6f, 0.05f);
}

TEST_F(Ambient, ReachDistanceIsASquaredRadius) {
    world().Clock().SetHeadlessFrameSeconds(0.02);
    PathPassenger& path = MakePath({{0, 0, 0}, {10, 0, 0}});
    AgentTraffic& walker = MakeWalker(path, {0, 0, 0});
    walker.ReachDistance = 4.0f; // a radius of 2 units
    ASSERT_TRUE(StepUntil([&] { return walker.IsWalkingBack(); }, 1000));
    EXPECT_NEAR(walker.GetTransform().Position().x, 8.0f, 0.11f);
}

TEST_F(Ambient, OneWaypointPathLeavesTheWalkerStanding) {
    world().Clock().SetHeadlessFrameSeconds(0.02);
    PathPassenger& path = MakePath({{0, 0, 0}});
    AgentTraffic& walker = MakeWalker(path, {3, 0, 0});
    StepFrames(100); // 2 s: well past the 2 units to walk
    const Vec3 settled = walker.GetTransform().Position();
    EXPECT_NEAR(settled.x, 1.0f, 0.11f);
    StepFrames(100);
    EXPECT_EQ(walker.GetTransform().Position(), settled);
    EXPECT_EQ(walker.CurrentNode(), 0);
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(Ambient, PausedClockHoldsTheWalker) {
    PathPassenger& path = MakePath({{0, 0, 0}, {10, 0, 0}});
    AgentTraffic& walker = MakeWalker(path, {0, 0, 0});
    StepFrames(30);
    world().Clock().SetTimeScale(0.0000001f);
    const Vec3 held = walker.GetTransform().Position();
    StepFrames(60);
    EXPECT_NEAR(glm::distance(walker.GetTransform().Position(), held), 0.0f, 1e-5f);
}

TEST_F(Ambient, GetNodeposGivesTheWorldPosition) {
    PathPassenger& path = MakePath({{1, 2, 3}, {4, 5, 6}});
    path.Owner().GetTransform().SetPosition({10, 0, 0}); // the nodes are its children
    EXPECT_EQ(path.GetNodepos(0), Vec3(11, 2, 3));
    EXPECT_EQ(path.GetNodepos(1), Vec3(14, 5, 6));
}

// Traffic on a road: one path down the road's middle, each car on the right of it.
TEST_F(Ambient, LaneOffsetKeepsToTheRightBothWaysAndRoundCorners) {
    world().Clock().SetHeadlessFrameSeconds(0.02);
    // Up +Z, then a right turn towards +X.
    PathPassenger& path = MakePath({{0, 0, 0}, {0, 0, 40}, {40, 0, 40}});
    AgentTraffic& car = MakeWalker(path, {2, 0, 0});
    car.startNode = 1; // it stands on its lane at the path's start
    car.laneOffset = 2.0f;
    car.speed = 10.0f;
    car.ReachDistance = 0.25f;

    struct Leg {
        const char* why;
        int node;        // walked to
        bool back;       // walking back
        Vec3 lane;       // the lane line it keeps to: 1 on the axis that stays fixed
        float laneValue; // and where that axis sits
    };
    const Leg legs[] = {
        {"up the first leg: right of +Z is +X", 1, false, {1, 0, 0}, 2.0f},
        {"along the second: right of +X is -Z", 2, false, {0, 0, 1}, 38.0f},
        {"back along the second: right of -X is +Z", 1, true, {0, 0, 1}, 42.0f},
        {"back down the first: right of -Z is -X", 0, true, {1, 0, 0}, -2.0f},
    };
    for (const Leg& leg : legs) {
        SCOPED_TRACE(leg.why);
        ASSERT_TRUE(
            StepUntil([&] { return car.CurrentNode() == leg.node && car.IsWalkingBack() == leg.back; }, 5000))
            << "at node " << car.CurrentNode() << (car.IsWalkingBack() ? " walking back" : "");
        // Half-way along the leg it is on its lane line.
        StepFrames(100);
        // (The reach radius of 0.5 m leaves it up to a few centimetres off at the start of a leg.)
        EXPECT_NEAR(glm::dot(car.GetTransform().Position(), leg.lane), leg.laneValue, 0.3f);
    }
    // Corners are met on both lane lines at once: (2, 38) on the way out, (-2, 42) on the way back.
    ASSERT_TRUE(StepUntil([&] { return car.CurrentNode() == 2 && !car.IsWalkingBack(); }, 5000));
    const Vec3 out = car.GetTransform().Position();
    EXPECT_NEAR(out.x, 2.0f, 0.6f);
    EXPECT_NEAR(out.z, 38.0f, 0.6f);
    ASSERT_TRUE(StepUntil([&] { return car.CurrentNode() == 1 && car.IsWalkingBack(); }, 5000));
    ASSERT_TRUE(StepUntil([&] { return car.CurrentNode() == 0; }, 5000));
    const Vec3 back = car.GetTransform().Position();
    EXPECT_NEAR(back.x, -2.0f, 0.6f);
    EXPECT_NEAR(back.z, 42.0f, 0.6f);
}

TEST_F(Ambient, StartNodeIsTheFirstWaypointWalkedTo) {
    world().Clock().SetHeadlessFrameSeconds(0.02);
    PathPassenger& path = MakePath({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}});
    AgentTraffic& car = MakeWalker(path, {12, 0, 0});
    car.startNode = 3;
    StepFrames(20);
    EXPECT_EQ(car.CurrentNode(), 3);
    EXPECT_GT(car.GetTransform().Position().x, 12.0f);
    // Past the end it clamps to the last waypoint.
    AgentTraffic& other = MakeWalker(path, {25, 0, 0});
    other.startNode = 9;
    StepFrames(20);
    EXPECT_GT(other.GetTransform().Position().x, 25.0f);
    EXPECT_EQ(ErrorCount(), 0);
}

// A car watching the road stands for a body in its lane (the coach, another car) and drives on
// once it has gone; a static collider or a trigger on the road never stops it.
TEST_F(Ambient, LookAheadStandsForABodyInTheLaneNotForStaticsOrTriggers) {
    enginetest::ProvidePhysics(world());
    enginetest::MakeGround(world(), 400.0f);
    struct Row {
        const char* why;
        bool body;
        bool trigger;
        float across; // the obstacle's offset across the lane
        bool stops;
    };
    const Row rows[] = {
        {"the coach across its lane", true, false, 0.0f, true},
        {"the coach half in its lane, off its centre line", true, false, 1.6f, true},
        {"a static wall", false, false, 0.0f, false},
        {"a trigger volume", false, true, 0.0f, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        ResetWorld();
        enginetest::ProvidePhysics(world());
        enginetest::MakeGround(world(), 400.0f);
        engine::SceneObject* obstacle = nullptr;
        if (row.body) {
            obstacle = &enginetest::MakeCoach(world(), {row.across, 0, 40}, 90.0f);
        } else {
            obstacle =
                &enginetest::MakeTriggerBox(world(), "Obstacle", {row.across, 1, 40}, {12, 2, 2.5f}, 0);
            obstacle->GetComponent<engine::BoxCollider>()->isTrigger = row.trigger;
        }
        PathPassenger& path = MakePath({{0, 0, 0}, {0, 0, 100}});
        AgentTraffic& car = MakeWalker(path, {0, 0, 0});
        car.speed = 10.0f;
        car.lookAhead = 12.0f;
        StepSeconds(8.0);
        const float z = car.GetTransform().Position().z;
        if (row.stops) {
            // It stands with its nose a little more than keepDistance short of the coach's side
            // (z = 38.75).
            EXPECT_GT(z, 38.75f - car.noseDistance - car.keepDistance - 1.5f);
            EXPECT_LT(z, 38.75f - car.noseDistance - car.keepDistance);
            EXPECT_EQ(car.SpeedShare(), 0.0f);
            world().Destroy(*obstacle);
            StepSeconds(2.0);
            EXPECT_GT(car.GetTransform().Position().z, z + 15.0f) << "drives on once the way is clear";
        } else {
            EXPECT_GT(z, 70.0f);
        }
    }
}

// A car reaching a junction as another crosses it waits for it, and both get through.
TEST_F(Ambient, ACarWaitsForAnotherCrossingInFrontOfIt) {
    enginetest::ProvidePhysics(world());
    enginetest::MakeGround(world(), 400.0f);
    const auto car = [&](const char* name, Vec3 from, Vec3 to, float speed) -> AgentTraffic& {
        PathPassenger& path = MakePath({from, to});
        AgentTraffic& walker = MakeWalker(path, from);
        walker.Owner().SetName(name);
        walker.startNode = 1;
        walker.speed = speed;
        walker.lookAhead = 12.0f;
        walker.Owner().AddComponent<engine::RigidBody>().SetKinematic(true);
        auto& collider = walker.Owner().AddComponent<engine::BoxCollider>();
        collider.size = {1.8f, 1.5f, 4.4f};
        collider.center = {0.0f, 0.75f, 0.0f}; // a car's origin is on the road
        return walker;
    };
    // East comes up to the junction while North, slow, is crossing it.
    AgentTraffic& north = car("North", {0, 0, -6}, {0, 0, 60}, 1.5f);
    AgentTraffic& east = car("East", {-16, 0, 0}, {60, 0, 0}, 6.0f);
    bool eastWaited = false;
    float closest = 100.0f;
    ASSERT_TRUE(StepUntil(
        [&] {
            eastWaited = eastWaited || east.SpeedShare() == 0.0f;
            const Vec3 n = north.GetTransform().Position();
            const Vec3 e = east.GetTransform().Position();
            if (std::fabs(n.z) < 3.1f) {
                closest = std::min(closest, -0.9f - (e.x + 2.2f)); // East's front to North's side
            }
            return n.z > 20.0f && e.x > 20.0f;
        },
        60 * 40));
    EXPECT_TRUE(eastWaited);
    EXPECT_GT(closest, 0.5f) << "East stood clear of North";
}

// Traffic is solid: a kinematic car is not shoved by the coach, and the coach does not pass through.
TEST_F(Ambient, AKinematicCarStopsTheCoachAndIsNotPushed) {
    enginetest::ProvidePhysics(world());
    enginetest::MakeGround(world(), 400.0f);
    engine::SceneObject& coach = enginetest::MakeCoach(world(), {0, 0, 0});
    engine::SceneObject& car =
        enginetest::MakeBox(world(), "Car", {0, 0.75f, 20}, {1.8f, 1.5f, 4.4f}, 1200.0f);
    car.GetComponent<engine::RigidBody>()->SetKinematic(true);
    StepSeconds(1.0);
    auto* controller = coach.GetComponent<engine::CarController>();
    engine::DrivingInput input;
    input.throttle = 1.0f;
    controller->SetInput(input);
    StepSeconds(6.0);
    EXPECT_EQ(car.GetTransform().Position(), Vec3(0, 0.75f, 20));
    // The coach's front (6 m ahead of its origin) stays behind the car's back (z = 17.8).
    EXPECT_LT(coach.GetTransform().Position().z + 6.0f, 17.9f);
}

class Flight : public Ambient {
protected:
    Flight() {
        enginetest::ProvidePhysics(world());
        box = &enginetest::MakeBox(world(), "Crate", {0, 10, 0}, {1, 1, 1}, 1.0f);
        flying = &world().CreateObject("Launcher").AddComponent<Flying>();
        flying->rb = engine::Ref<engine::SceneObject>(box);
        world().Step(); // Start finds the body
    }
    float VelocityX() { return box->GetComponent<engine::RigidBody>()->Velocity().x; }
    // Steps until a physics step has run after the push.
    void StepPhysics() {
        const double until = world().Clock().Time() + 0.021;
        StepUntil([&] { return world().Clock().Time() >= until; }, 10);
    }

    engine::SceneObject* box = nullptr;
    Flying* flying = nullptr;
};

TEST_F(Flight, FlyChangesVelocityByTwentyAtMassOne) {
    const float before = VelocityX();
    flying->Fly();
    StepPhysics();
    EXPECT_NEAR(VelocityX() - before, 20.0f, 0.05f);
    // The push acts for one step only.
    StepPhysics();
    EXPECT_NEAR(VelocityX() - before, 20.0f, 0.05f);
}

TEST_F(Flight, EachCallAddsOnePush) {
    flying->thrust = 500.0f;
    flying->Fly();
    flying->Fly();
    StepPhysics();
    EXPECT_NEAR(VelocityX(), 20.0f, 0.05f);
}

TEST_F(Flight, FlyWithoutABodyOnlyWarns) {
    world().Destroy(*box);
    world().Step();
    flying->Fly();
    world().Step();
    EXPECT_TRUE(LogContains("Flying on \"Launcher\": no rigid body to push"));
    EXPECT_EQ(ErrorCount(), 0);
}

TEST(AmbientModule, RegistersItsComponents) {
    engine::TypeRegistry registry;
    RegisterAmbientComponents(registry);
    for (const char* name : {"PathPassenger", "AgentTraffic", "Flying"}) {
        EXPECT_NE(registry.Find(name), nullptr) << name;
    }
    const engine::TypeInfo* flying = registry.Find("Flying");
    ASSERT_NE(flying, nullptr);
    EXPECT_NE(flying->FindOperation("Fly"), nullptr);
    EXPECT_NE(flying->FindField("thrust"), nullptr);
}

} // namespace

namespace {

TEST_F(Ambient, BrokenPathsAreErrorsNotCrashes) {
    PathPassenger& empty = MakePath({});
    AgentTraffic& onEmpty = MakeWalker(empty, {1, 0, 0});
    AgentTraffic& noPath = MakeWalker(empty, {2, 0, 0});
    noPath.Owner().SetName("Lost");
    noPath.path = nullptr;
    StepFrames(10);
    EXPECT_EQ(onEmpty.GetTransform().Position(), Vec3(1, 0, 0));
    EXPECT_EQ(noPath.GetTransform().Position(), Vec3(2, 0, 0));
    EXPECT_TRUE(LogContains("AgentTraffic on \"Walker\": its path has no waypoints"));
    EXPECT_TRUE(LogContains("AgentTraffic on \"Lost\": it has no path to walk"));
    EXPECT_EQ(ErrorCount(), 2); // once each, not every frame

    PathPassenger& path = MakePath({{1, 2, 3}});
    EXPECT_EQ(path.GetNodepos(1), Vec3(0, 0, 0));
    EXPECT_TRUE(LogContains("PathPassenger on \"Path\": waypoint 1 is outside `nodes` of 1"));
}

} // namespace
