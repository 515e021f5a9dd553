// The coach on its car controller: how it drives, stops and holds; the autopilot; the follow camera.

#include "engine/physics/rigid_body.h"
#include "engine/vehicle/autopilot.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/follow_camera.h"
#include "tests/support/driving_figures.h"
#include "tests/support/engine_test.h"
#include "tests/support/physics_scenes.h"

#include <cstring>
#include <iostream>
#include <vector>

namespace {

using engine::CarController;
using engine::DrivingInput;
using engine::Vec3;
using enginetest::EngineTest;

class Coach : public EngineTest {
protected:
    Coach() { Build(); }

    void Build() {
        enginetest::ProvidePhysics(world());
        enginetest::MakeGround(world(), 4000.0f);
        coach = &enginetest::MakeCoach(world(), {0.0f, 0.0f, 0.0f});
        car = coach->GetComponent<CarController>();
        body = coach->GetComponent<engine::RigidBody>();
        StepSeconds(2.0); // settles on its springs
    }
    void Rebuild() {
        ResetWorld();
        Build();
    }
    void Drive(float throttle, float steering = 0.0f) {
        DrivingInput input;
        input.throttle = throttle;
        input.steering = steering;
        car->SetInput(input);
    }
    // The values boarding and parking write to stop the coach and take control away.
    void StopAndTakeControl() {
        car->canControl = false;
        car->engineRunning = false;
        car->brakeTorque = 199000.0f;
        car->handbrakeInput = 199000.0f;
        car->brakeInput = 199000.0f;
    }
    Vec3 Position() const { return coach->GetTransform().Position(); }

