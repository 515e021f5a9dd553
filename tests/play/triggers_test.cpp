// Boarding at the stop, the water, the parking bay and the fail volumes, with their waits.

#include "controls/ArrowLookAt.h"
#include "engine/scene/world.h"
#include "play/BoxChecker.h"
#include "progress/progress_keys.h"
#include "tests/play/play_fixture.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <functional>

namespace playtest {
namespace {

using engine::Vec3;

class BoardingTest : public PlayTest {
protected:
    // The two frames let the new components start and update once before a test sends them a
    // trigger.
    BoardingTest() {
        SpawnBus();
        StepFrames(2);
    }
    // Boarding done and control back: 0.2 + 0.5 + 3 + 4 s.
    void Board() {
        EnterStop();
        // The four waits add up to 7.7 s, and the extra 0.1 s steps past the last one.
        Wait(7.8);
    }
};

// The waits end at 0.2, 0.7, 3.7 and 7.7 s after the entry. The checks sit about 0.05 s to either
// side of these marks, so changing one wait shifts all the later ones and breaks the test.
TEST_F(BoardingTest, FromTheStopToControlBackTakesTheFourWaits) {
    PlayLevel& level = Current();
    EnterStop();
    EXPECT_TRUE(bus->isCheck); // set at the first entry
    // The handbrake goes on at the entry itself, while control is only taken away when the first
    // wait ends. In between the bus is braking but the player can still steer it.
    EXPECT_EQ(car->handbrakeInput, 55000.0f);
    Wait(0.15);
    EXPECT_FALSE(level.properties->isPicked);
    EXPECT_TRUE(car->canControl);

    Wait(0.1); // 0.25 s: halted, fading
    EXPECT_TRUE(level.properties->isPicked);
    EXPECT_FALSE(car->canControl);
    EXPECT_FALSE(car->engineRunning);
    EXPECT_EQ(car->brakeTorque, 199000.0f);
    EXPECT_EQ(car->handbrakeInput, 199000.0f);
    EXPECT_EQ(car->brakeInput, 199000.0f);
    EXPECT_EQ(fade->CurrentState(), "Fade");
    // The fade has begun but the bus hasn't moved yet. It is put at the pick-up pose one wait
    // later, at 0.7 s.
    EXPECT_NE(busProperties->GetTransform().Position(), level.pickup->GetTransform().Position());

    Wait(0.5); // 0.75 s: set down at the pick-up pose, passengers walking in
    EXPECT_EQ(busProperties->GetTransform().Position(), level.pickup->GetTransform().Position());
    EXPECT_EQ(body->Constraints(), engine::Constraint::FreezeAll);
    EXPECT_TRUE(busCamera->ActiveSelf());
    EXPECT_FALSE(level.stop->ActiveSelf());
    for (engine::Animator* passenger : level.passengers) {
        EXPECT_TRUE(passenger->WasTriggered("walk"));
        EXPECT_TRUE(passenger->GetComponent<lookAt>()->IsEnabled());
    }
    EXPECT_FALSE(level.destination->ActiveSelf());

    Wait(3.0); // 3.75 s: the destination shows, the garage hint holds control back
    // The body is released 4 s before control returns. During the garage hint it is the missing
    // control that holds the player back, not the constraints.
    EXPECT_EQ(body->Constraints(), engine::Constraint::None);
    EXPECT_TRUE(level.destination->ActiveSelf());
    // The parking point moves from the pick-up to the destination, and with it the target of the
    // guide arrow.
    EXPECT_EQ(busProperties->parkingPoint.Get(), level.destination);
    EXPECT_TRUE(garageImg->ActiveSelf());
    EXPECT_FALSE(car->canControl);

    Wait(3.9); // 7.65 s
    EXPECT_FALSE(car->canControl);
    Wait(0.1); // 7.75 s: control back
    EXPECT_TRUE(car->canControl);
    EXPECT_TRUE(car->engineRunning);
    EXPECT_FALSE(garageImg->ActiveSelf());
    EXPECT_FALSE(busCamera->ActiveSelf());
    EXPECT_TRUE(vehicleCamera->Owner().ActiveSelf());
}

TEST_F(BoardingTest, ASecondEntryIntoTheStopStartsNothing) {
    EnterStop();
    Wait(0.1);
    EnterStop(); // another collider of the bus, inside the first wait
    // Board enters the stop a third time and then waits 7.8 s. An entry that started its own
    // boarding would run beside the first one.
    Board();
    EXPECT_TRUE(car->canControl);
    // The bus is moved away from the pick-up pose on purpose. A new boarding would take control
    // after 0.2 s and put the bus back after 0.7 s, both inside the 1 s waited below.
    busProperties->GetTransform().SetPosition({3.0f, 0.0f, 3.0f});
    EnterStop();
    Wait(1.0);
    EXPECT_TRUE(car->canControl);
    EXPECT_EQ(busProperties->GetTransform().Position(), Vec3(3.0f, 0.0f, 3.0f));
}

TEST_F(BoardingTest, OtherLayersDoNothing) {
    engine::SceneObject& kerb = world().CreateObject("Kerb");
    auto& collider = kerb.AddComponent<engine::BoxCollider>();
    bus->OnTriggerEnter(collider);
    // This is longer than the whole boarding of 7.7 s, so a sequence started by mistake would have
    // shown itself.
    Wait(8.0);
    EXPECT_FALSE(bus->isCheck);
    EXPECT_FALSE(Current().properties->isPicked);
    EXPECT_EQ(HeavyCount(), 0);
}

TEST_F(BoardingTest, APauseHoldsBoardingAndTheGarageHint) {
    EnterStop();
    Wait(0.1);
    ui->OnPauseClick();
    // At the pause scale these 20 s add only 0.000002 s of game time, far less than the 0.1 s left
    // of the first wait.
    for (int i = 0; i < 20; ++i) {
        StepFrames(60); // 20 real seconds
    }
    EXPECT_FALSE(Current().properties->isPicked);
    ui->OnResumeClick();
    // Together with the 0.1 s before the pause this makes 3.8 s, just past the 3.7 s mark where
    // the hint appears. The 4.1 s after the second pause lead to 7.9 s, past the end at 7.7 s.
    Wait(3.7); // into the garage hint
    EXPECT_TRUE(garageImg->ActiveSelf());
    ui->OnPauseClick();
    for (int i = 0; i < 20; ++i) {
        StepFrames(60);
    }
    EXPECT_TRUE(garageImg->ActiveSelf());
    EXPECT_FALSE(car->canControl);
    ui->OnResumeClick();
    Wait(4.1);
    EXPECT_FALSE(garageImg->ActiveSelf());
    EXPECT_TRUE(car->canControl);
}

TEST_F(BoardingTest, ParkingIsRefusedBeforeBoarding) {
    EnterBay();
    // The parking sequence takes 4 s, so after 5 s the complete screen would be open if the bay
    // had accepted the bus. The level's clock must also keep running.
    Wait(5.0);
    EXPECT_TRUE(Current().marker->ActiveSelf());
    EXPECT_FALSE(Current().bay->IsChecked());
    EXPECT_FALSE(completePanel->ActiveSelf());
    EXPECT_FALSE(confetti->ActiveSelf());
    EXPECT_TRUE(Current().properties->isTime);
}

// The waits end at 0.5, 1, 2 and 4 s after the bay is entered. The level counts as ended at the
// first mark, but the coins and the unlock are only checked once the panel is open.
TEST_F(BoardingTest, FromTheBayToTheCompleteScreenTakesTheFourWaits) {
    Board();
    engine::SceneObject& stranger = world().CreateObject("Car");
    Current().bay->OnTriggerEnter(stranger.AddComponent<engine::BoxCollider>()); // not tagged "Player"
    EXPECT_TRUE(Current().marker->ActiveSelf());

    EnterBay();
    EXPECT_FALSE(Current().marker->ActiveSelf());
    Wait(0.45);
    EXPECT_EQ(HeavyCount(), 0);
    Wait(0.1); // 0.55 s
    EXPECT_EQ(HeavyCount(), 1);
    EXPECT_TRUE(confetti->ActiveSelf());
    EXPECT_FALSE(car->canControl);
    EXPECT_EQ(body->Constraints(), engine::Constraint::FreezeAll);
    EXPECT_EQ(car->downforce, 199000.0f);
    // The bus camera is off at the first mark and comes on at the second, so these two checks fix
    // the order of the steps.
    EXPECT_FALSE(busCamera->ActiveSelf());
    Wait(0.5); // 1.05 s
    EXPECT_TRUE(busCamera->ActiveSelf());
    EXPECT_FALSE(exitPassengers[0]->Owner().ActiveSelf());
    Wait(1.0); // 2.05 s: passengers out, LevelComplete
    for (engine::Animator* passenger : exitPassengers) {
        EXPECT_TRUE(passenger->Owner().ActiveSelf());
        EXPECT_TRUE(passenger->WasTriggered("walk"));
    }
    EXPECT_TRUE(LogContains("tractor"));
    EXPECT_TRUE(Current().bay->IsChecked());
    EXPECT_FALSE(completePanel->ActiveSelf());
    Wait(1.9); // 3.95 s
    EXPECT_FALSE(completePanel->ActiveSelf());
    Wait(0.1); // 4.05 s
    EXPECT_TRUE(completePanel->ActiveSelf());
    // Level 0 pays 5 coins and then a hundred times 5, which makes 505. Completing it also unlocks
    // level 1.
    EXPECT_EQ(store->GetInt(progress::kTotalCoins), 505);
    EXPECT_EQ(store->GetInt(progress::kLevelUnlocked), 1);
}

TEST_F(BoardingTest, ASecondColliderOfTheBusInTheBayPaysNoSecondReward) {
    Board();
    EnterBay();
    // The second entry falls inside the first wait of 0.5 s, before the level has ended. The bay
    // itself must remember that it was entered, or two sequences would run and pay twice.
    Wait(0.2);
    EnterBay();
    Wait(6.0);
    EXPECT_EQ(store->GetInt(progress::kTotalCoins), 505);
    EXPECT_EQ(HeavyCount(), 1);
}

// Two waits of 2 s follow each other: the splash and its sound come at once, the level fails at 2
// s with the fail sound, and the panel opens at 4 s.
TEST_F(BoardingTest, WaterSplashesAndShowsTheFailScreenFourSecondsLater) {
    bus->OnTriggerEnter(*water);
    EXPECT_TRUE(busSplash->IsPlaying());
    EXPECT_TRUE(waterSound->IsPlaying());
    EXPECT_FALSE(failSound->IsPlaying());
    Wait(1.95);
    EXPECT_EQ(HeavyCount(), 0);
    Wait(0.1); // 2.05 s
    EXPECT_TRUE(failSound->IsPlaying());
    EXPECT_EQ(HeavyCount(), 1);
    Wait(1.9); // 3.95 s
    EXPECT_FALSE(failPanel->ActiveSelf());
    Wait(0.1); // 4.05 s
    EXPECT_TRUE(failPanel->ActiveSelf());
}

TEST_F(BoardingTest, ABoxCheckerFailsOnceForLayerEightOnly) {
    auto& volume = world().CreateObject("Works").AddComponent<BoxChecker>();
    engine::SceneObject& cone = world().CreateObject("Cone");
    auto& coneCollider = cone.AddComponent<engine::BoxCollider>();
    volume.OnTriggerExit(coneCollider); // layer 0
    EXPECT_EQ(HeavyCount(), 0);
    // The same collider is used again after its layer is changed, so the layer must be read at the
    // moment of the exit.
    cone.SetLayer(BoxChecker::kWatchedLayer);
    volume.OnTriggerExit(coneCollider);
    // The repeated exit must do nothing, because the volume has already marked itself as checked.
    volume.OnTriggerExit(coneCollider);
    EXPECT_EQ(HeavyCount(), 1);
    EXPECT_TRUE(volume.IsChecked());
    Wait(2.1);
    EXPECT_TRUE(failPanel->ActiveSelf());
}

TEST_F(BoardingTest, PassengersFaceTheBusAndVanishAtTheDoor) {
    engine::Animator* near = Current().passengers[0];
    engine::Animator* far = Current().passengers[1];
    const Vec3 door = busProperties->lookAtPoint->GetTransform().Position();
    // One passenger stands 0.1 from the door and the other 0.2, so the distance at which they
    // vanish must lie between the two.
    near->GetTransform().SetPosition(door + Vec3(0.1f, 0.0f, 0.0f));
    far->GetTransform().SetPosition(door + Vec3(0.0f, 0.0f, 0.2f));
    near->GetComponent<lookAt>()->SetEnabled(true);
    far->GetComponent<lookAt>()->SetEnabled(true);
    StepFrames(2); // created this frame, started and updated in the next
    EXPECT_FALSE(near->Owner().ActiveSelf());
    EXPECT_TRUE(far->Owner().ActiveSelf());
    // The far passenger stands on the positive z side of the door, so facing it means looking
    // along negative z. The dot product of two unit vectors is 1 when they point the same way.
    EXPECT_NEAR(glm::dot(far->GetTransform().Forward(), Vec3(0.0f, 0.0f, -1.0f)), 1.0f, 1e-4f);
}

TEST_F(BoardingTest, TheGuideArrowPointsAtTheParkingPoint) {
    auto& arrow = world().CreateObject("Arrow");
    arrow.AddComponent<ArrowLookAt>();
    StepFrames(2);
    // Nobody has boarded yet, so the parking point is still the pick-up.
    const Vec3 toPickup =
        glm::normalize(Current().pickup->GetTransform().Position() - arrow.GetTransform().Position());
    EXPECT_NEAR(glm::dot(arrow.GetTransform().Forward(), toPickup), 1.0f, 1e-4f);
}

// Every timed sequence of a level is held by a pause and finishes its rest after the resume.
TEST_F(BoardingTest, APauseHoldsEveryEndSequence) {
    struct Case {
        const char* name;
        std::function<void()> start;
        double seconds; // from the start to the screen
        std::function<bool()> done;
    };
    const Case cases[] = {
        {"bay",
         [this] {
             Board();
             EnterBay();
         },
         4.0, [this] { return completePanel->ActiveSelf(); }},
        {"water", [this] { bus->OnTriggerEnter(*water); }, 4.0, [this] { return failPanel->ActiveSelf(); }},
        {"fail", [this] { manager->LevelFail(); }, 2.0, [this] { return failPanel->ActiveSelf(); }},
        {"complete", [this] { manager->LevelComplete(); }, 2.0,
         [this] { return completePanel->ActiveSelf(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case ends the level, so the next one needs a new world. The functions capture the
        // fixture and not its objects, so they find the rebuilt manager, bus and panels.
        ResetWorld();
        BuildScene(2);
        SpawnBus();
        StepFrames(2);
        c.start();
        Wait(0.3);
        ui->OnPauseClick();
        for (int i = 0; i < 30; ++i) {
            StepFrames(60); // 30 real seconds
        }
        EXPECT_FALSE(c.done());
        ui->OnResumeClick();
        // With the 0.3 s before the pause this stops 0.1 s short of the screen, and the next wait
        // goes 0.1 s past it. For 4 s the two checks fall at 3.9 and 4.1 s.
        Wait(c.seconds - 0.4);
        EXPECT_FALSE(c.done());
        Wait(0.2);
        EXPECT_TRUE(c.done());
    }
}

} // namespace
} // namespace playtest

namespace playtest {
namespace {

// The fail panel says why the level failed, for each way it can: the first end's cause is kept.
TEST_F(BoardingTest, TheFailPanelSaysWhy) {
    struct Row {
        const char* name;
        std::function<void()> fail;
        const char* line;
    };
    const Row rows[] = {
        {"the clock runs out",
         [this] {
             Current().properties->timedata = 1.0f;
             Wait(1.5);
         },
         "Time is up"},
        {"into the water", [this] { bus->OnTriggerEnter(*water); }, "The bus went into the water"},
        {"a cone knocked out of its place",
         [this] {
             auto& volume = world().CreateObject("Works").AddComponent<BoxChecker>();
             engine::SceneObject& cone = world().CreateObject("Cone");
             cone.SetLayer(BoxChecker::kWatchedLayer);
             volume.OnTriggerExit(cone.AddComponent<engine::BoxCollider>());
         },
         "You knocked over a cone"},
        {"the water, then the clock: the first end counts",
         [this] {
             bus->OnTriggerEnter(*water);
             // The water fails the level after 2 s, so the time-up call below arrives second and
             // must not replace the reason.
             Wait(2.1);
             manager->LevelFail(FailReason::TimeUp);
         },
         "The bus went into the water"},
        {"a fail bound in a scene file names no cause", [this] { manager->LevelFail(); }, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ResetWorld();
        BuildScene(5);
        SpawnBus();
        StepFrames(2);
        auto& reason = world().CreateObject("Reason", failPanel).AddComponent<engine::Text>();
        // The text is filled in beforehand so that the row without a cause shows the panel
        // clearing it, not merely leaving it alone.
        reason.text = "left from the editor";
        ui->failReasonText = &reason;

        row.fail();
        Wait(4.5); // the water waits 2 s before failing, the panel 2 s more
        ASSERT_TRUE(failPanel->ActiveSelf());
        EXPECT_EQ(reason.text, row.line);
    }
}

} // namespace
} // namespace playtest
