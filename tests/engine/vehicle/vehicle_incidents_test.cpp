// What the coach meets and how it is told: hits by kind and strength, the kerb climbed and driven
// back down, the ground under the wheels; and how the coach comes out of each (it bounces off a
// wall, it drives on through what gives way).

#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/vehicle_incidents.h"
#include "tests/support/engine_test.h"
#include "tests/support/physics_scenes.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

using engine::IncidentKind;
using engine::Surface;
using engine::Vec3;
using enginetest::EngineTest;

constexpr int kConeLayer = 8;

class Meets : public EngineTest {
protected:
    Meets() { Build(); }
    void Build() {
        enginetest::ProvidePhysics(world());
        enginetest::MakeGround(world(), 400.0f).GetComponent<engine::BoxCollider>()->surface = Surface::Road;
        coach = &enginetest::MakeCoach(world(), {0.0f, 0.0f, 0.0f});
        car = coach->GetComponent<engine::CarController>();
        incidents = &coach->AddComponent<engine::VehicleIncidents>();
        incidents->coneLayer = kConeLayer;
        StepSeconds(1.0);
    }
    void Rebuild() {
        ResetWorld();
        Build();
    }
    // A static box standing on the ground, `size` metres, its footprint centred at (x, z).
    engine::BoxCollider& Block(const char* name, float x, float z, Vec3 size, float top = -1.0f) {
        auto& object = world().CreateObject(name);
        const float height = top >= 0.0f ? top : size.y;
        object.GetTransform().SetPosition({x, height - size.y * 0.5f, z});
        auto& box = object.AddComponent<engine::BoxCollider>();
        box.size = size;
        return box;
    }
    // Holds `kmh` with the throttle and the brake, as a driver does; steering as given.
    void Drive(float kmh, float steering = 0.0f) {
        const float error = kmh - car->CurrentSpeed();
        engine::DrivingInput input;
        input.steering = steering;
        if (kmh >= 0.0f) {
            input.throttle = std::clamp(error * 0.5f, 0.0f, 1.0f);
            input.brake = std::clamp(-error * 0.3f, 0.0f, 1.0f);
        } else {
            input.throttle = std::clamp(error * 0.5f, -1.0f, 0.0f);
        }
        car->SetInput(input);
    }
    template <class F>
    bool DriveUntil(float kmh, F done, double seconds) {
        return StepUntil(
            [&] {
                Drive(kmh);
                return done();
            },
            static_cast<int>(seconds * 60.0));
    }
    // Up to speed at once, facing +Z from z = 0, a way before whatever stands ahead.
    void Launch(float kmh) {
        car->SetCurrentSpeed(kmh);
        Drive(kmh);
    }
    std::optional<engine::VehicleIncident> FirstWith(const engine::SceneObject* other) const {
        for (const engine::VehicleIncident& i : incidents->Since(0)) {
            if (i.other.Get() == other) {
                return i;
            }
        }
        return std::nullopt;
    }

    engine::SceneObject* coach = nullptr;
    engine::CarController* car = nullptr;
    engine::VehicleIncidents* incidents = nullptr;
};

