// The classic levels as they are driven: the finish line that completes a level (the truck
// stopped, the next level unlocked in both menus, the stars, the complete screen), the pause, and
// the level scenes that say which level they are. On the shipped data: every level with content
// has a road to its finish line, and the truck carries each band's count of boxes.

#include "classic/ClassicPause.h"
#include "classic/FinishLine.h"
#include "classic/destroyer.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/vehicle/car_controller.h"
#include "tests/classic/classic_test.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using classictest::ClassicTest;

// Checks how a level ends, how it is held and what the shipped level scenes contain. The finish
// and pause fixtures build small scenes by hand and keep raw pointers to the parts, so a test can
// act on them directly: it passes a collider to the trigger handler or scripts the Escape key.
// Results are read back from the progress store, the clock and the name of the active scene.
// Scripted keys and scene requests need a stepped frame before their effect is checked. The last
// tests load real scenes instead and look objects up by path.
class FinishTest : public ClassicTest {
protected:
    FinishTest() {
        UseBuild({"ClassicMenu", "ClassicLevel", "LevelComplete"});
        world().Scenes().LoadNow("ClassicLevel");
        // The batch is a named local, so it lives until the constructor returns and spans the
        // objects and components made below.
        engine::World::LifecycleBatch batch(world());
        truck = &world().CreateObject("Truck");
        truck->SetTag("Player");
        truck->AddComponent<engine::RigidBody>();
        car = &truck->AddComponent<engine::CarController>();
        auto& cab = world().CreateObject("Cab", truck);
        // The collider sits on a child of the truck, not on the object that has the CarController.
        // The line is handed only this part and must still stop the whole truck. The tractor below
        // has a collider too but is given no tag.
        cab.SetTag("Player");
        cabCollider = &cab.AddComponent<engine::BoxCollider>();
        auto& stray = world().CreateObject("Tractor");
        strayCollider = &stray.AddComponent<engine::BoxCollider>();
        line = &world().CreateObject("Finish").AddComponent<FinishLine>();
    }

    engine::SceneObject* truck = nullptr;
    engine::CarController* car = nullptr;
    engine::BoxCollider* cabCollider = nullptr;
    engine::BoxCollider* strayCollider = nullptr;
    FinishLine* line = nullptr;
};

TEST_F(FinishTest, TheTruckAtTheLineCompletesTheLevelAndUnlocksTheNextInBothMenus) {
    SetInt("Level", 4);
    StepFrames(1);
    line->OnTriggerEnter(*strayCollider); // not the truck
    EXPECT_FALSE(line->IsFinished());
    line->OnTriggerEnter(*cabCollider);
    EXPECT_TRUE(line->IsFinished());
    EXPECT_FALSE(car->IsObeyingInput()) << "the truck stops at the line";
    EXPECT_EQ(GetInt("Level5"), 1) << "the level list's flag of the next level";
    EXPECT_EQ(GetInt("Level4"), 1) << "the level grid's flag of its slot after this one";
    EXPECT_EQ(GetInt("FS4"), 3);
    // Half the delay must not be enough to switch. The next step brings the total to one and a
    // half delays, so the second check does not hang on an exact frame.
    StepSeconds(line->delaySeconds * 0.5);
    EXPECT_EQ(world().Scenes().ActiveName(), "ClassicLevel");
    StepSeconds(line->delaySeconds);
    EXPECT_EQ(world().Scenes().ActiveName(), "LevelComplete");
}

