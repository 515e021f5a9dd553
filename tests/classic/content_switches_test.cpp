// The classic gameplay scene's content switches: SetActive, TruckPlacements, TractorPoint, the
// cargo boxes (destroyer) with their bands and the loss, and the crops that fall to the harvester.

#include "classic/Crop.h"
#include "classic/SetActive.h"
#include "classic/TractorPoint.h"
#include "classic/TruckPlacements.h"
#include "classic/destroyer.h"
#include "engine/media/clip_animation.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "tests/classic/classic_test.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using classictest::ClassicTest;

// Starts each test in an empty "ClassicLevel" scene and builds the numbered object lists that the
// switching components work on.
class ContentTest : public ClassicTest {
protected:
    ContentTest() {
        // "GameOver" has to be in the build because a lost box switches to it by name.
        UseBuild({"ClassicMenu", "ClassicLevel", "GameOver"});
        world().Scenes().LoadNow("ClassicLevel");
    }

    // `count` content objects, of which 15 to 19 start inactive so that their state can be told.
    std::vector<engine::Ref<engine::SceneObject>> MakeContent(const std::string& prefix, int count) {
        std::vector<engine::Ref<engine::SceneObject>> list;
        for (int i = 0; i < count; ++i) {
            engine::SceneObject& o = world().CreateObject(prefix + std::to_string(i));
            // Entries 0 to 14 start active. After them 16 and 18 are active and 15, 17 and 19 are
            // not, so both states occur past the first fifteen.
            o.SetActive(i < 15 || i % 2 == 0);
            list.emplace_back(&o);
        }
        return list;
    }
    // A copy of the active flags by index, so the states before and after a step can be compared
    // as whole lists.
    static std::vector<bool> States(const std::vector<engine::Ref<engine::SceneObject>>& list) {
        std::vector<bool> states;
        for (const auto& o : list) {
            states.push_back(o->ActiveSelf());
        }
        return states;
    }
};

TEST_F(ContentTest, ChosenLevelsContentIsSwitchedOn) {
    // {"Level", the entry switched on}; -1 for none. 16 reaches past the entries hidden at start;
    // 21 and 0 are outside the 20 levels with content.
    const std::pair<int, int> rows[] = {{7, 6}, {1, 0}, {16, 15}, {20, 19}, {21, -1}, {0, -1}};
    for (const auto& [level, entry] : rows) {
        SCOPED_TRACE(level);
        // Each row starts from a newly loaded scene, so a component left from the row before
        // cannot switch anything.
        ASSERT_TRUE(world().Scenes().LoadNow("ClassicLevel"));
        SetInt("Level", level);
        auto content = MakeContent("Level", 20);
        const std::vector<bool> before = States(content);
        auto& setActive = world().CreateObject("SetActive").AddComponent<SetActive>();
        setActive.Levels = content;
        StepFrames(1);
        // Entries 0 to 14 are hidden whatever the level, while 15 to 19 keep the state they had.
        // For level 7 entry 6 is hidden with the others and shown again; for level 16 entry 15,
        // inactive at first, is switched on; for level 21 only the hiding remains.
        std::vector<bool> expected = before;
        for (int i = 0; i < 15; ++i) {
            expected[static_cast<std::size_t>(i)] = false;
        }
        if (entry >= 0) {
            expected[static_cast<std::size_t>(entry)] = true;
        }
        EXPECT_EQ(States(content), expected);
    }
}