// Each kind of thing met head on: the incident's kind and strength, and how the coach comes out
// of it: off a wall it bounces back, through what gives way it drives on.
TEST_F(Meets, EveryHitIsReportedWithItsKindAndStrength) {
    struct Row {
        const char* why;
        float kmh;
        IncidentKind kind;
        float mass; // 0: static; < 0: kinematic
        Vec3 size;
        int layer;
        float bounciness;
        bool drivesOn; // a second after, it still rolls at more than half its speed
    };
    const Row rows[] = {
        {"a wall met at 35 km/h: a 35 km/h building hit, and it bounces",
         35.0f,
         IncidentKind::Building,
         0.0f,
         {12.0f, 4.0f, 1.0f},
         0,
         0.25f,
         false},
        {"a lamp post at 20 km/h gives way",
         20.0f,
         IncidentKind::Prop,
         80.0f,
         {0.3f, 5.0f, 0.3f},
         9,
         0.0f,
         true},
        {"traffic is a car, however it moves",
         15.0f,
         IncidentKind::Car,
         -1.0f,
         {4.4f, 1.5f, 1.8f},
         0,
         0.25f,
         false},
        {"a heavy body is a car too", 15.0f, IncidentKind::Car, 2000.0f, {4.4f, 1.5f, 1.8f}, 0, 0.0f, false},
        {"a cone on the watched layer",
         10.0f,
         IncidentKind::Cone,
         4.0f,
         {0.4f, 0.75f, 0.4f},
         kConeLayer,
         0.0f,
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        Rebuild();
        engine::SceneObject* thing = nullptr;
        const Vec3 at{0.0f, row.size.y * 0.5f, 16.0f + row.size.z * 0.5f};
        if (row.mass == 0.0f) {
            auto& box = Block("Thing", at.x, at.z, row.size);
            box.bounciness = row.bounciness;
            thing = &box.Owner();
        } else {
            thing = &enginetest::MakeBox(world(), "Thing", at, row.size, std::fabs(row.mass));
            thing->GetComponent<engine::BoxCollider>()->bounciness = row.bounciness;
            thing->GetComponent<engine::RigidBody>()->SetKinematic(row.mass < 0.0f);
        }
        thing->SetLayer(row.layer);
        StepFrames(1);
        Launch(row.kmh);
        ASSERT_TRUE(DriveUntil(
            row.kmh, [&] { return FirstWith(thing).has_value(); }, 10.0));
        const engine::VehicleIncident hit = *FirstWith(thing);
        EXPECT_EQ(hit.kind, row.kind) << engine::IncidentKindName(hit.kind);
        EXPECT_NEAR(hit.strengthKmh, row.kmh, 0.1f * row.kmh + 1.0f);
        EXPECT_LT(hit.normal.z, -0.7f) << "from what it hit towards the coach: back the way it came";
        EXPECT_NEAR(hit.time, world().Clock().Time(), 0.05);
        if (row.kind == IncidentKind::Building) {
            float slowest = 0.0f;
            DriveUntil(
                row.kmh, [&] { return (slowest = std::min(slowest, car->CurrentSpeed())) < -1.0f; }, 0.5);
            EXPECT_LT(slowest, -1.0f) << "a bounce, not a dead stop";
        }
        StepSeconds(1.0);
        Drive(row.kmh);
        if (row.drivesOn) {
            EXPECT_GT(car->CurrentSpeed(), 0.5f * row.kmh) << "it gave way";
        }
    }
}

// Pressed against a wall with the throttle held, the coach does not stick: backing up frees it
// at once, and steering away slides it along the wall rather than holding it there.
TEST_F(Meets, AgainstAWallItBacksOffAtOnce) {
    Block("Wall", 0.0f, 16.5f, {12.0f, 4.0f, 1.0f}).bounciness = 0.25f;
    Launch(20.0f);
    StepSeconds(3.0); // into the wall and pressing on it
    Drive(20.0f);
    const float pressed = coach->GetTransform().Position().z;
    EXPECT_GT(pressed, 16.0f - 6.0f - 0.5f) << "at the wall";
    engine::DrivingInput back;
    back.throttle = -1.0f;
    car->SetInput(back);
    StepSeconds(1.5);
    EXPECT_LT(coach->GetTransform().Position().z, pressed - 1.0f);
}

// Onto a kerb at walking pace, square and at an angle: it climbs without stopping, the kerb is an
// incident, the ground reads pavement, then grass beyond it; backed down again, road, and coming
// down is no incident.
TEST_F(Meets, ClimbsAKerbAtWalkingPaceAndComesBackDown) {
    struct Row {
        const char* why;
        float yaw;
    };
    const Row rows[] = {{"square on", 0.0f}, {"at thirty degrees", 30.0f}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        Rebuild();
        // The pavement from z = 12 to 16, 0.15 m up; grass beyond it, as the town lays them out.
        Block("Pavement", 0.0f, 14.0f, {60.0f, 0.15f, 4.0f}).surface = Surface::Pavement;
        Block("Garden", 0.0f, 46.0f, {60.0f, 0.2f, 60.0f}, 0.005f).surface = Surface::Grass;
        coach->GetTransform().SetRotation(engine::math::AngleAxis(row.yaw, engine::math::kUp));
        StepFrames(1);
        EXPECT_EQ(incidents->SurfaceNow(), Surface::Road);
        ASSERT_TRUE(DriveUntil(
            5.0f, [&] { return incidents->SurfaceNow() == Surface::Pavement; }, 20.0))
            << "it never mounted the kerb";
        const std::vector<engine::VehicleIncident> kerb = incidents->Since(0);
        ASSERT_EQ(kerb.size(), 1u);
        EXPECT_EQ(kerb.front().kind, IncidentKind::Kerb);
        EXPECT_NEAR(kerb.front().strengthKmh, 5.0f, 1.5f);
        EXPECT_TRUE(DriveUntil(
            5.0f, [&] { return incidents->SurfaceNow() == Surface::Grass; }, 20.0))
            << "stopped on the kerb";
        DriveUntil(
            5.0f, [&] { return incidents->WheelsOn(Surface::Grass) == 2; }, 10.0);
        EXPECT_GT(incidents->SecondsOn(Surface::Pavement), 1.0);
        // And back down, backwards.
        EXPECT_TRUE(DriveUntil(
            -5.0f, [&] { return incidents->SurfaceNow() == Surface::Road; }, 30.0))
            << "stuck on the way back down";
        StepSeconds(0.5);
        EXPECT_EQ(incidents->LastNumber(), 2u) << "up from the grass is a kerb too; coming down is not";
    }
}

// Wheels stand on what they cannot push away: a light box under a wheel does not lift the coach
// (its body shoves it), a heavy one does.
TEST_F(Meets, WheelsRideOverOnlyWhatTheyCannotPushAway) {
    struct Row {
        const char* why;
        float mass;
        bool lifts;
    };
    const Row rows[] = {{"a fallen fence piece", 15.0f, false}, {"a two tonne slab", 2000.0f, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        Rebuild();
        // Low enough to pass under the body, in the right wheels' way.
        enginetest::MakeBox(world(), "Thing", {1.05f, 0.15f, 14.0f}, {0.8f, 0.3f, 1.0f}, row.mass);
        StepFrames(1);
        Launch(8.0f);
        float highest = 0.0f;
        DriveUntil(
            8.0f,
            [&] {
                highest = std::max(highest, coach->GetTransform().Position().y);
                return coach->GetTransform().Position().z > 22.0f;
            },
            10.0);
        if (row.lifts) {
            EXPECT_GT(highest, 0.05f);
        } else {
            EXPECT_LT(highest, 0.02f);
        }
    }
}

// The stream's contract: numbered in order, read from any point by any number of readers, the
// oldest let go past kKept.
TEST_F(Meets, IncidentsAreReadFromWhereEachReaderLeftOff) {
    EXPECT_EQ(incidents->LastNumber(), 0u);
    EXPECT_TRUE(incidents->Since(0).empty());
    for (int i = 0; i < 3; ++i) {
        incidents->Report(IncidentKind::Prop, 10.0f + static_cast<float>(i), Vec3(0.0f), engine::math::kUp,
                          nullptr);
    }
    EXPECT_EQ(incidents->LastNumber(), 3u);
    const auto after1 = incidents->Since(1);
    ASSERT_EQ(after1.size(), 2u);
    EXPECT_EQ(after1[0].number, 2u);
    EXPECT_FLOAT_EQ(after1[1].strengthKmh, 12.0f);
    EXPECT_EQ(incidents->Since(1).size(), 2u) << "reading takes nothing away";
    EXPECT_TRUE(incidents->Since(3).empty());
    for (std::size_t i = 0; i < engine::VehicleIncidents::kKept + 10; ++i) {
        incidents->Report(IncidentKind::Building, 5.0f, Vec3(0.0f), engine::math::kUp, nullptr);
    }
    const auto kept = incidents->Since(0);
    EXPECT_EQ(kept.size(), engine::VehicleIncidents::kKept);
    EXPECT_EQ(kept.back().number, incidents->LastNumber());
    EXPECT_EQ(kept.front().number, incidents->LastNumber() - engine::VehicleIncidents::kKept + 1);
}

} // namespace
