// The shipped coach in the shipped town, driven into what stands along its streets: a lamp post and
// a garden fence give way and fall and the coach drives on; a house stops it with a bounce and
// backing up frees it at once; a kerb is climbed at walking pace and driven back down. Each hit
// reaches the coach's incidents with its kind and strength.

#include "apps/all_components.h"
#include "engine/content/data_folder.h"
#include "engine/content/scene_file.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/vehicle_incidents.h"
#include "tests/support/engine_test.h"
#include "tests/support/physics_scenes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <optional>
#include <string>

namespace {

using engine::IncidentKind;
using engine::Surface;
using engine::Vec3;

class BusMeets : public enginetest::EngineTest {
protected:
    BusMeets() {
        busgame::RegisterAllComponents(world().Types());
        enginetest::ProvidePhysics(world());
        town = Load("/environment.json");
        bus = Load("/buses/bus0.json");
        if (bus) {
            car = bus->GetComponent<engine::CarController>();
            incidents = bus->GetComponent<engine::VehicleIncidents>();
        }
    }
    engine::SceneObject* Load(const std::string& file) {
        const engine::DataFolder folder;
        std::string error;
        const auto description = engine::ReadSceneFile(
            folder.ContentFolder() + file, engine::SceneFileKind::Template, world().Types(), error);
        if (!description) {
            ADD_FAILURE() << error;
            return nullptr;
        }
        return engine::Instantiate(world(), *description).front();
    }
    // The object below the town whose name starts with `prefix` nearest to `near` on the ground.
    engine::SceneObject* Nearest(const std::string& prefix, Vec3 near) {
        engine::SceneObject* best = nullptr;
        float closest = std::numeric_limits<float>::max();
        std::function<void(engine::SceneObject&)> visit = [&](engine::SceneObject& o) {
            if (o.Name().rfind(prefix, 0) == 0) {
                const float d = glm::length((o.GetTransform().Position() - near) * Vec3(1, 0, 1));
                if (d < closest) {
                    closest = d;
                    best = &o;
                }
            }
            for (engine::Transform* child : o.GetTransform().Children()) {
                visit(child->Owner());
            }
        };
        visit(*town);
        return best;
    }
    // The coach standing at `from` (on the ground), facing `towards`, rolling at `kmh`.
    void Place(Vec3 from, Vec3 towards, float kmh) {
        const Vec3 d = (towards - from) * Vec3(1, 0, 1);
        const float yaw = glm::degrees(std::atan2(d.x, d.z));
        bus->GetTransform().SetPositionAndRotation(from * Vec3(1, 0, 1),
                                                   engine::math::AngleAxis(yaw, engine::math::kUp));
        bus->GetComponent<engine::RigidBody>()->SetAngularVelocity(Vec3(0.0f));
        car->SetCurrentSpeed(0.0f);
        StepSeconds(1.0); // settles on its springs
        car->SetCurrentSpeed(kmh);
    }
    void Hold(float kmh) {
        engine::DrivingInput input;
        const float error = kmh - car->CurrentSpeed();
        if (kmh >= 0.0f) {
            input.throttle = std::clamp(error * 0.5f, 0.0f, 1.0f);
        } else {
            input.throttle = std::clamp(error * 0.5f, -1.0f, 0.0f);
        }
        car->SetInput(input);
    }
    template <class F>
    bool DriveUntil(float kmh, F done, double seconds) {
        return StepUntil(
            [&] {
                Hold(kmh);
                return done();
            },
            static_cast<int>(seconds * 60.0));
    }
    std::optional<engine::VehicleIncident> HitOn(const engine::SceneObject& thing) const {
        for (const engine::VehicleIncident& i : incidents->Since(0)) {
            if (i.other.Get() == &thing) {
                return i;
            }
        }
        return std::nullopt;
    }
    Vec3 Position() const { return bus->GetTransform().Position(); }