TEST_F(ContentTest, SetActiveSwitchesOnceTruckPlacementsEveryFrame) {
    SetInt("Level", 7);
    auto content = MakeContent("Level", 20);
    auto truckContent = MakeContent("Truck", 20);
    auto placements = MakeContent("Start", 20);
    // Level 7 uses index 6, one below the level. Only this placement is moved from where it was
    // created, so the truck's arrival here shows that the right entry was taken.
    placements[6]->GetTransform().SetPosition({12.0f, 3.0f, -40.0f});
    placements[6]->GetTransform().SetEulerAngles({0.0f, 90.0f, 0.0f});
    engine::SceneObject& truck = world().CreateObject("Truck");
    // A start position away from the placement, so that the truck has to be moved for the checks
    // below to hold.
    truck.GetTransform().SetPosition({1.0f, 1.0f, 1.0f});

    auto& setActive = world().CreateObject("SetActive").AddComponent<SetActive>();
    setActive.Levels = content;
    auto& placer = world().CreateObject("TruckPlacements").AddComponent<TruckPlacements>();
    placer.Levels = truckContent;
    placer.Placements = placements;
    placer.Truck = engine::Ref<engine::SceneObject>(&truck);
    StepFrames(1);
    EXPECT_TRUE(content[6]->ActiveSelf());
    EXPECT_TRUE(truckContent[6]->ActiveSelf());
    // Entry 5 started active, so this shows that the neighbours are hidden as well as the chosen
    // entry shown.
    EXPECT_FALSE(content[5]->ActiveSelf());
    const engine::Vec3 placed = truck.GetTransform().Position();
    EXPECT_NEAR(placed.x, 12.0f, 1e-5f);
    EXPECT_NEAR(placed.y, 3.0f, 1e-5f);
    EXPECT_NEAR(placed.z, -40.0f, 1e-5f);
    EXPECT_NEAR(truck.GetTransform().EulerAngles().y, 90.0f, 1e-3f);

    // Switched off by someone else: SetActive leaves it, TruckPlacements switches it on again;
    // the truck driven away is not put back.
    content[6]->SetActive(false);
    truckContent[6]->SetActive(false);
    truck.GetTransform().SetPosition({50.0f, 0.0f, 50.0f});
    // Two more frames give both components the chance to act again, which tells a single switch
    // from one repeated every frame.
    StepFrames(2);
    EXPECT_FALSE(content[6]->ActiveSelf());
    EXPECT_TRUE(truckContent[6]->ActiveSelf());
    EXPECT_EQ(truck.GetTransform().Position(), engine::Vec3(50.0f, 0.0f, 50.0f));
}

TEST_F(ContentTest, ALevelOutsideTheListLeavesTheTruckAlone) {
    // The lists hold 20 entries, indices 0 to 19, and level 21 would need index 20.
    SetInt("Level", 21);
    engine::SceneObject& truck = world().CreateObject("Truck");
    truck.GetTransform().SetPosition({1.0f, 2.0f, 3.0f});
    auto& placer = world().CreateObject("TruckPlacements").AddComponent<TruckPlacements>();
    placer.Levels = MakeContent("Level", 20);
    placer.Placements = MakeContent("Start", 20);
    placer.Truck = engine::Ref<engine::SceneObject>(&truck);
    StepFrames(3);
    EXPECT_EQ(truck.GetTransform().Position(), engine::Vec3(1.0f, 2.0f, 3.0f));
}

TEST_F(ContentTest, ShortListsAreAnErrorThatTouchesNothing) {
    SetInt("Level", 3);
    // Level 3 needs only index 2, which 19 entries do contain. The length is checked against the
    // full 20 all the same, before anything is switched.
    auto content = MakeContent("Level", 19);
    const std::vector<bool> before = States(content);
    auto& setActive = world().CreateObject("SetActive").AddComponent<SetActive>();
    setActive.Levels = content;
    engine::SceneObject& truck = world().CreateObject("Truck");
    auto& placer = world().CreateObject("TruckPlacements").AddComponent<TruckPlacements>();
    placer.Levels = MakeContent("TruckLevel", 20);
    // Placements is short although it has the entry for level 3, while the placer's Levels list is
    // complete: one short list is enough to stop the whole component.
    placer.Placements = MakeContent("Start", 5);
    // The entry level 3 would use is moved off the origin, so a truck placed in spite of the error
    // would be seen to move.
    placer.Placements[2]->GetTransform().SetPosition({9.0f, 9.0f, 9.0f});
    placer.Truck = engine::Ref<engine::SceneObject>(&truck);
    StepFrames(5);
    EXPECT_EQ(States(content), before); // nothing hidden, nothing shown
    EXPECT_TRUE(placer.Levels[0]->ActiveSelf());
    EXPECT_EQ(truck.GetTransform().Position(), engine::Vec3(0.0f));
    // Five frames have passed with two faulty components, so an error repeated every frame would
    // give ten.
    EXPECT_EQ(ErrorCount(), 2); // once per component, not once per frame
    EXPECT_TRUE(LogHas("SetActive on \"SetActive\": Levels holds 19 entries, at least 20 are needed"));
    EXPECT_TRUE(LogHas("TruckPlacements on \"TruckPlacements\": Placements holds 5 entries"));
}

