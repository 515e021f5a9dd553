// The player's driving controls: keys, the pad and added feeds reach the player's car in the
// same frame's fixed steps; keyboard steering ramps on the game clock; an autopilot keeps its car;
// with no player's vehicle nothing is driven.

#include "engine/input/input.h"
#include "engine/physics/rigid_body.h"
#include "engine/vehicle/autopilot.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/driving_controls.h"
#include "engine/vehicle/player_driver.h"
#include "tests/support/engine_test.h"
#include "tests/support/physics_scenes.h"

#include <vector>

namespace {

using engine::CarController;
using engine::DrivingInput;
using engine::Key;
using engine::PadAxis;
using engine::PadButton;
using engine::Vec3;

// What the car was told at each fixed step.
class InputProbe final : public engine::Component {
public:
    static constexpr const char* kTypeName = "InputProbe";
    // Stores a copy of the input at each fixed step, so a test can tell how many steps ran and
    // what the car was told in each.
    void FixedUpdate() override { seen.push_back(GetComponent<CarController>()->Input()); }
    std::vector<DrivingInput> seen;
};

// Sets up input, controls and a coach, but no PlayerDriver: a test adds one when the coach is to
// be the player's, which leaves the case without a player's vehicle open to testing.
class DrivingControlsTest : public enginetest::EngineTest {
protected:
    // The two references must be bound here, and they are set in the order of their declaration,
    // so Input is in the world before DrivingControls.
    DrivingControlsTest()
        : input(world().Provide<engine::Input>(std::make_unique<engine::Input>())),
          controls(world().Provide<engine::DrivingControls>(std::make_unique<engine::DrivingControls>())) {
        enginetest::ProvidePhysics(world());
        enginetest::MakeGround(world(), 4000.0f);
        coach = &enginetest::MakeCoach(world(), {0.0f, 0.0f, 0.0f});
        car = coach->GetComponent<CarController>();
        StepSeconds(2.0); // settles on its springs
    }
    // A scripted key stays down, and a pad axis stays where it is put, until the test changes it;
    // later frames go on seeing it.
    engine::ScriptedInput& keys() { return input.Script(); }
    float ForwardSpeed() const { return car->CurrentSpeed(); }