    engine::SceneObject* town = nullptr;
    engine::SceneObject* bus = nullptr;
    engine::CarController* car = nullptr;
    engine::VehicleIncidents* incidents = nullptr;
};

// Into a lamp post and a garden fence at 20 km/h: each is a prop hit of about that strength, it
// falls, and the coach drives on (before, each stopped it dead with the throttle held).
TEST_F(BusMeets, LampPostsAndFencesGiveWayAndFall) {
    ASSERT_TRUE(town && bus && car && incidents);
    struct Row {
        const char* why;
        const char* prefix;
        Vec3 near; // where in the town to look for one
        Vec3 from; // where the coach starts, on the road
    };
    const Row rows[] = {
        // The east pavement of the road at x = -95, beside a block of houses.
        {"a lamp post", "Lamp", {-88.0f, 0.0f, -47.5f}, {-92.75f, 0.0f, -64.0f}},
        // That block's garden fence, met from the road across the pavement.
        {"a garden fence", "F", {-86.9f, 0.0f, -120.0f}, {-97.0f, 0.0f, -122.0f}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        engine::SceneObject* thing = Nearest(row.prefix, row.near);
        ASSERT_TRUE(thing);
        Place(row.from, thing->GetTransform().Position(), 20.0f);
        ASSERT_TRUE(DriveUntil(
            20.0f, [&] { return HitOn(*thing).has_value(); }, 8.0))
            << "it never got there";
        const engine::VehicleIncident hit = *HitOn(*thing);
        const float speedAtHit = car->CurrentSpeed();
        EXPECT_EQ(hit.kind, IncidentKind::Prop);
        EXPECT_NEAR(hit.strengthKmh, 20.0f, 5.0f);
        DriveUntil(
            20.0f, [] { return false; }, 0.5);
        const float after = car->CurrentSpeed();
        EXPECT_GT(after, 0.6f * speedAtHit) << "it drove on";
        StepSeconds(2.0);
        // Down, or leaning on what it fell against: more than 25 degrees off upright.
        EXPECT_LT(thing->GetTransform().Up().y, 0.9f) << "knocked over";
        std::printf("[ figures  ] %s at %.0f km/h: %.1f km/h half a second after the hit\n", row.why,
                    speedAtHit, after);
    }
}

// A house met head on at 35 km/h: a building hit of about 35 km/h that throws the coach back (a
// bounce, not a dead stop), and backing up takes it away at once.
TEST_F(BusMeets, AHouseStopsItWithABounceAndItBacksAwayAtOnce) {
    ASSERT_TRUE(town && bus && car && incidents);
    engine::SceneObject* house = Nearest("House", {-40.0f, 0.0f, -50.0f});
    ASSERT_TRUE(house);
    const auto* box = house->GetComponent<engine::BoxCollider>();
    ASSERT_TRUE(box);
    // Straight at the middle of its front, from 12 m out in its garden.
    const Vec3 front = house->GetTransform().TransformPoint({0.0f, 0.0f, box->size.z * 0.5f});
    const Vec3 out = house->GetTransform().Forward();
    Place(front + out * 12.0f, front, 35.0f);
    ASSERT_TRUE(DriveUntil(
        35.0f, [&] { return HitOn(*house).has_value(); }, 5.0));
    const engine::VehicleIncident hit = *HitOn(*house);
    EXPECT_EQ(hit.kind, IncidentKind::Building);
    EXPECT_NEAR(hit.strengthKmh, 35.0f, 5.0f);
    float bounce = 0.0f;
    DriveUntil(
        35.0f, [&] { return (bounce = std::min(bounce, car->CurrentSpeed())) < -3.0f; }, 0.5);
    EXPECT_LT(bounce, -3.0f) << "thrown back";
    DriveUntil(
        35.0f, [] { return false; }, 2.0); // pressing on the wall with the throttle held
    const float pressed = glm::length((Position() - front) * Vec3(1, 0, 1));
    DriveUntil(
        -15.0f, [] { return false; }, 1.5);
    const float backed = glm::length((Position() - front) * Vec3(1, 0, 1));
    EXPECT_GT(backed - pressed, 1.0f) << "backing up frees it";
    std::printf(
        "[ figures  ] a house at 35 km/h: thrown back at %.1f km/h; 1.5 s of reverse takes it %.1f m away\n",
        -bounce, backed - pressed);
}

// Onto the pavement by the park at walking pace and on to its grass, then backed down to the road:
// the kerb is one incident, the ground reads pavement, grass and road in turn, and nothing stops it.
TEST_F(BusMeets, AKerbIsClimbedAtWalkingPaceAndDrivenBackDown) {
    ASSERT_TRUE(town && bus && car && incidents);
    Place({-94.0f, 0.0f, 12.0f}, {-80.0f, 0.0f, 40.0f}, 5.0f);
    EXPECT_EQ(incidents->SurfaceNow(), Surface::Road);
    ASSERT_TRUE(DriveUntil(
        5.0f, [&] { return incidents->SurfaceNow() == Surface::Pavement; }, 15.0));
    ASSERT_TRUE(DriveUntil(
        5.0f, [&] { return incidents->SurfaceNow() == Surface::Grass; }, 15.0))
        << "it stopped on the kerb";
    const auto kerb = incidents->Since(0);
    ASSERT_FALSE(kerb.empty());
    EXPECT_EQ(kerb.front().kind, IncidentKind::Kerb);
    EXPECT_NEAR(kerb.front().strengthKmh, 5.0f, 1.5f);
    EXPECT_TRUE(DriveUntil(
        -5.0f, [&] { return incidents->SurfaceNow() == Surface::Road; }, 30.0))
        << "it stuck on the way back down";
}

} // namespace