    engine::SceneObject* coach = nullptr;
    CarController* car = nullptr;
    engine::RigidBody* body = nullptr;
};

TEST_F(Coach, RestsOnItsFourWheelsWithItsOriginOnTheGround) {
    EXPECT_EQ(car->WheelsOnGround(), 4);
    EXPECT_NEAR(Position().y, 0.0f, 0.1f);
    EXPECT_LT(glm::length(body->Velocity()), 0.05f);
    EXPECT_NEAR(car->CurrentSpeed(), 0.0f, 0.2f);
}

// The feel of the defaults, a 12 t coach: a steady pull, a coach's top speed, and it slows to a
// stop by itself once let go (engine braking) instead of coasting on for a street's length.
TEST_F(Coach, PullsAwayTopsOutAndStopsLikeACoach) {
    coach->GetTransform().SetPosition({0.0f, 0.0f, -1900.0f});
    StepSeconds(1.0);
    const enginetest::DrivingFigures figures = enginetest::MeasureDrivingFigures(world(), *car);
    std::cout << "[ figures  ] the default coach: " << figures << "\n";
    EXPECT_GE(figures.zeroTo50Seconds, 8.0f);
    EXPECT_LE(figures.zeroTo50Seconds, 10.0f);
    EXPECT_NEAR(figures.topSpeedKmh, 90.0f, 3.0f);
    EXPECT_LE(figures.coastFrom30Metres, 25.0f);
    EXPECT_GE(figures.coastFrom30Metres, 12.0f); // it rolls on a little: no brake was pressed
    EXPECT_LE(figures.brakeFrom50Metres, 20.0f);
    EXPECT_GE(figures.reverseKmh, 10.0f);
    EXPECT_LE(figures.reverseKmh, 19.0f);
    EXPECT_TRUE(figures.straight);
    EXPECT_NEAR(Position().y, 0.0f, 0.15f);
}

// Letting go stops it and then holds it: it does not creep on or roll back once stopped.
TEST_F(Coach, ReleasedThrottleStopsAndHolds) {
    Drive(1.0f);
    ASSERT_TRUE(StepUntil([&] { return car->CurrentSpeed() > 20.0f; }, 60 * 20));
    Drive(0.0f);
    ASSERT_TRUE(StepUntil([&] { return std::fabs(car->CurrentSpeed()) < 0.05f; }, 60 * 15));
    const Vec3 stopped = Position();
    StepSeconds(5.0);
    EXPECT_LT(glm::distance(Position(), stopped), 0.02f);
}

TEST_F(Coach, AtSpeedFullLockMakesAWideSteadyCurve) {
    Drive(1.0f);
    StepSeconds(30.0);
    ASSERT_GT(car->CurrentSpeed(), 70.0f);
    Drive(1.0f, 1.0f);
    StepSeconds(4.0);
    // Turning rate x speed: the sideways pull stays near the controller's limit, far from a tip.
    const float speed = car->CurrentSpeed() / 3.6f;
    const float yawRate = glm::radians(body->AngularVelocity().y);
    EXPECT_NEAR(speed * yawRate, car->maxLateralAcceleration, 1.0f);
    EXPECT_EQ(car->WheelsOnGround(), 4);
}

// Full lock at junction speeds; above about 30 km/h the lock narrows smoothly, so that at speed
// full lock asks for no more sideways pull than maxLateralAcceleration.
TEST_F(Coach, FullLockUpToJunctionSpeedsThenNarrowsWithoutAJump) {
    const float lock = car->maxSteerAngle;
    struct Row {
        const char* why;
        float kmh;
    };
    const Row fullLock[] = {{"standing", 0.0f},
                            {"walking pace", 5.0f},
                            {"a junction", 15.0f},
                            {"backing up", -15.0f},
                            {"the last speed of full lock", 30.0f}};
    for (const Row& row : fullLock) {
        SCOPED_TRACE(row.why);
        EXPECT_FLOAT_EQ(car->SteerLimit(row.kmh), lock);
    }
    // No jump where it starts to narrow: the lock, and the sideways pull full lock asks for, fall
    // with every km/h after, a little at a time.
    const auto pullAt = [&](float kmh) {
        const float v = kmh / 3.6f;
        return v * v * std::tan(glm::radians(car->SteerLimit(kmh))) / car->wheelbase;
    };
    EXPECT_NEAR(car->SteerLimit(30.1f), lock, 0.5f);
    float previous = lock;
    float previousPull = pullAt(30.0f);
    for (float kmh = 31.0f; kmh <= 120.0f; kmh += 1.0f) {
        const float now = car->SteerLimit(kmh);
        const float pull = pullAt(kmh);
        EXPECT_LE(now, previous) << kmh << " km/h";
        EXPECT_LE(pull, previousPull + 1e-3f) << kmh << " km/h";
        EXPECT_GT(pull, previousPull - 0.5f) << kmh << " km/h: a step in the pull";
        previous = now;
        previousPull = pull;
    }
    // From twice the speed of full lock on, the turn's pull is the limit.
    for (float kmh : {60.0f, 90.0f}) {
        EXPECT_NEAR(pullAt(kmh), car->maxLateralAcceleration, 0.05f) << kmh << " km/h";
    }
}

// The feel of the steering in town: figures a player meets at a junction, printed beside the
// driving figures.
TEST_F(Coach, TurnsAtAJunctionAndStraightensWhenLetGo) {
    const enginetest::TurningFigures figures = enginetest::MeasureTurningFigures(world(), *car);
    std::cout << "[ figures  ] the default coach: " << figures << "\n";
    EXPECT_GE(figures.turningCircleMetres, 19.0f);
    EXPECT_LE(figures.turningCircleMetres, 25.0f);
    EXPECT_LE(figures.junctionTurnSeconds, 4.5f);
    EXPECT_LE(figures.lockSeconds, 0.5f);
    EXPECT_LE(figures.centringSeconds, 0.3f);
    EXPECT_GE(figures.twoSecondsAt10Degrees, 25.0f);
}

TEST_F(Coach, SteersRightForPositiveSteering) {
    Drive(0.5f, 1.0f);
    StepSeconds(8.0);
    EXPECT_GT(Position().x, 5.0f);
    EXPECT_GT(car->SteerAngle(), 0.0f);
    EXPECT_EQ(car->WheelsOnGround(), 4); // no tipping in a full-lock turn
}

TEST_F(Coach, ReverseBacksUp) {
    Drive(-1.0f);
    StepSeconds(6.0);
    EXPECT_LT(Position().z, -3.0f);
    EXPECT_LT(car->CurrentSpeed(), -5.0f);
    EXPECT_GT(car->CurrentSpeed(), -19.0f);
}

TEST_F(Coach, HaltsUnderTheStopValuesAndStaysWhateverTheDriverDoes) {
    Drive(1.0f);
    StepSeconds(12.0);
    ASSERT_GT(car->CurrentSpeed(), 45.0f);
    // The stop's first step: a handbrake while still driven (overwritten by the driver next step).
    car->handbrakeInput = 55000.0f;
    StepSeconds(0.2);
    StopAndTakeControl();
    ASSERT_TRUE(StepUntil([&] { return std::fabs(car->CurrentSpeed()) < 0.05f; }, 60 * 6))
        << "still " << car->CurrentSpeed() << " km/h";
    // Stays: the driver floors it and steers, in vain.
    Drive(1.0f, 1.0f);
    StepSeconds(1.0);
    const Vec3 rest = Position();
    StepSeconds(10.0);
    EXPECT_LT(glm::distance(Position(), rest), 0.01f);
    EXPECT_LT(std::fabs(car->CurrentSpeed()), 0.05f);
    EXPECT_EQ(car->brakeInput, 199000.0f); // what the game wrote stays while not driven
}

TEST_F(Coach, SpeedWrittenZeroStopsItAtOnce) {
    Drive(1.0f);
    StepSeconds(6.0);
    ASSERT_GT(car->CurrentSpeed(), 20.0f);
    car->SetCurrentSpeed(0.0f);
    EXPECT_NEAR(car->CurrentSpeed(), 0.0f, 1e-3f);
    car->SetCurrentSpeed(36.0f);
    EXPECT_NEAR(car->CurrentSpeed(), 36.0f, 1e-3f);
    EXPECT_NEAR(glm::dot(body->Velocity(), coach->GetTransform().Forward()), 10.0f, 1e-3f);
}

TEST_F(Coach, IgnoresTheDriverWhileItCannotBeControlled) {
    struct Row {
        const char* why;
        bool canControl;
        bool engineRunning;
        bool moves;
    };
    const Row rows[] = {
        {"control taken away", false, true, false},
        {"engine off", true, false, false},
        {"both off, as while boarding", false, false, false},
        {"both on: it drives", true, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        Rebuild();
        car->canControl = row.canControl;
        car->engineRunning = row.engineRunning;
        Drive(1.0f, -1.0f);
        StepSeconds(5.0);
        const float moved = glm::length(Position() * Vec3(1.0f, 0.0f, 1.0f));
        if (row.moves) {
            EXPECT_GT(moved, 5.0f) << row.why;
        } else {
            EXPECT_LT(moved, 0.05f) << row.why;
            EXPECT_EQ(car->SteerAngle(), 0.0f) << row.why;
        }
    }
}

TEST_F(Coach, ControlGivenBackDrivesAgainAfterTheStop) {
    StopAndTakeControl();
    StepSeconds(1.0);
    // As the garage hint hands back control: only the two flags are set again.
    car->canControl = true;
    car->engineRunning = true;
    Drive(1.0f);
    StepSeconds(4.0);
    EXPECT_GT(car->CurrentSpeed(), 15.0f);
}

TEST_F(Coach, FrozenCoachStaysExactlyPut) {
    Drive(1.0f);
    StepSeconds(4.0);
    StopAndTakeControl();
    car->SetCurrentSpeed(0.0f);
    body->SetConstraints(engine::Constraint::FreezeAll);
    car->downforce = 199000.0f;
    const Vec3 held = Position();
    StepSeconds(3.0);
    EXPECT_EQ(Position(), held);
    body->SetConstraints(engine::Constraint::None);
    StepSeconds(1.0);
    EXPECT_LT(glm::distance(Position(), held), 0.2f);
}

TEST_F(Coach, TeleportedCoachKeepsDrivingFromItsNewPose) {
    coach->GetTransform().SetPositionAndRotation({100.0f, 0.0f, 50.0f},
                                                 engine::math::AngleAxis(90.0f, engine::math::kUp));
    StepSeconds(1.0);
    EXPECT_EQ(car->WheelsOnGround(), 4);
    Drive(1.0f);
    StepSeconds(4.0);
    EXPECT_GT(Position().x, 110.0f); // it faces +X now
    EXPECT_NEAR(Position().z, 50.0f, 1.0f);
}

class AutopilotDrive : public Coach {
protected:
    engine::Autopilot& Pilot(std::vector<Vec3> points) {
        auto& pilot = coach->AddComponent<engine::Autopilot>();
        pilot.SetPoints(std::move(points));
        return pilot;
    }
};

TEST_F(AutopilotDrive, ReachesAPointFiftyMetresAwayAndStopsThere) {
    struct Row {
        const char* why;
        Vec3 point;
    };
    const Row rows[] = {
        {"straight ahead", {0.0f, 0.0f, 50.0f}},
        {"ahead and to the right", {30.0f, 0.0f, 40.0f}},
        {"off to the left", {-40.0f, 0.0f, 30.0f}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        Rebuild();
        auto& pilot = Pilot({row.point});
        ASSERT_TRUE(StepUntil([&] { return pilot.IsFinished(); }, 60 * 60)) << row.why;
        EXPECT_EQ(pilot.ReachedIndex(), 0) << row.why;
        ASSERT_TRUE(StepUntil([&] { return std::fabs(car->CurrentSpeed()) < 0.1f; }, 60 * 5)) << row.why;
        const Vec3 flat = (Position() - row.point) * Vec3(1.0f, 0.0f, 1.0f);
        EXPECT_LT(glm::length(flat), pilot.arriveRadius + 1.5f) << row.why;
    }
}

TEST_F(AutopilotDrive, FollowsARouteInOrder) {
    auto& pilot = Pilot({{0.0f, 0.0f, 40.0f}, {30.0f, 0.0f, 70.0f}, {60.0f, 0.0f, 70.0f}});
    std::vector<int> reached;
    ASSERT_TRUE(StepUntil(
        [&] {
            if (reached.empty() || reached.back() != pilot.ReachedIndex()) {
                reached.push_back(pilot.ReachedIndex());
            }
            return pilot.IsFinished();
        },
        60 * 90));
    EXPECT_EQ(reached, (std::vector<int>{-1, 0, 1, 2}));
}

TEST_F(AutopilotDrive, SameRouteGivesBitIdenticalPoses) {
    auto run = [this] {
        Rebuild();
        Pilot({{10.0f, 0.0f, 40.0f}, {-20.0f, 0.0f, 80.0f}});
        StepSeconds(20.0);
        const Vec3 p = Position();
        const engine::Quat q = coach->GetTransform().Rotation();
        return std::vector<float>{p.x, p.y, p.z, q.w, q.x, q.y, q.z};
    };
    const std::vector<float> first = run();
    const std::vector<float> second = run();
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
    EXPECT_GT(glm::length(Vec3(first[0], 0.0f, first[2])), 30.0f); // it did drive
}

// A town corner of radius 10 m: it slows before it, takes it at a bend's speed and keeps to the arc.
TEST_F(AutopilotDrive, SlowsForABendAndKeepsToIt) {
    std::vector<Vec3> route;
    for (float z = 10.0f; z <= 60.0f; z += 5.0f) {
        route.push_back({0.0f, 0.0f, z});
    }
    const Vec3 centre{10.0f, 0.0f, 60.0f};
    for (int step = 1; step <= 6; ++step) {
        const float a = glm::radians(15.0f * static_cast<float>(step));
        route.push_back(centre + Vec3(-10.0f * std::cos(a), 0.0f, 10.0f * std::sin(a)));
    }
    for (float x = 15.0f; x <= 60.0f; x += 5.0f) {
        route.push_back({x, 0.0f, 70.0f});
    }
    auto& pilot = Pilot(route);
    pilot.cruiseSpeedKmh = 40.0f;
    float fastest = 0.0f;
    float inBend = 0.0f;
    float furthestOff = 0.0f;
    ASSERT_TRUE(StepUntil(
        [&] {
            const Vec3 p = Position();
            fastest = std::max(fastest, car->CurrentSpeed());
            if (p.z > 60.0f && p.x < 10.0f) {
                inBend = std::max(inBend, car->CurrentSpeed());
                furthestOff =
                    std::max(furthestOff, std::fabs(glm::distance(p * Vec3(1, 0, 1), centre) - 10.0f));
            }
            return pilot.IsFinished();
        },
        60 * 90));
    EXPECT_GT(fastest, 25.0f);    // it did get going on the straights
    EXPECT_LT(inBend, 20.0f);     // sqrt(1.6 m/s² x 10 m) is 14 km/h
    EXPECT_LT(furthestOff, 1.5f); // on the arc, not across the corner
}

// Past a bay on the right that opens backwards at 45 degrees, it stops and backs into it.
TEST_F(AutopilotDrive, BacksIntoABayBehindItAfterStopping) {
    // The points backwards are for the rear axle (3.1 m behind the origin).
    const Vec3 stopAt{0.0f, 0.0f, 40.0f};
    const Vec3 mouth{4.0f, 0.0f, 26.0f};
    const Vec3 bayAxis = glm::normalize(Vec3(1.0f, 0.0f, -1.0f));
    auto& pilot =
        Pilot({{0.0f, 0.0f, 20.0f}, stopAt, mouth, mouth + bayAxis * 6.0f, mouth + bayAxis * 12.0f});
    pilot.reverseFrom = 2;
    pilot.arriveRadius = 2.0f;
    bool stoppedBeforeReversing = false;
    ASSERT_TRUE(StepUntil(
        [&] {
            if (pilot.ReachedIndex() == 1 && std::fabs(car->CurrentSpeed()) < 0.5f) {
                stoppedBeforeReversing = true;
            }
            return pilot.IsFinished();
        },
        60 * 90))
        << "reached " << pilot.ReachedIndex() << " at " << Position().x << ", " << Position().z;
    ASSERT_TRUE(StepUntil([&] { return std::fabs(car->CurrentSpeed()) < 0.1f; }, 60 * 5));
    EXPECT_TRUE(stoppedBeforeReversing);
    const Vec3 end = mouth + bayAxis * 12.0f;
    const Vec3 rearAxle = Position() - coach->GetTransform().Forward() * 3.1f;
    EXPECT_LT(glm::length((rearAxle - end) * Vec3(1, 0, 1)), 3.0f);
    // It stands along the bay, facing out of it.
    const Vec3 facing = glm::normalize(coach->GetTransform().Forward() * Vec3(1, 0, 1));
    EXPECT_GT(glm::dot(facing, -bayAxis), 0.9f);
}

// A car crossing its way: it stands short of it, touching nothing, and drives on once it is gone.
// A car crossing its way slowly: it stands short of it, touching nothing, and drives on once the
// car has gone by.
TEST_F(AutopilotDrive, WaitsForTrafficCrossingItsWay) {
    auto& crossing = enginetest::MakeBox(world(), "Car", {-5.0f, 0.75f, 45.0f}, {4.4f, 1.5f, 1.8f}, 1200.0f);
    crossing.GetComponent<engine::RigidBody>()->SetKinematic(true);
    auto& pilot = Pilot({{0.0f, 0.0f, 100.0f}});
    pilot.watchAhead = 25.0f;
    pilot.watchFrom = 6.5f;
    bool waited = false;
    float closest = 1000.0f;
    ASSERT_TRUE(StepUntil(
        [&] {
            // Walking pace across, as traffic held up at a junction.
            Vec3 p = crossing.GetTransform().Position();
            p.x += 0.8f / 60.0f;
            crossing.GetTransform().SetPosition(p);
            waited = waited || (pilot.IsWaiting() && std::fabs(car->CurrentSpeed()) < 0.5f);
            if (std::fabs(p.x) < 4.0f) {
                closest = std::min(closest, 45.0f - 0.9f - (Position().z + 6.0f));
            }
            return pilot.IsFinished();
        },
        60 * 60));
    EXPECT_TRUE(waited);
    EXPECT_GT(closest, 1.0f) << "its front stood clear of the car";
}

// A car that stands still in front of it is waiting for it (a car and the coach met at a
// junction): after a couple of seconds it goes on instead of both waiting for ever.
TEST_F(AutopilotDrive, GoesOnPastACarThatStandsWaitingForIt) {
    auto& waiting = enginetest::MakeBox(world(), "Car", {0.0f, 0.75f, 45.0f}, {4.4f, 1.5f, 1.8f}, 1200.0f);
    waiting.GetComponent<engine::RigidBody>()->SetKinematic(true);
    auto& pilot = Pilot({{0.0f, 0.0f, 100.0f}});
    pilot.watchAhead = 25.0f;
    pilot.watchFrom = 6.5f;
    ASSERT_TRUE(
        StepUntil([&] { return pilot.IsWaiting() && std::fabs(car->CurrentSpeed()) < 0.3f; }, 60 * 20));
    const double stoodAt = world().Clock().Time();
    ASSERT_TRUE(StepUntil([&] { return car->CurrentSpeed() > 1.0f; }, 60 * 10));
    EXPECT_NEAR(world().Clock().Time() - stoodAt, 2.0, 1.0);
}

TEST_F(Coach, FollowCameraSitsBehindAndAboveAndLooksAtTheCoach) {
    auto& cameraObject = world().CreateObject("VehicleCamera");
    auto& follow = cameraObject.AddComponent<engine::FollowCamera>();
    follow.target = car;
    Drive(0.6f, 0.4f);
    StepSeconds(12.0);
    Drive(0.6f, 0.0f);
    StepSeconds(6.0);
    // Moving, it trails a little further back; stopped, it settles in its place.
    DrivingInput stop;
    stop.brake = 1.0f;
    car->SetInput(stop);
    StepSeconds(8.0);
    const engine::Transform& cam = cameraObject.GetTransform();
    const Vec3 toCamera = cam.Position() - Position();
    EXPECT_LT(glm::dot(glm::normalize(toCamera), coach->GetTransform().Forward()), -0.8f); // behind
    EXPECT_GT(toCamera.y, 3.0f);                                                           // above
    EXPECT_NEAR(glm::length(toCamera * Vec3(1.0f, 0.0f, 1.0f)), follow.distance, 3.0f);
    const Vec3 look = glm::normalize(Position() + Vec3(0.0f, follow.lookHeight, 0.0f) - cam.Position());
    EXPECT_GT(glm::dot(cam.Forward(), look), 0.999f);

    // A new target: the camera jumps behind it at once.
    auto& other = enginetest::MakeCoach(world(), {200.0f, 0.0f, 0.0f}, -90.0f);
    follow.target = other.GetComponent<CarController>();
    StepFrames(1);
    const Vec3 expected = Vec3(200.0f, 0.0f, 0.0f) + Vec3(follow.distance, follow.height, 0.0f);
    EXPECT_LT(glm::distance(cam.Position(), expected), 0.01f);
}

} // namespace