    engine::Input& input;
    engine::DrivingControls& controls;
    engine::SceneObject* coach = nullptr;
    CarController* car = nullptr;
};

TEST_F(DrivingControlsTest, KeysDriveTheCarInTheSameFramesFixedStep) {
    coach->AddComponent<engine::PlayerDriver>();
    auto& probe = coach->AddComponent<InputProbe>();
    world().Clock().SetHeadlessFrameSeconds(0.02); // one fixed step a frame
    // Lets the controls pick up the new driver. The probe's entry from this frame is then dropped,
    // so index 0 below is the first frame with a key down.
    StepFrames(1);
    ASSERT_EQ(controls.PlayerVehicle().Get(), car);
    probe.seen.clear();

    keys().KeyDown(Key::W);
    StepFrames(1);
    // One entry shows that the frame ran exactly one fixed step, so a throttle arriving a frame
    // late could not hide behind a second one.
    ASSERT_EQ(probe.seen.size(), 1u);
    EXPECT_EQ(probe.seen[0].throttle, 1.0f) << "the key pressed before the frame drives in its fixed step";
    EXPECT_GT(ForwardSpeed(), 0.0f);

    keys().KeyUp(Key::W);
    keys().KeyDown(Key::Space);
    keys().KeyDown(Key::H);
    StepFrames(1);
    ASSERT_EQ(probe.seen.size(), 2u);
    // Unlike keyboard steering, the throttle does not ramp: it is back at 0 in the first step
    // after the key goes up.
    EXPECT_EQ(probe.seen[1].throttle, 0.0f);
    EXPECT_EQ(probe.seen[1].handbrake, 1.0f);
    EXPECT_TRUE(probe.seen[1].horn);
}

TEST_F(DrivingControlsTest, KeyboardSteeringRampsInAndOutOnTheGameClock) {
    coach->AddComponent<engine::PlayerDriver>();
    // 1/60 s frames: a quarter second to full lock is 15 frames, 1/15 a frame.
    struct Row {
        const char* what;
        std::vector<Key> down, up;
        int frames;
        float steering;
    };
    // The rows form one sequence, each starting from the wheel and keys the row before left, so
    // their order matters. Full lock less 5 frames is 1 - 5/15 = 10/15, and 10 more reach 0. From
    // full left, 15 frames of the right arrow cover just 1 of the 2 units to full right, which
    // ends at the centre.
    const Row rows[] = {
        {"a first frame of D turns a fifteenth of the way", {Key::D}, {}, 1, 1.0f / 15.0f},
        {"a quarter second of D reaches full lock", {}, {}, 14, 1.0f},
        {"full lock holds", {}, {}, 10, 1.0f},
        {"the right arrow as well is still full lock", {Key::Right}, {}, 1, 1.0f},
        {"released, it eases back", {}, {Key::D, Key::Right}, 5, 10.0f / 15.0f},
        {"and is straight a quarter second after", {}, {}, 10, 0.0f},
        {"both ways at once is straight ahead", {Key::A, Key::D}, {}, 5, 0.0f},
        {"A alone turns left", {}, {Key::D}, 15, -1.0f},
        {"the other way goes through the centre", {Key::Right}, {Key::A}, 15, 0.0f},
    };
    for (const Row& row : rows) {
        // Both lists are applied before a frame runs, so the controls see the resulting set of
        // keys and no state in between.
        for (Key k : row.down) {
            keys().KeyDown(k);
        }
        for (Key k : row.up) {
            keys().KeyUp(k);
        }
        StepFrames(row.frames);
        EXPECT_NEAR(controls.Current().steering, row.steering, 1e-5f) << row.what;
        // Compared exactly: the car must hold the very value the controls computed in that frame,
        // not one from the frame before.
        EXPECT_EQ(car->Input().steering, controls.Current().steering) << row.what;
    }

    // A paused game holds the wheel where it is.
    world().Clock().SetTimeScale(0.0f);
    keys().KeyUp(Key::Right);
    StepFrames(30);
    EXPECT_NEAR(controls.Current().steering, 0.0f, 1e-5f);
    // The wheel stands at the centre here. With time running, 15 of these 30 frames would take it
    // to full left, so staying at 0 shows that the ramp follows the scaled clock and not the frame
    // count.
    keys().KeyDown(Key::Left);
    StepFrames(30);
    EXPECT_NEAR(controls.Current().steering, 0.0f, 1e-5f);
}

// A feed besides the keys and the pad, as on-screen controls will be.
class Feed final : public engine::DrivingFeed {
public:
    // Returns whatever the test last wrote to given, so changing that between frames is like
    // moving an on-screen control.
    DrivingInput Read(engine::World&) override { return given; }
    DrivingInput given;
};

TEST_F(DrivingControlsTest, PadKeysAndFeedsCombineAsHandsOnOneSetOfControls) {
    coach->AddComponent<engine::PlayerDriver>();
    Feed feed;
    // The controls refer to this very object, which is why later writes to feed.given reach them.
    // Were the second call to count, the row with 0.25 from the feed would give 0.5 + 2 x 0.25 = 1
    // instead of 0.75.
    controls.AddFeed(feed);
    controls.AddFeed(feed); // once is enough
    struct Row {
        const char* what;
        float stickX, rightTrigger, leftTrigger;
        bool keyW, padA;
        float feedSteering, feedBrake;
        float throttle, steering, brake, handbrake;
    };
    // The stick values fix the dead zone at 0.15: (0.575 - 0.15) / (1 - 0.15) = 0.5, while 0.14
    // falls inside it. Stick and feed steering take full effect within the single frame a row
    // runs, with none of the keyboard's ramp. The sum is clamped, so 1 + 0.8 stays 1.
    const Row rows[] = {
        {"at rest", 0, 0, 0, false, false, 0, 0, 0, 0, 0, 0},
        {"a worn stick inside the dead zone steers nothing", 0.14f, 0, 0, false, false, 0, 0, 0, 0, 0, 0},
        {"past the dead zone, rescaled from its edge", 0.575f, 0, 0, false, false, 0, 0, 0, 0.5f, 0, 0},
        {"full stick left", -1.0f, 0, 0, false, false, 0, 0, 0, -1.0f, 0, 0},
        {"the right trigger drives", 0, 1.0f, 0, false, false, 0, 0, 1.0f, 0, 0, 0},
        {"the left trigger reverses", 0, 0, 1.0f, false, false, 0, 0, -1.0f, 0, 0, 0},
        {"trigger and key together stay at full", 0, 1.0f, 0, true, false, 0, 0, 1.0f, 0, 0, 0},
        {"A is the handbrake", 0, 0, 0, false, true, 0, 0, 0, 0, 0, 1.0f},
        {"the feed's steering adds to the stick's", 0.575f, 0, 0, false, false, 0.25f, 0, 0, 0.75f, 0, 0},
        {"and is clamped with it", 1.0f, 0, 0, false, false, 0.8f, 0, 0, 1.0f, 0, 0},
        {"the strongest brake wins", 0, 0, 0, false, false, 0, 0.6f, 0, 0, 0.6f, 0},
    };
    // Each row sets all of the controls it names, pressed or released, so nothing carries over
    // from the row before.
    for (const Row& row : rows) {
        keys().SetPadAxis(PadAxis::LeftX, row.stickX);
        keys().SetPadAxis(PadAxis::TriggerRight, row.rightTrigger);
        keys().SetPadAxis(PadAxis::TriggerLeft, row.leftTrigger);
        row.keyW ? keys().KeyDown(Key::W) : keys().KeyUp(Key::W);
        row.padA ? keys().PadButtonDown(PadButton::A) : keys().PadButtonUp(PadButton::A);
        feed.given = {};
        feed.given.steering = row.feedSteering;
        feed.given.brake = row.feedBrake;
        StepFrames(1);
        const DrivingInput& now = controls.Current();
        EXPECT_NEAR(now.throttle, row.throttle, 1e-5f) << row.what;
        EXPECT_NEAR(now.steering, row.steering, 1e-5f) << row.what;
        EXPECT_NEAR(now.brake, row.brake, 1e-5f) << row.what;
        EXPECT_NEAR(now.handbrake, row.handbrake, 1e-5f) << row.what;
    }

    controls.RemoveFeed(feed);
    // A full turn from the feed with the stick centred: if the feed were still read, the steering
    // would be 1.
    feed.given.steering = 1.0f;
    keys().SetPadAxis(PadAxis::LeftX, 0.0f);
    StepFrames(1);
    EXPECT_EQ(controls.Current().steering, 0.0f) << "a removed feed is no longer read";
}

// Being the player's vehicle and being steered by the player are separate: the controls still name
// this car, but while the autopilot is enabled the held key does not reach it.
TEST_F(DrivingControlsTest, AnAutopilotKeepsItsCarThoughItStaysThePlayersVehicle) {
    coach->AddComponent<engine::PlayerDriver>();
    auto& pilot = coach->AddComponent<engine::Autopilot>();
    pilot.SetPoints({{0.0f, 0.0f, 200.0f}});
    keys().KeyDown(Key::S); // the player pulls back; the autopilot drives on
    StepSeconds(4.0);
    EXPECT_EQ(controls.PlayerVehicle().Get(), car);
    EXPECT_GT(coach->GetTransform().Position().z, 5.0f);
    // The held S would show as -1 here, so a throttle of 0 or more means the key was kept out.
    EXPECT_GE(car->Input().throttle, 0.0f);

    pilot.SetEnabled(false); // handed back: the held key reverses, braking first
    StepSeconds(4.0);
    EXPECT_EQ(car->Input().throttle, -1.0f);
    // The coach has its forward speed to lose before it can go backwards, so the check asks that
    // it has nearly stopped or is reversing, not for a given reverse speed.
    EXPECT_LT(ForwardSpeed(), 1.0f);
}

TEST_F(DrivingControlsTest, WithoutAPlayersVehicleNothingIsDriven) {
    // Held for the whole test, so the throttle appears on the car as soon as the coach becomes the
    // player's.
    keys().KeyDown(Key::W);
    StepSeconds(1.0);
    EXPECT_FALSE(controls.PlayerVehicle());
    EXPECT_EQ(controls.Current().throttle, 1.0f) << "the controls are read all the same";
    EXPECT_EQ(car->Input().throttle, 0.0f);
    EXPECT_NEAR(coach->GetTransform().Position().z, 0.0f, 0.05f);

    // A bus hidden until its level starts is nobody's yet; shown, it is the player's.
    coach->SetActive(false);
    // Added while the coach is inactive, so the driver is not enabled yet and does not claim the
    // vehicle.
    coach->AddComponent<engine::PlayerDriver>();
    StepFrames(2);
    EXPECT_FALSE(controls.PlayerVehicle());
    coach->SetActive(true);
    StepFrames(2);
    EXPECT_EQ(controls.PlayerVehicle().Get(), car);
    EXPECT_EQ(car->Input().throttle, 1.0f);

    // Hidden again with the throttle held: it lets go, so it does not drive off when shown.
    coach->SetActive(false);
    // No frame runs between hiding and this check: the throttle must be cleared by the
    // deactivation itself, as a hidden coach may get no further update to do it in.
    EXPECT_EQ(car->Input().throttle, 0.0f);
    EXPECT_FALSE(controls.PlayerVehicle());
}

TEST_F(DrivingControlsTest, TheDriverEnabledLastDrivesAndTheOneBeforeLetsGo) {
    // Placed 20 units to the side, so the two coaches do not touch.
    engine::SceneObject& second = enginetest::MakeCoach(world(), {20.0f, 0.0f, 0.0f});
    auto* secondCar = second.GetComponent<CarController>();
    coach->AddComponent<engine::PlayerDriver>();
    keys().KeyDown(Key::W);
    StepFrames(2);
    EXPECT_EQ(car->Input().throttle, 1.0f);

    auto& secondDriver = second.AddComponent<engine::PlayerDriver>();
    StepFrames(2);
    EXPECT_EQ(controls.PlayerVehicle().Get(), secondCar);
    EXPECT_EQ(secondCar->Input().throttle, 1.0f);
    EXPECT_EQ(car->Input().throttle, 0.0f) << "the vehicle left behind does not drive on by itself";

    // Destroys the whole second coach, not just its driver, so secondCar must not be used after
    // this. With W still down, the first coach gets both the role and the throttle back within one
    // frame.
    world().Destroy(secondDriver.Owner());
    StepFrames(1);
    EXPECT_EQ(controls.PlayerVehicle().Get(), car) << "the one before takes over again";
    EXPECT_EQ(car->Input().throttle, 1.0f);
}

} // namespace