// The point copies the tractor's x, z and heading, while its own y is fixed at 60 and does not
// follow the tractor up or down.
TEST_F(ContentTest, TractorPointStaysAtHeightSixtyOverTheTractor) {
    engine::SceneObject& tractor = world().CreateObject("Tractor");
    tractor.GetTransform().SetPosition({5.0f, 2.0f, -7.0f});
    tractor.GetTransform().SetEulerAngles({0.0f, 30.0f, 0.0f});
    auto& point = world().CreateObject("Point").AddComponent<TractorPoint>();
    point.Tractor = engine::Ref<engine::SceneObject>(&tractor);
    StepFrames(1);
    EXPECT_EQ(point.GetTransform().Position(), engine::Vec3(5.0f, 60.0f, -7.0f));
    tractor.GetTransform().SetPosition({-3.0f, 80.0f, 4.0f}); // above the point's height too
    StepFrames(1);
    EXPECT_EQ(point.GetTransform().Position(), engine::Vec3(-3.0f, 60.0f, 4.0f));
    EXPECT_NEAR(point.GetTransform().EulerAngles().y, 30.0f, 1e-3f);
}

// Adds a ground on layer 10, where a touching box is lost, and a wall on layer 8, where it is not.
// Tests pass these colliders to SendCollisionEnter themselves, so no physics world is needed.
class BoxTest : public ContentTest {
protected:
    BoxTest() {
        ground = &world().CreateObject("Ground");
        ground->SetLayer(10);
        groundCollider = &ground->AddComponent<engine::BoxCollider>();
        engine::SceneObject& wall = world().CreateObject("Wall");
        wall.SetLayer(8);
        wallCollider = &wall.AddComponent<engine::BoxCollider>();
        // Clearing comes last, so that a test can compare the whole log with the single line a
        // lost box writes.
        log().Clear();
    }
    // The boxes have no body or collider; they react only to the collisions a test sends them.
    std::vector<destroyer*> MakeBoxes(int count) {
        std::vector<destroyer*> boxes;
        for (int i = 0; i < count; ++i) {
            boxes.push_back(&world().CreateObject("Box" + std::to_string(i)).AddComponent<destroyer>());
        }
        return boxes;
    }
    // Plain pointers to objects owned by the world. They must not be used after the test loads
    // another scene.
    engine::SceneObject* ground = nullptr;
    engine::BoxCollider* groundCollider = nullptr;
    engine::BoxCollider* wallCollider = nullptr;
};

TEST_F(BoxTest, BandsSetTheCountAndTheFirstLostBoxEndsTheLevel) {
    // {"Level", RemBox at start}; the limit is one below in every band.
    const std::pair<int, int> rows[] = {{1, 4}, {2, 4}, {3, 3}, {4, 3}, {5, 6}, {10, 6}};
    for (const auto& [level, count] : rows) {
        SCOPED_TRACE(level);
        ASSERT_TRUE(world().Scenes().LoadNow("ClassicLevel"));
        SetInt("Level", level);
        // No band starts at 99, so the count read after the first frame must have been set by the
        // boxes.
        destroyer::RemBox = 99;
        auto boxes = MakeBoxes(count);
        StepFrames(1);
        EXPECT_EQ(destroyer::RemBox, count);
        // The full count does not lose: level 1 starts at 4 with its limit at 3, and the scene
        // stays for two more frames.
        StepFrames(2);
        EXPECT_EQ(world().Scenes().ActiveName(), "ClassicLevel");

        // The fixture's ground belonged to the scene that LoadNow replaced, so each row makes its
        // own.
        engine::SceneObject& ground2 = world().CreateObject("Ground");
        ground2.SetLayer(10);
        auto& collider = ground2.AddComponent<engine::BoxCollider>();
        world().SendCollisionEnter(boxes[0]->Owner(), collider);
        // The count drops inside the collision call, but the scene changes only in the following
        // frame.
        EXPECT_EQ(destroyer::RemBox, count - 1);
        StepFrames(1);
        EXPECT_EQ(world().Scenes().ActiveName(), "GameOver");
    }
}

TEST_F(BoxTest, LevelThreeCountsTheFirstBoxAndSwitchesOnTheNextFrame) {
    SetInt("Level", 3);
    auto boxes = MakeBoxes(3);
    StepFrames(1);
    ASSERT_EQ(destroyer::RemBox, 3);
    // Drops what the setup logged, so that the one line left is the new count.
    log().Clear();
    world().SendCollisionEnter(boxes[1]->Owner(), *groundCollider);
    EXPECT_EQ(destroyer::RemBox, 2);
    EXPECT_EQ(LogTexts(), std::vector<std::string>{"2"});
    EXPECT_TRUE(boxes[1]->IsCounted());
    // The hit itself asks for no switch; the next frame compares 2 with the limit of level 3 and
    // ends the level.
    EXPECT_FALSE(world().Scenes().IsSwitchPending());
    StepFrames(1);
    EXPECT_EQ(world().Scenes().ActiveName(), "GameOver");
}

