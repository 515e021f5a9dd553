// The play overlay's instruments: the goal in words and how far it is, the pointer that shows which
// way it lies, and the speedometer, as the level goes from the drive to the stop to the drive to
// the bay.

#include "engine/media/camera.h"
#include "engine/media/shape.h"
#include "engine/ui/theme.h"
#include "play/DrivingHud.h"
#include "play/RoadMap.h"
#include "play/marker_colours.h"
#include "progress/progress_keys.h"
#include "tests/play/play_fixture.h"

#include <gtest/gtest.h>

namespace playtest {
namespace {

class HudTest : public PlayTest {
protected:
    HudTest() {
        auto& o = world().CreateObject("Hud");
        hud = &o.AddComponent<DrivingHud>();
        hud->goalText = &world().CreateObject("Goal", &o).AddComponent<engine::Text>();
        hud->distanceText = &world().CreateObject("Distance", &o).AddComponent<engine::Text>();
        hud->speedText = &world().CreateObject("Speed", &o).AddComponent<engine::Text>();
        hud->speedDial = &world().CreateObject("Dial", &o).AddComponent<engine::Dial>();
        hud->goalPointer = &world().CreateObject("Pointer", &o).AddComponent<engine::Icon>();
        SpawnBus();
        StepFrames(2);
    }
    // Metres across the ground from the bus to `goal`, as the label should read them.
    std::string DistanceTo(const engine::SceneObject& goal) {
        const engine::Vec3 gap = goal.GetTransform().Position() - busProperties->GetTransform().Position();
        return DrivingHud::FormatDistance(std::sqrt(gap.x * gap.x + gap.z * gap.z));
    }
    DrivingHud* hud = nullptr;
};

TEST_F(HudTest, TheGoalIsTheStopUntilBoardingThenTheBay) {
    EXPECT_EQ(hud->goalText->text, DrivingHud::kPickUpGoal);
    EXPECT_EQ(hud->distanceText->text, DistanceTo(*Current().pickup));
    EXPECT_NE(hud->distanceText->text, "0 m") << "the level starts away from the stop";

    EnterStop();
    Wait(1.0); // held at the stop
    EXPECT_EQ(hud->goalText->text, DrivingHud::kBoardingGoal);
    EXPECT_EQ(hud->distanceText->text, "") << "nothing to drive to while they board";
    Wait(6.8); // boarded, control back
    EXPECT_EQ(hud->goalText->text, DrivingHud::kParkGoal);
    EXPECT_EQ(hud->distanceText->text, DistanceTo(*Current().destination));

    EnterBay();
    Wait(1.0); // held in the bay
    EXPECT_EQ(hud->goalText->text, DrivingHud::kLeavingGoal);
}

TEST_F(HudTest, DistancesReadInMetresThenKilometres) {
    const std::pair<float, const char*> rows[] = {
        {0.0f, "0 m"},       {12.4f, "12 m"},    {12.6f, "13 m"},
        {999.4f, "999 m"},   {999.6f, "1.0 km"}, // would round to "1000 m"
        {2345.0f, "2.3 km"}, {-3.0f, "0 m"},     // no distance is negative
    };
    for (const auto& [metres, text] : rows) {
        EXPECT_EQ(DrivingHud::FormatDistance(metres), text) << metres;
    }
}

TEST_F(HudTest, ThePointerTurnsTowardsTheGoalAsTheCameraLooks) {
    struct Row {
        engine::Vec2 ahead; // the camera's heading across the ground (x, z)
        engine::Vec2 goal;  // the way to the goal
        float degrees;
        const char* why;
    };
    const Row rows[] = {
        {{0, 1}, {0, 5}, 0.0f, "dead ahead: straight up the screen"},
        {{0, 1}, {5, 0}, 90.0f, "+x is the right of a camera looking along +z"},
        {{0, 1}, {-5, 0}, -90.0f, "to the left"},
        {{0, 1}, {0, -5}, 180.0f, "behind"},
        {{1, 0}, {1, 0}, 0.0f, "a camera turned to +x, the goal that way"},
        {{0, 0}, {1, 0}, 0.0f, "no heading: no turn"},
    };
    for (const Row& row : rows) {
        EXPECT_NEAR(std::fabs(DrivingHud::PointerDegrees(row.ahead, row.goal)), std::fabs(row.degrees), 1e-3f)
            << row.why;
        if (std::fabs(row.degrees) < 179.0f) {
            EXPECT_NEAR(DrivingHud::PointerDegrees(row.ahead, row.goal), row.degrees, 1e-3f) << row.why;
        }
    }
    // In play: a camera looking along +z, the goal off to one side, the pointer follows.
    auto& camera = world().CreateObject("Camera").AddComponent<engine::Camera>();
    camera.depth = 10.0f;
    Current().pickup->GetTransform().SetPosition(busProperties->GetTransform().Position() +
                                                 engine::Vec3(30, 0, 0));
    StepFrames(1);
    EXPECT_NEAR(hud->goalPointer->angle, 90.0f, 1e-2f);
}

TEST_F(HudTest, TheSpeedometerShowsKilometresAnHourAndTheShareOfTopSpeed) {
    car->maxSpeedKmh = 80.0f;
    car->SetCurrentSpeed(-40.0f); // reversing reads as a speed too
    StepFrames(1);
    ASSERT_NEAR(car->CurrentSpeed(), -40.0f, 0.5f);
    EXPECT_EQ(hud->speedText->text,
              std::to_string(static_cast<int>(std::lround(std::fabs(car->CurrentSpeed())))));
    EXPECT_NEAR(hud->speedDial->value, 0.5f, 0.01f);
}

// The small map reads the town's roads once, centres on the coach and holds the goal to its edge.
TEST_F(HudTest, TheMapShowsTheRoadsTheCoachAndTheGoal) {
    auto& town = world().CreateObject("Environment");
    auto& roads = world().CreateObject("Roads", &town);
    auto& northSouth = world().CreateObject("NorthSouth", &roads);
    northSouth.AddComponent<engine::Shape>().size = {10, 0.02f, 300};
    auto& turned = world().CreateObject("Turned", &roads); // the same piece, a quarter round
    turned.AddComponent<engine::Shape>().size = {10, 0.02f, 300};
    turned.GetTransform().SetEulerAngles({0, 90, 0});
    world().CreateObject("Lamp", &roads); // no shape: not a road
    // A town grouping its asphalt by road and stretch: the surface counts at any depth, its
    // pavement beside it (a kerb's height) does not.
    auto& stretch = world().CreateObject("Stretch", &world().CreateObject("EastWest", &roads));
    auto& surface = world().CreateObject("Surface", &stretch);
    surface.AddComponent<engine::Shape>().size = {40, 0.02f, 9};
    surface.GetTransform().SetPosition({20, 0, -30});
    world().CreateObject("Pavement", &stretch).AddComponent<engine::Shape>().size = {40, 0.15f, 3};
    auto& o = world().CreateObject("Map");
    auto& mini = o.AddComponent<engine::MiniMap>();
    mini.metres = 100.0f;
    o.AddComponent<RoadMap>().map = &mini;
    busProperties->GetTransform().SetPosition({0, 0, 0});
    Current().pickup->GetTransform().SetPosition({0, 0, 500}); // far to the north
    StepFrames(2);

    ASSERT_EQ(mini.roads.size(), 3u);
    EXPECT_EQ(mini.roads[0].size, engine::Vec2(10, 300));
    EXPECT_EQ(mini.roads[1].size, engine::Vec2(300, 10)) << "a piece turned a quarter lies east to west";
    EXPECT_EQ(mini.roads[2].size, engine::Vec2(40, 9)) << "a surface two levels down";
    EXPECT_EQ(mini.roads[2].centre, engine::Vec2(20, -30));
    ASSERT_EQ(mini.markers.size(), 2u);
    EXPECT_EQ(mini.centre, engine::Vec2(0, 0));

    const engine::Rect rect{100, 100, 200, 200};
    std::vector<engine::UiDrawItem> items;
    mini.AppendDrawItems(rect, 1.0f, items);
    for (const engine::UiDrawItem& item : items) {
        EXPECT_GE(item.rect.x, rect.x - 0.01f);
        EXPECT_GE(item.rect.y, rect.y - 0.01f);
        EXPECT_LE(item.rect.XMax(), rect.XMax() + 0.01f) << "the roads are clipped to the map";
        EXPECT_LE(item.rect.YMax(), rect.YMax() + 0.01f);
    }
    const engine::UiDrawItem& goal = items[items.size() - 2];
    EXPECT_LT(goal.rect.y, rect.y + 40.0f) << "the goal far to the north is held at the map's top edge";
    EXPECT_EQ(items.back().icon, engine::UiIcon::Pointer) << "the coach, on top";
}

// The goal's dot on the map is the theme's accent, or with colour-safe markers the colour of the
// marker it stands for: the stop's, then after boarding the bay's.
TEST_F(HudTest, TheMapsGoalTakesTheColourSafeMarkersColours) {
    struct Row {
        const char* name;
        int colourSafe;
        engine::Color beforeBoarding;
        engine::Color afterBoarding;
    };
    const Row rows[] = {
        {"the theme's", 0, engine::theme::kAccent, engine::theme::kAccent},
        {"colour-safe", 1, marker_colours::kStop, marker_colours::kBay},
    };
    for (const Row& row : rows) {
        store->SetInt(progress::kColourSafe, row.colourSafe);
        auto& o = world().CreateObject(std::string("Map ") + row.name);
        auto& mini = o.AddComponent<engine::MiniMap>();
        auto& map = o.AddComponent<RoadMap>();
        map.map = &mini;
        StepFrames(2);
        ASSERT_EQ(mini.markers.size(), 2u) << row.name;
        EXPECT_EQ(mini.markers[0].color, row.beforeBoarding) << row.name << ": the stop";
        o.SetActive(false);
    }
    EnterStop();
    Wait(7.8);
    for (const Row& row : rows) {
        engine::SceneObject* o = world().FindObject(std::string("Map ") + row.name);
        ASSERT_NE(o, nullptr) << row.name;
        o->SetActive(true);
        StepFrames(2);
        const auto& mini = *o->GetComponent<engine::MiniMap>();
        ASSERT_EQ(mini.markers.size(), 2u) << row.name;
        EXPECT_EQ(mini.markers[0].color, row.afterBoarding) << row.name << ": the bay";
    }
}

} // namespace
} // namespace playtest