// With a par of 30 s the limits are 30 and 45 s: 20 s gives three stars, 40 s two and 80 s one.
// The better of the new and the stored rating stays, so 80 s after a stored 3 keeps 3. A stored 7
// must not win that comparison, which is why 40 s turns it into 2.
TEST_F(FinishTest, StarsGoByTheTimeAgainstParAndABetterRatingIsKept) {
    struct Row {
        const char* why;
        double seconds;
        int storedBefore;
        int stars;
    };
    const Row rows[] = {
        {"within par", 20.0, 0, 3},
        {"within one and a half par", 40.0, 0, 2},
        {"slower", 80.0, 0, 1},
        {"slower, but three stars were earned before", 80.0, 3, 3},
        {"faster than a poor rating before", 20.0, 1, 3},
        {"a stored value that is no rating is replaced", 40.0, 7, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        // Time has to count afresh for each row. Added up over the rows, the second would cross at
        // 60 s and earn one star instead of two.
        ASSERT_TRUE(world().Scenes().LoadNow("ClassicLevel"));
        SetInt("Level", 2);
        SetInt("FS2", row.storedBefore);
        auto& object = world().CreateObject("Truck");
        object.SetTag("Player");
        auto& collider = object.AddComponent<engine::BoxCollider>();
        auto& finish = world().CreateObject("Finish").AddComponent<FinishLine>();
        finish.parSeconds = 30.0f;
        // This frame comes on top of the row's seconds. The rows keep well clear of 30 and 45 s,
        // so one frame more does not change a rating.
        StepFrames(1);
        StepSeconds(row.seconds);
        finish.OnTriggerEnter(collider);
        EXPECT_EQ(GetInt("FS2"), row.stars);
    }
}

TEST_F(FinishTest, OnlyTheFirstCrossingCountsAndALevelOutsideTheListStoresNothing) {
    SetInt("Level", 24);
    StepFrames(1);
    line->OnTriggerEnter(*cabCollider);
    // The second crossing comes before the delay has run out, while the line still waits to load
    // the complete screen. It must neither store more nor log an error.
    line->OnTriggerEnter(*cabCollider);
    EXPECT_EQ(GetInt("Level24"), 1);
    EXPECT_EQ(GetInt("Level25"), 0); // no such flag
    StepSeconds(line->delaySeconds + 0.1);
    EXPECT_EQ(world().Scenes().ActiveName(), "LevelComplete");
    EXPECT_EQ(ErrorCount(), 0);
}

class PauseTest : public ClassicTest {
protected:
    PauseTest() {
        UseBuild({"ClassicMenu", "ClassicLevel", "MainMenu"});
        world().Provide<engine::Input>(std::make_unique<engine::Input>());
        world().Scenes().LoadNow("ClassicLevel");
        panel = &world().CreateObject("PausePanel");
        panel->SetActive(false);
        button = &world().CreateObject("PauseButton");
        pause = &world().CreateObject("LevelContent").AddComponent<ClassicPause>();
        // Both references are set before the first frame is stepped, so the component has them
        // from its first update on.
        pause->pausePanel = engine::Ref<engine::SceneObject>(panel);
        pause->pauseButton = engine::Ref<engine::SceneObject>(button);
        StepFrames(1);
    }
    // Holds the key for one frame and releases it for the next, so two calls make two separate
    // presses. Without the release the key would still be down at the second call.
    void PressEscape() {
        world().Get<engine::Input>().Script().KeyDown(engine::Key::Escape);
        StepFrames(1);
        world().Get<engine::Input>().Script().KeyUp(engine::Key::Escape);
        StepFrames(1);
    }

    engine::SceneObject* panel = nullptr;
    engine::SceneObject* button = nullptr;
    ClassicPause* pause = nullptr;
};

TEST_F(PauseTest, EscapeOrTheButtonHoldsTheClockAndEscapeOrResumeLetsItRun) {
    PressEscape();
    EXPECT_TRUE(pause->IsPaused());
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_FALSE(button->ActiveSelf());
    const double held = world().Clock().Time();
    StepFrames(60);
    // Sixty frames are about one second of a running clock, as the end of this test shows. The
    // bound is small but not zero, which also admits a clock slowed to almost nothing instead of
    // stopped.
    EXPECT_LT(world().Clock().Time() - held, 1e-4);
    PressEscape();
    EXPECT_FALSE(pause->IsPaused());
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_TRUE(button->ActiveSelf());

    pause->Pause();
    EXPECT_TRUE(panel->ActiveSelf());
    pause->Resume();
    const double running = world().Clock().Time();
    StepFrames(60);
    EXPECT_NEAR(world().Clock().Time() - running, 1.0, 0.02);
}

// Home is called while the clock is held. If the time scale were not put back, the next scene
// would begin with its clock standing.
TEST_F(PauseTest, HomeLeavesForTheClassicMainMenuWithTheClockRunning) {
    pause->Pause();
    pause->Home();
    StepFrames(1);
    EXPECT_EQ(world().Scenes().ActiveName(), "MainMenu");
    EXPECT_FLOAT_EQ(world().Clock().TimeScale(), 1.0f);
}

using ShippedLevels = classictest::ClassicDataTest;

// The level grid's slot 3 leads to "vesk6": level 3 is played there, whatever "Level" held before.
TEST_F(ShippedLevels, ALevelSceneOfTheGridPlaysItsOwnLevel) {
    ASSERT_TRUE(opened);
    // Starts from a level other than 3, so the value read below can only come from loading the
    // scene.
    SetInt("Level", 1);
    ASSERT_TRUE(world().Scenes().LoadNow("vesk6"));
    // Read before any frame is stepped: the level must be stored by the time the load returns.
    EXPECT_EQ(GetInt("Level"), 3);
    StepFrames(2);
    const engine::SceneObject* content = world().FindObject("Content/Level3");
    ASSERT_NE(content, nullptr);
    EXPECT_TRUE(content->ActiveInHierarchy());
    // Matches the count for level 3 in the table of the next test, counts[2] = 3.
    EXPECT_EQ(destroyer::RemBox, 3);
}

// Every level with content: the truck starts on its road, with as many boxes as its band counts
// (levels 11 to 20 carry six, and no box count ends them), and a finish line on the road's far end.
TEST_F(ShippedLevels, EveryLevelHasItsCargoAndAFinishLine) {
    ASSERT_TRUE(opened);
    // Indexed by level - 1: levels 1 and 2 carry four boxes, 3 and 4 carry three, and 5 to 10
    // carry six. Later levels do not index the table, which has only ten entries.
    const int counts[10] = {4, 4, 3, 3, 6, 6, 6, 6, 6, 6};
    for (int level = 1; level <= 20; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        SetInt("Level", level);
        ASSERT_TRUE(world().Scenes().LoadNow("ClassicLevel"));
        StepFrames(2);
        const engine::SceneObject* cargo = world().FindObject("TruckContent/Level" + std::to_string(level));
        ASSERT_NE(cargo, nullptr);
        EXPECT_EQ(static_cast<int>(cargo->GetTransform().ChildCount()), level <= 10 ? counts[level - 1] : 6);
        const engine::SceneObject* finish =
            world().FindObject("Content/Level" + std::to_string(level) + "/Finish");
        ASSERT_NE(finish, nullptr);
        EXPECT_NE(finish->GetComponent<FinishLine>(), nullptr);
        // The length of a position is its distance from the origin, so a finish left near the
        // origin fails here.
        EXPECT_GT(glm::length(finish->GetTransform().Position()), 40.0f) << "some way from the start";
        // The truck stands on its wheels at the start, its cargo on the deck.
        StepSeconds(1.0);
        const engine::SceneObject* truck = world().FindObject("Truck");
        ASSERT_NE(truck, nullptr);
        EXPECT_EQ(truck->GetComponent<engine::CarController>()->WheelsOnGround(), 4);
        EXPECT_EQ(world().Scenes().ActiveName(), "ClassicLevel") << "no box fell while standing";
    }
    // Checked once for all twenty levels, so the collected log texts are printed to show which
    // message caused a failure.
    EXPECT_EQ(ErrorCount(), 0) << ::testing::PrintToString(LogTexts());
}

} // namespace