TEST_F(BoxTest, ABoxIsCountedOnceAndGoesAfterATenthOfASecond) {
    SetInt("Level", 7); // 6 boxes, lost at 5: one box more than the scene has keeps it going
    auto boxes = MakeBoxes(1);
    StepFrames(1);
    // Written after the first frame, which sets the band's own 6. From 10 one loss leaves 9, well
    // above the limit of 5, so the level goes on and the box's removal can be watched.
    destroyer::RemBox = 10;
    // The reference turns false once the object is destroyed, so it can be tested after the box is
    // gone, where a plain pointer could not.
    engine::Ref<engine::SceneObject> box(&boxes[0]->Owner());
    world().SendCollisionEnter(*box, *wallCollider); // layer 8: nothing
    EXPECT_EQ(destroyer::RemBox, 10);
    world().SendCollisionEnter(*box, *groundCollider);
    world().SendCollisionEnter(*box, *groundCollider); // the bounce
    EXPECT_EQ(destroyer::RemBox, 9);
    EXPECT_EQ(LogTexts(), std::vector<std::string>{"9"});
    // At 0.08 s the box is still there; 0.05 s later, at 0.13 s, the tenth of a second has passed
    // and it is gone.
    StepSeconds(0.08);
    EXPECT_TRUE(box);
    StepSeconds(0.05);
    EXPECT_FALSE(box);
    EXPECT_EQ(world().Scenes().ActiveName(), "ClassicLevel");
}

TEST_F(BoxTest, OtherLevelsKeepTheCountAndNeverLose) {
    // These levels lie outside the bands, which cover 1 to 10. The rows share one scene, which
    // keeps groundCollider valid, so the count is reset by hand for each.
    for (int level : {0, 11, 21, 24}) {
        SCOPED_TRACE(level);
        SetInt("Level", level);
        destroyer::RemBox = 0; // what a fresh program has, at or below every limit
        auto boxes = MakeBoxes(2);
        StepFrames(1);
        EXPECT_EQ(destroyer::RemBox, 0);
        world().SendCollisionEnter(boxes[0]->Owner(), *groundCollider);
        // The loss is still counted, and the count may go below zero: 0 becomes -1 without ending
        // the level.
        EXPECT_EQ(destroyer::RemBox, -1);
        StepFrames(2);
        EXPECT_EQ(world().Scenes().ActiveName(), "ClassicLevel");
        EXPECT_FALSE(world().Scenes().IsSwitchPending());
    }
}

TEST_F(BoxTest, RemBoxOutlivesTheScene) {
    SetInt("Level", 3);
    MakeBoxes(3);
    StepFrames(1);
    ASSERT_TRUE(world().Scenes().LoadNow("ClassicLevel"));
    // 2 differs from the 3 that level 3's band sets and from the 0 of a new fixture, so either
    // kind of reset would show.
    destroyer::RemBox = 2;
    SetInt("Level", 22); // boxes of a level without a band leave it as the last scene had it
    MakeBoxes(3);
    StepFrames(1);
    EXPECT_EQ(destroyer::RemBox, 2);
}

TEST_F(BoxTest, ABoxFallingOnTheGroundIsLostOnce) {
    world().Provide<engine::PhysicsWorld>(std::make_unique<engine::PhysicsWorld>());
    // Loading the scene again drops the fixture's ground and wall, which were made before there
    // was a physics world, and leaves only the objects below.
    ASSERT_TRUE(world().Scenes().LoadNow("ClassicLevel"));
    SetInt("Level", 5);
    engine::SceneObject& floor = world().CreateObject("Floor");
    floor.SetLayer(10);
    // Layer 10 makes this floor count as lost ground. It has no rigid body, so it stays put while
    // the box falls onto it from height 3.
    floor.AddComponent<engine::BoxCollider>().size = {20.0f, 1.0f, 20.0f};
    engine::SceneObject& box = world().CreateObject("Box");
    box.GetTransform().SetPosition({0.0f, 3.0f, 0.0f});
    box.AddComponent<engine::RigidBody>();
    box.AddComponent<engine::BoxCollider>();
    box.AddComponent<destroyer>();
    // Five more boxes resting on a shelf of another layer.
    engine::SceneObject& shelf = world().CreateObject("Shelf");
    shelf.GetTransform().SetPosition({40.0f, 0.0f, 0.0f});
    // The shelf keeps its default layer, so the boxes resting on it touch something without being
    // lost.
    shelf.AddComponent<engine::BoxCollider>().size = {10.0f, 1.0f, 10.0f};
    for (int i = 0; i < 5; ++i) {
        engine::SceneObject& other = world().CreateObject("Other" + std::to_string(i));
        other.GetTransform().SetPosition({38.0f + static_cast<float>(i), 1.0f, 0.0f});
        other.AddComponent<engine::RigidBody>();
        other.AddComponent<engine::BoxCollider>().size = {0.5f, 0.5f, 0.5f};
        other.AddComponent<destroyer>();
    }
    // The first frame sets the count to level 5's six, before the falling box has reached the
    // floor.
    StepFrames(1);
    ASSERT_EQ(destroyer::RemBox, 6);
    // The frame that counts the box also ends the level, so the box is not looked at again.
    ASSERT_TRUE(StepUntil([&] { return destroyer::RemBox < 6; }, 120));
    // Exactly one is taken off, although contact with the floor may last or repeat.
    EXPECT_EQ(destroyer::RemBox, 5);
    ASSERT_TRUE(StepUntil([&] { return world().Scenes().ActiveName() == "GameOver"; }, 3));
}

