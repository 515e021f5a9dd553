// One fixed step (0.02 s) of a world with the coach and 200 loose bodies on the ground, beside a
// bare Bullet world holding the same bodies, the same coach on a ray-cast vehicle and the same
// solver set-up, stepped by hand. The engine's figure is a whole frame with exactly one fixed
// step: the car controller's fixed update, the step, the poses written back to the transforms,
// the contact bookkeeping, and the rest of the frame.
//
// Two states: "Active" keeps every body awake (sleeping off in both worlds), so the solver works
// on 200 resting contacts each step; "Resting" lets bodies sleep, as the game does, after they
// have settled. At the end the run prints engine / bare for each; the target is at most 1.2. On a
// busy machine run it with --benchmark_repetitions=10: the ratio then takes the fastest
// repetition of each.

#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/world.h"
#include "tests/support/physics_scenes.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Vec3;

constexpr int kBodies = 200;
constexpr float kStep = 0.02f;

enum class Kind { Box, Ball, Capsule };

struct Loose {
    Kind kind;
    Vec3 position;
    float mass;
};

// The same 200 bodies for both worlds: boxes, balls and capsules lying on their sides, resting
// on the ground in a grid beside the coach.
std::vector<Loose> LooseBodies() {
    std::vector<Loose> bodies;
    for (int i = 0; i < kBodies; ++i) {
        const float x = static_cast<float>(i % 20) * 2.0f - 19.0f;
        const float z = static_cast<float>(i / 20) * 2.0f + 10.0f;
        const Kind kind = static_cast<Kind>(i % 3);
        const float y = kind == Kind::Capsule ? 0.3f : 0.5f;
        bodies.push_back({kind, {x, y, z}, 10.0f + static_cast<float>(i % 5) * 10.0f});
    }
    return bodies;
}

// ---- the engine world ----

struct EngineScene {
    engine::World world;
    explicit EngineScene(bool allowSleep) {
        engine::PhysicsSettings settings;
        settings.allowSleep = allowSleep;
        enginetest::ProvidePhysics(world, settings);
        enginetest::MakeGround(world, 400.0f);
        enginetest::MakeCoach(world, {0.0f, 0.0f, -20.0f});
        for (const Loose& b : LooseBodies()) {
            engine::World::LifecycleBatch batch(world);
            auto& object = world.CreateObject("Loose");
            object.GetTransform().SetPosition(b.position);
            object.AddComponent<engine::RigidBody>().SetMass(b.mass);
            switch (b.kind) {
            case Kind::Box:
                object.AddComponent<engine::BoxCollider>();
                break;
            case Kind::Ball:
                object.AddComponent<engine::SphereCollider>();
                break;
            case Kind::Capsule: {
                auto& capsule = object.AddComponent<engine::CapsuleCollider>();
                capsule.radius = 0.3f;
                capsule.height = 1.2f;
                capsule.direction = engine::CapsuleAxis::X;
                break;
            }
            }
        }
    }
};

// ---- the bare Bullet world ----

struct BareScene {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::unique_ptr<btDefaultVehicleRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;

