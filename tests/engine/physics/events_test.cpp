// Trigger entry and exit and collision contact: who hears of them, with which other collider,
// in which order, and how often.

#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "tests/support/engine_test.h"
#include "tests/support/physics_scenes.h"

#include <string>
#include <vector>

namespace {

using engine::Vec3;
using enginetest::EngineTest;

// Writes "<own object>:<event>:<other object>:<layer>:<tag>" for each event it hears of.
class EventLog : public engine::Component {
public:
    std::vector<std::string>* lines = nullptr;
    void OnTriggerEnter(engine::Collider& other) override { Write("enter", other); }
    void OnTriggerExit(engine::Collider& other) override { Write("exit", other); }
    void OnCollisionEnter(engine::Collider& other) override { Write("contact", other); }

private:
    void Write(const char* what, engine::Collider& other) {
        const engine::SceneObject& o = other.Owner();
        lines->push_back(Owner().Name() + ":" + what + ":" + o.Name() + ":" + std::to_string(o.Layer()) +
                         ":" + o.Tag());
    }
};

// Fails the level the first time a layer-8 collider leaves, as the box check does: the other
// collider's layer is what it tests.
class LeaveWatch : public engine::Component {
public:
    int fails = 0;
    void OnTriggerExit(engine::Collider& other) override {
        if (other.Owner().Layer() == 8 && fails == 0) {
            ++fails;
        }
    }
};

// Destroys what enters it, from inside the hook.
class Shredder : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override { GetWorld().Destroy(other.Owner()); }
};

class PhysicsEvents : public EngineTest {
protected:
    PhysicsEvents() { enginetest::ProvidePhysics(world()); }

    EventLog& Listen(engine::SceneObject& object) {
        auto& log = object.AddComponent<EventLog>();
        log.lines = &lines;
        return log;
    }

    std::vector<std::string> lines;
};

TEST_F(PhysicsEvents, TriggerEntryAndExitReachBothSidesWithTheOtherCollider) {
    // Tall, so that the falling ball spends a while inside.
    auto& stop = enginetest::MakeTriggerBox(world(), "Stop", {0.0f, -18.0f, 0.0f}, {4.0f, 40.0f, 4.0f}, 11);
    auto& ball = enginetest::MakeBall(world(), "Ball", {0.0f, 6.0f, 0.0f}, 0.5f, 1.0f);
    ball.SetTag("Player");
    Listen(stop);
    Listen(ball);

    ASSERT_TRUE(StepUntil([&] { return !lines.empty(); }, 200));
    // The pair reports in creation order of its colliders: the stop's first.
    EXPECT_EQ(lines, (std::vector<std::string>{"Stop:enter:Ball:0:Player", "Ball:enter:Stop:11:Untagged"}));
    lines.clear();
    StepFrames(60); // well inside: nothing more
    EXPECT_TRUE(lines.empty());
    ASSERT_TRUE(StepUntil([&] { return !lines.empty(); }, 400));
    EXPECT_EQ(lines, (std::vector<std::string>{"Stop:exit:Ball:0:Player", "Ball:exit:Stop:11:Untagged"}));
    lines.clear();
    StepFrames(60); // falling away below it
    EXPECT_TRUE(lines.empty());
}

TEST_F(PhysicsEvents, ColliderBelowABodyReportsToItsObjectAndToTheBody) {
    // A bus-like body: the body on the root, its collider (tagged) on a child.
    auto& bay = enginetest::MakeTriggerBox(world(), "Bay", {0.0f, 0.0f, 0.0f}, {6.0f, 2.0f, 6.0f}, 0);
    auto& bus = world().CreateObject("Bus");
    bus.GetTransform().SetPosition({0.0f, 5.0f, 0.0f});
    bus.AddComponent<engine::RigidBody>().SetMass(100.0f);
    auto& shell = world().CreateObject("Shell", &bus);
    shell.SetTag("Player");
    shell.SetLayer(3);
    shell.GetTransform().SetLocalPosition({0.0f, 0.5f, 0.0f});
    shell.AddComponent<engine::BoxCollider>().size = {1.0f, 1.0f, 2.0f};
    Listen(bay);
    Listen(bus);
    Listen(shell);

    ASSERT_TRUE(StepUntil([&] { return !lines.empty(); }, 200));
    EXPECT_EQ(lines, (std::vector<std::string>{"Bay:enter:Shell:3:Player", "Shell:enter:Bay:0:Untagged",
                                               "Bus:enter:Bay:0:Untagged"}));
}