class CropTest : public ContentTest {};

TEST_F(CropTest, OnlyTheHarvesterTakesACrop) {
    engine::SceneObject& field = world().CreateObject("Crop");
    auto& clip = field.AddComponent<engine::ClipAnimation>();
    field.AddComponent<engine::BoxCollider>().isTrigger = true;
    field.AddComponent<Crop>();
    engine::Ref<engine::SceneObject> crop(&field);

    engine::SceneObject& tractor = world().CreateObject("Tractor");
    tractor.SetTag("Player");
    auto& tractorCollider = tractor.AddComponent<engine::BoxCollider>();
    engine::SceneObject& harvester = world().CreateObject("Harvester");
    harvester.SetTag("Harvester");
    auto& harvesterCollider = harvester.AddComponent<engine::BoxCollider>();
    StepFrames(1);

    // The tractor's trigger is tried first. The 1.5 s wait is longer than a harvested crop lasts,
    // so a removal that was merely delayed would be noticed.
    world().SendTriggerEnter(field, tractorCollider);
    StepSeconds(1.5);
    EXPECT_TRUE(crop);
    EXPECT_EQ(clip.PlayCount(), 0);

    world().SendTriggerEnter(field, harvesterCollider);
    // The clip starts inside the trigger call, without waiting for a frame.
    EXPECT_EQ(clip.PlayCount(), 1);
    EXPECT_TRUE(clip.IsPlaying());
    // The crop outlives the trigger by about a second: it is still there after 0.95 s and gone
    // after 1.05 s.
    StepSeconds(0.95);
    EXPECT_TRUE(crop);
    StepSeconds(0.1);
    EXPECT_FALSE(crop);
    EXPECT_TRUE(store->ListEntries().empty()); // nothing counted or stored
}

TEST_F(CropTest, AHarvesterDrivingThroughTakesTheCrop) {
    world().Provide<engine::PhysicsWorld>(
        std::make_unique<engine::PhysicsWorld>(engine::PhysicsSettings{{0, 0, 0}}));
    // As in the falling box test, the scene is loaded after the physics world is provided, so the
    // crop and the harvester are created with it in place.
    ASSERT_TRUE(world().Scenes().LoadNow("ClassicLevel"));
    engine::SceneObject& field = world().CreateObject("Crop");
    // The crop lies 5 units ahead of the harvester, which starts at the origin and drives along z
    // at 10 units a second, so it arrives within about half a second.
    field.GetTransform().SetPosition({0.0f, 0.0f, 5.0f});
    field.AddComponent<engine::ClipAnimation>();
    field.AddComponent<engine::BoxCollider>().isTrigger = true;
    field.AddComponent<Crop>();
    engine::Ref<engine::SceneObject> crop(&field);
    engine::SceneObject& harvester = world().CreateObject("Harvester");
    harvester.SetTag("Harvester");
    auto& body = harvester.AddComponent<engine::RigidBody>();
    harvester.AddComponent<engine::BoxCollider>();
    StepFrames(1);
    body.SetVelocity({0.0f, 0.0f, 10.0f});
    // Here the physics world reports the contact, not the test. The 240 frames have to cover the
    // drive and the second the crop stays after it is touched.
    ASSERT_TRUE(StepUntil([&] { return !crop; }, 240));
}

} // namespace