    btRigidBody* Add(std::unique_ptr<btCollisionShape> shape, float mass, const btTransform& pose,
                     bool allowSleep) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) {
            shape->calculateLocalInertia(mass, inertia);
        }
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape.get(), inertia);
        info.m_startWorldTransform = pose;
        auto body = std::make_unique<btRigidBody>(info);
        if (mass > 0 && !allowSleep) {
            body->setActivationState(DISABLE_DEACTIVATION);
        }
        body->setDamping(0, 1 - std::exp(-0.05f)); // the engine's default angular drag
        world.addRigidBody(body.get());
        shapes.push_back(std::move(shape));
        bodies.push_back(std::move(body));
        return bodies.back().get();
    }

    explicit BareScene(bool allowSleep) {
        world.setGravity(btVector3(0, -9.81f, 0));
        world.setForceUpdateAllAabbs(false); // as the engine's world
        Add(std::make_unique<btBoxShape>(btVector3(200, 0.5f, 200)), 0,
            btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)), allowSleep);
        for (const Loose& b : LooseBodies()) {
            std::unique_ptr<btCollisionShape> shape;
            switch (b.kind) {
            case Kind::Box:
                shape = std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f));
                break;
            case Kind::Ball:
                shape = std::make_unique<btSphereShape>(0.5f);
                break;
            case Kind::Capsule:
                shape = std::make_unique<btCapsuleShapeX>(0.3f, 0.6f);
                break;
            }
            Add(std::move(shape), b.mass,
                btTransform(btQuaternion::getIdentity(), btVector3(b.position.x, b.position.y, b.position.z)),
                allowSleep);
        }
        // The coach: its shell 0.85 m above its centre of mass, which is 1.1 m above the ground.
        auto compound = std::make_unique<btCompoundShape>(false, 1);
        auto shell = std::make_unique<btBoxShape>(btVector3(1.25f, 1.35f, 6.0f));
        compound->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.85f, 0)),
                                shell.get());
        shapes.push_back(std::move(shell));
        btRigidBody* chassis =
            Add(std::move(compound), 12000.0f,
                btTransform(btQuaternion::getIdentity(), btVector3(0, 1.1f, -20.0f)), allowSleep);
        chassis->setDamping(0, 1 - std::exp(-0.5f));
        chassis->setActivationState(DISABLE_DEACTIVATION);
        btRaycastVehicle::btVehicleTuning tuning;
        tuning.m_suspensionStiffness = 25;
        tuning.m_suspensionCompression = 0.7f * 5;
        tuning.m_suspensionDamping = 0.7f * 5;
        tuning.m_maxSuspensionTravelCm = 35;
        tuning.m_frictionSlip = 1.1f;
        tuning.m_maxSuspensionForce = 12000 * 9.81f * 2;
        raycaster = std::make_unique<btDefaultVehicleRaycaster>(&world);
        vehicle = std::make_unique<btRaycastVehicle>(tuning, chassis, raycaster.get());
        vehicle->setCoordinateSystem(0, 1, 2);
        const float mount = 0.55f + (0.35f - 9.81f / 100.0f) - 1.1f;
        for (int i = 0; i < 4; ++i) {
            const float x = (i % 2 == 0 ? -1.05f : 1.05f);
            const float z = i < 2 ? 3.1f : -3.1f;
            btWheelInfo& w = vehicle->addWheel(btVector3(x, mount, z), btVector3(0, -1, 0),
                                               btVector3(-1, 0, 0), 0.35f, 0.55f, tuning, i < 2);
            w.m_rollInfluence = 0.08f;
        }
        world.addAction(vehicle.get());
        const float coast = 0.015f * 12000 * 9.81f / 4 * kStep;
        for (int i = 0; i < 4; ++i) {
            vehicle->setBrake(coast, i);
        }
    }
    ~BareScene() {
        world.removeAction(vehicle.get());
        for (auto& b : bodies) {
            world.removeRigidBody(b.get());
        }
    }
};

void Settle(EngineScene& scene) {
    for (int i = 0; i < 250; ++i) {
        scene.world.Step(kStep);
    }
}
void Settle(BareScene& scene) {
    for (int i = 0; i < 250; ++i) {
        scene.world.stepSimulation(kStep, 0);
    }
}

void BM_EngineFixedStep_Active(benchmark::State& state) {
    EngineScene scene(false);
    Settle(scene);
    for (auto _ : state) {
        scene.world.Step(kStep); // a frame of exactly one fixed step
    }
}
BENCHMARK(BM_EngineFixedStep_Active);

void BM_BareBulletStep_Active(benchmark::State& state) {
    BareScene scene(false);
    Settle(scene);
    for (auto _ : state) {
        scene.world.stepSimulation(kStep, 0);
    }
}
BENCHMARK(BM_BareBulletStep_Active);

void BM_EngineFixedStep_Resting(benchmark::State& state) {
    EngineScene scene(true);
    Settle(scene);
    for (auto _ : state) {
        scene.world.Step(kStep);
    }
}
BENCHMARK(BM_EngineFixedStep_Resting);

void BM_BareBulletStep_Resting(benchmark::State& state) {
    BareScene scene(true);
    Settle(scene);
    for (auto _ : state) {
        scene.world.stepSimulation(kStep, 0);
    }
}
BENCHMARK(BM_BareBulletStep_Resting);

// Prints the ratio of the engine's step to the bare one after the usual table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
                // The fastest repetition of each counts: the least disturbed by other work.
                auto [it, added] = m_seconds.emplace(run.benchmark_name(), run.GetAdjustedRealTime());
                if (!added) {
                    it->second = std::min(it->second, run.GetAdjustedRealTime());
                }
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const char* state : {"Active", "Resting"}) {
            auto engine = m_seconds.find(std::string("BM_EngineFixedStep_") + state);
            auto bare = m_seconds.find(std::string("BM_BareBulletStep_") + state);
            if (engine != m_seconds.end() && bare != m_seconds.end() && bare->second > 0) {
                char line[112];
                std::snprintf(line, sizeof line,
                              "%s: engine fixed step / bare Bullet step: %.2fx (target: at most 1.2x)\n",
                              state, engine->second / bare->second);
                GetOutputStream() << line << std::flush;
            }
        }
    }

private:
    std::map<std::string, double> m_seconds;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