TEST_F(PhysicsEvents, ContactReportsOnceWhenTouchingBegins) {
    auto& ground = enginetest::MakeGround(world());
    ground.SetLayer(10);
    auto& box = enginetest::MakeBox(world(), "Crate", {0.0f, 2.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, 5.0f);
    Listen(ground);
    Listen(box);

    StepSeconds(4.0); // lands, settles, rests (and falls asleep)
    EXPECT_EQ(lines, (std::vector<std::string>{"Ground:contact:Crate:0:Untagged",
                                               "Crate:contact:Ground:10:Untagged"}));
    // Lifted off and dropped again: a new contact.
    lines.clear();
    box.GetTransform().SetPosition({0.0f, 3.0f, 0.0f});
    StepSeconds(3.0);
    EXPECT_EQ(lines, (std::vector<std::string>{"Ground:contact:Crate:0:Untagged",
                                               "Crate:contact:Ground:10:Untagged"}));
}

TEST_F(PhysicsEvents, PairsWithoutABodyOrWithinOneBodyReportNothing) {
    // Static trigger over a static collider: the usual engines report nothing, nor do we.
    auto& zone = enginetest::MakeTriggerBox(world(), "Zone", {0.0f, 0.0f, 0.0f}, {10.0f, 4.0f, 10.0f}, 0);
    auto& ground = enginetest::MakeGround(world(), 50.0f);
    // A body with a trigger of its own overlapping its own shell.
    auto& bus = enginetest::MakeBox(world(), "Bus", {15.0f, 3.0f, 0.0f}, {2.0f, 2.0f, 4.0f}, 50.0f);
    auto& sensor = world().CreateObject("Sensor", &bus);
    auto& sensorBox = sensor.AddComponent<engine::BoxCollider>();
    sensorBox.isTrigger = true;
    sensorBox.size = {1.5f, 1.5f, 1.5f}; // inside the shell, clear of the ground
    Listen(zone);
    Listen(ground);
    Listen(sensor);
    StepSeconds(1.0);
    // The bus lands on the ground (a contact), and nothing else reports.
    EXPECT_EQ(lines, (std::vector<std::string>{"Ground:contact:Bus:0:Untagged"}));
}

TEST_F(PhysicsEvents, KinematicBodyEntersAStaticTrigger) {
    auto& zone = enginetest::MakeTriggerBox(world(), "Zone", {0.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f}, 0);
    auto& mover = enginetest::MakeBox(world(), "Mover", {10.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, 1.0f);
    mover.GetComponent<engine::RigidBody>()->SetKinematic(true);
    Listen(zone);
    StepFrames(5);
    EXPECT_TRUE(lines.empty());
    mover.GetTransform().SetPosition({0.5f, 0.0f, 0.0f});
    StepFrames(3);
    EXPECT_EQ(lines, (std::vector<std::string>{"Zone:enter:Mover:0:Untagged"}));
    EXPECT_TRUE(mover.GetTransform().Position() == Vec3(0.5f, 0.0f, 0.0f)); // not moved by gravity
}

TEST_F(PhysicsEvents, OtherLayerLeavingCountsOnceAndOnlyForTheWatchedLayer) {
    auto& box = enginetest::MakeTriggerBox(world(), "Checker", {0.0f, 0.0f, 0.0f}, {3.0f, 3.0f, 3.0f}, 0);
    auto& watch = box.AddComponent<LeaveWatch>();
    auto& other = enginetest::MakeBall(world(), "Other", {0.0f, 0.0f, 0.0f}, 0.3f, 1.0f);
    other.SetLayer(2);
    StepSeconds(1.5); // the layer-2 ball falls out
    EXPECT_EQ(watch.fails, 0);
    for (int i = 0; i < 2; ++i) {
        auto& cargo = enginetest::MakeBall(world(), "Cargo", {0.0f, 0.0f, 0.0f}, 0.3f, 1.0f);
        cargo.SetLayer(8);
        StepSeconds(1.5);
    }
    EXPECT_EQ(watch.fails, 1);
}

TEST_F(PhysicsEvents, HookThatDestroysTheOtherObjectStopsItsSideOfTheEvent) {
    auto& pit = enginetest::MakeTriggerBox(world(), "Pit", {0.0f, 0.0f, 0.0f}, {4.0f, 4.0f, 4.0f}, 0);
    pit.AddComponent<Shredder>();
    Listen(pit);
    auto& ball = enginetest::MakeBall(world(), "Ball", {0.0f, 4.0f, 0.0f}, 0.5f, 1.0f);
    Listen(ball);
    engine::Ref<engine::SceneObject> ballRef(ball);
    ASSERT_TRUE(StepUntil([&] { return !ballRef; }, 200));
    StepFrames(10);
    EXPECT_EQ(lines,
              (std::vector<std::string>{"Pit:enter:Ball:0:Untagged"})); // no exit, no event to the dead
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(PhysicsEvents, EventsArriveInTheSameOrderEveryRun) {
    auto run = [this] {
        ResetWorld();
        enginetest::ProvidePhysics(world());
        lines.clear();
        auto& zone = enginetest::MakeTriggerBox(world(), "Zone", {0.0f, 1.0f, 0.0f}, {8.0f, 2.0f, 8.0f}, 0);
        Listen(zone);
        enginetest::MakeGround(world(), 40.0f);
        for (int i = 0; i < 12; ++i) {
            auto& b = enginetest::MakeBall(
                world(), "B" + std::to_string(i),
                {static_cast<float>(i % 4) - 1.5f, 4.0f + i * 0.7f, static_cast<float>(i / 4) - 1.0f}, 0.4f,
                1.0f);
            Listen(b);
        }
        StepSeconds(4.0);
        return lines;
    };
    const std::vector<std::string> first = run();
    EXPECT_GT(first.size(), 24u);
    EXPECT_EQ(run(), first);
}

} // namespace
