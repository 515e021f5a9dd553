// The route guidance in the level's flow: the way planned to the stop at the level's start and to
// the bay after boarding, the words and the arrow it gives, the chevrons it paints, planning again
// once the coach has been off the way for a second, the alignment at the bay, and "back on the
// road". The level of the play fixture is laid on a small town of its own:
//
//   (0,100) J -------------- E (100,100)
//        |
//        |     yard (7.5..60 x 20..80), its bay facing east at (40, 50)
//   (0,50) D  (the drive)
//        |
//   (0,-100) end
//
// The coach starts at (2.25, -80) facing north; the stop is on the right at (2.5, 0).

#include "engine/input/input.h"
#include "engine/media/shape.h"
#include "engine/ui/icon.h"
#include "play/DrivingHud.h"
#include "play/RouteGuidance.h"
#include "play/road_networks.h"
#include "tests/play/play_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace playtest {
namespace {

using engine::Vec2;
using engine::Vec3;

DistrictRoads Town(bool backwardsBay) {
    using engine::RoadNodeKind;
    std::vector<engine::RoadNode> nodes = {{{0, -100}, RoadNodeKind::End},
                                           {{0, 50}, RoadNodeKind::Drive},
                                           {{0, 100}, RoadNodeKind::Junction},
                                           {{100, 100}, RoadNodeKind::End}};
    std::vector<engine::RoadLink> links = {{0, 1}, {1, 2}, {2, 3}};
    std::vector<engine::RoadYard> yards = {{{{7.5f, 20}, {60, 20}, {60, 80}, {7.5f, 80}}, {1}}};
    std::string error;
    DistrictRoads town;
    town.roads = *engine::RoadGraph::Make(nodes, links, yards, error);
    DistrictBay bay;
    bay.name = "YardEast";
    bay.mouth = {33, 50};
    bay.headingDegrees = 90.0f;
    if (backwardsBay) {
        // Backed into from a drive up the yard's middle, north of the bay.
        bay.backwards = true;
        bay.laneFrom = {25, 25};
        bay.laneTo = {25, 78};
        bay.mouth = {33, 50};
    }
    town.bays.push_back(bay);
    return town;
}

class GuidanceTest : public PlayTest {
protected:
    explicit GuidanceTest(bool backwardsBay = false) : PlayTest(1) {
        world().Provide<RoadNetworks>(std::make_unique<RoadNetworks>()).Add("centre", Town(backwardsBay));
        world().Provide<engine::Input>(std::make_unique<engine::Input>());
        PlayLevel& level = levels[0];
        level.start->GetTransform().SetPosition({2.25f, 0.0f, -80.0f});
        level.pickup->GetTransform().SetPositionAndRotation({2.5f, 0.0f, 0.0f}, engine::math::Identity());
        level.bay->GetTransform().SetPositionAndRotation({40.0f, 0.0f, 50.0f},
                                                         engine::math::AngleAxis(90.0f, engine::math::kUp));
        auto& g = world().CreateObject("Guidance");
        for (int i = 0; i < 24; ++i) {
            auto& mark = world().CreateObject("Mark" + std::to_string(i), &g);
            mark.SetActive(false);
            marks.push_back(&mark);
        }
        auto& ghostObject = world().CreateObject("Ghost", &g);
        ghostObject.SetActive(false);
        for (int i = 0; i < 6; ++i) {
            ghostObject.AddComponent<engine::Shape>();
        }
        guidance = &g.AddComponent<RouteGuidance>();
        for (engine::SceneObject* mark : marks) {
            guidance->marks.emplace_back(mark);
        }
        guidance->ghost = &ghostObject;
        ghost = &ghostObject;

        auto& h = world().CreateObject("Hud");
        hud = &h.AddComponent<DrivingHud>();
        hud->goalText = &world().CreateObject("Goal", &h).AddComponent<engine::Text>();
        hud->distanceText = &world().CreateObject("Distance", &h).AddComponent<engine::Text>();
        hud->goalPointer = &world().CreateObject("Pointer", &h).AddComponent<engine::Icon>();
        hud->alignment = &world().CreateObject("Alignment", &h);
        hud->alignmentText = &world().CreateObject("Text", hud->alignment.Get()).AddComponent<engine::Text>();
        hud->noticeText = &world().CreateObject("Notice", &h).AddComponent<engine::Text>();
        hud->guidance = guidance;
        SpawnBus();
        StepFrames(2);
    }
    void Place(Vec3 at, float headingDegrees = 0.0f) {
        busProperties->GetTransform().SetPositionAndRotation(
            at, engine::math::AngleAxis(headingDegrees, engine::math::kUp));
    }
    // Boarded, and control is back: the way to the bay.
    void Board() {
        EnterStop();
        Wait(7.8);
    }

    std::vector<engine::SceneObject*> marks;
    engine::SceneObject* ghost = nullptr;
    RouteGuidance* guidance = nullptr;
    DrivingHud* hud = nullptr;
};

TEST_F(GuidanceTest, ShowsTheWayToTheStopThenToTheBay) {
    const RouteGuidance::Advice& advice = guidance->Current();
    ASSERT_TRUE(advice.planned);
    EXPECT_EQ(advice.goal, RouteGuidance::Goal::Stop);
    EXPECT_NEAR(advice.goalMetres, 80.0f, 0.1f);
    EXPECT_EQ(hud->goalText->text, "The stop is on the right in 80 m");
    EXPECT_EQ(hud->distanceText->text, "80 m to the stop");
    // Chevrons up the northbound lane, from past the coach's front, 4 m apart on the way's grid.
    const std::vector<RouteGuidance::Mark> drawn = guidance->DrawnMarks();
    ASSERT_FALSE(drawn.empty());
    EXPECT_NEAR(drawn.front().at.x, 2.25f, 1e-3f);
    EXPECT_NEAR(drawn.front().at.z, -72.0f, 1e-3f);
    EXPECT_NEAR(drawn[1].at.z - drawn[0].at.z, 4.0f, 1e-3f);
    EXPECT_NEAR(drawn.front().pointing.z, 1.0f, 1e-4f);
    EXPECT_LE(drawn.back().at.z, 0.0f) << "no chevron beyond the stop";
    EXPECT_FALSE(ghost->ActiveSelf()) << "the bay is not the goal yet";

    Board();
    ASSERT_TRUE(advice.planned);
    EXPECT_EQ(advice.goal, RouteGuidance::Goal::Bay);
    // From the stop up to the drive and into the car park on the right (the middle of the turn's
    // arc is 48 m on), to the bay.
    EXPECT_EQ(hud->goalText->text, "The car park is on the right in 48 m");
    ASSERT_TRUE(advice.cue);
    // The arrow points round the corner ahead (10 m past its middle, into the yard), not at the bay.
    const Vec3 round = advice.pointAt;
    EXPECT_GT(round.x, 2.25f);
    EXPECT_LT(round.x, 20.0f);
    EXPECT_GT(round.z, 40.0f);
    EXPECT_LT(round.z, 51.0f);
    EXPECT_TRUE(ghost->ActiveSelf());
    EXPECT_EQ(ghost->GetTransform().Position(), Vec3(40.0f, 0.0f, 50.0f));

    // Round the corner into the yard, within 25 m of the bay's middle: into the bay.
    Place({16.0f, 0.0f, 50.0f}, 90.0f);
    StepFrames(2);
    EXPECT_EQ(hud->goalText->text, "Drive into the bay");
    EXPECT_TRUE(hud->alignment->ActiveSelf());
}

TEST_F(GuidanceTest, PlansAgainFromWhereTheCoachIsOnlyAfterASecondOffTheWay) {
    EXPECT_EQ(guidance->Replans(), 0);
    // Turned off onto the verge beside the road, 8 m from its lane.
    Place({-6.0f, 0.0f, -40.0f});
    Wait(0.5);
    EXPECT_EQ(guidance->Replans(), 0) << "a moment off the way is a wobble";
    Place({2.25f, 0.0f, -40.0f});
    Wait(0.7);
    EXPECT_EQ(guidance->Replans(), 0) << "back on it within the second";
    Place({-6.0f, 0.0f, -40.0f});
    Wait(1.2);
    EXPECT_EQ(guidance->Replans(), 1);
    // The new way starts from where the coach is, in the lane.
    EXPECT_NEAR(guidance->Path().Points().front().y, -40.0f, 0.01f);
    EXPECT_NEAR(guidance->Current().goalMetres, 40.0f, 0.5f);
}

TEST_F(GuidanceTest, BackOnTheRoadPutsTheCoachOnTheWayBehindForTenSeconds) {
    LevelProperties& level = *levels[0].properties;
    Place({2.25f, 0.0f, -20.0f}); // 60 m along the way, going well
    StepFrames(2);
    const float elapsed = level.ElapsedSeconds();
    guidance->BackOnTheRoad();
    EXPECT_NEAR(busProperties->GetTransform().Position().x, 2.25f, 1e-3f);
    EXPECT_NEAR(busProperties->GetTransform().Position().z, -50.0f, 1e-3f);
    EXPECT_NEAR(busProperties->GetTransform().Forward().z, 1.0f, 1e-4f) << "facing along the way";
    EXPECT_NEAR(level.ElapsedSeconds() - elapsed, 10.0f, 1e-3f);
    StepFrames(1);
    EXPECT_EQ(hud->noticeText->text, "Back on the road: -10 s");
    Wait(3.1);
    EXPECT_EQ(hud->noticeText->text, "");

    // With no more than its cost left on the clock, it refuses and says why.
    level.TakeTime(level.TimeLimit() - level.ElapsedSeconds() - 9.0f);
    const Vec3 at = busProperties->GetTransform().Position();
    world().Get<engine::Input>().Script().KeyDown(engine::Key::R);
    StepFrames(1);
    EXPECT_EQ(busProperties->GetTransform().Position(), at);
    EXPECT_EQ(hud->noticeText->text, "Not enough time left to go back");
}

TEST_F(GuidanceTest, TheAlignmentReadsTheMetresStillToGoAndTheDegreesOff) {
    Board();
    // The coach's footprint is a metre square at its origin here: the bay's middle is 7 m in.
    Place({36.0f, 0.0f, 50.5f}, 98.0f);
    StepFrames(2);
    const RouteGuidance::Advice& advice = guidance->Current();
    EXPECT_TRUE(advice.parking);
    EXPECT_NEAR(advice.parkMetres, 4.0f, 1e-3f);
    EXPECT_NEAR(advice.parkDegrees, 8.0f, 1e-3f);
    EXPECT_TRUE(hud->alignment->ActiveSelf());
    EXPECT_EQ(hud->alignmentText->text, "4.0 m \xc2\xb7 8\xc2\xb0");
    // Past its middle the metres go below zero.
    Place({41.5f, 0.0f, 50.0f}, 90.0f);
    StepFrames(1);
    EXPECT_NEAR(guidance->Current().parkMetres, -1.5f, 1e-3f);
    // Far from the bay, no readout.
    Place({2.25f, 0.0f, 20.0f});
    StepFrames(1);
    EXPECT_FALSE(hud->alignment->ActiveSelf());
}

class BackwardsBayGuidanceTest : public GuidanceTest {
protected:
    BackwardsBayGuidanceTest() : GuidanceTest(true) {}
};

TEST_F(BackwardsBayGuidanceTest, ABayBackedIntoIsDrivenPastThenReversedInFacingOut) {
    Board();
    const RouteGuidance::Advice& advice = guidance->Current();
    ASSERT_TRUE(advice.planned);
    ASSERT_GE(guidance->Path().ReverseFrom(), 0);
    // The footprint faces out of the bay, the way the coach will stand.
    EXPECT_NEAR(ghost->GetTransform().Forward().x, -1.0f, 1e-4f);
    // At the place to back from, the word is to reverse; backing, it stays so.
    const Vec2 stop = guidance->Path().Points()[static_cast<std::size_t>(guidance->Path().ReverseFrom() - 1)];
    Place({stop.x, 0.0f, stop.y - 2.0f});
    StepFrames(2);
    EXPECT_EQ(hud->goalText->text, "Stop, then reverse into the bay");
    // The chevrons now show the way back, rear first, towards the bay.
    const std::vector<RouteGuidance::Mark> drawn = guidance->DrawnMarks();
    ASSERT_FALSE(drawn.empty());
    EXPECT_LT(drawn.front().pointing.z, -0.9f);
    // Facing out of the bay at its middle, the coach stands where it should.
    Place({40.0f, 0.0f, 50.0f}, -90.0f);
    StepFrames(1);
    EXPECT_NEAR(guidance->Current().parkMetres, 0.0f, 1e-3f);
    EXPECT_NEAR(guidance->Current().parkDegrees, 0.0f, 1e-3f);
}

TEST(RouteGuidanceWords, EachCueReadsAsADriverSaysIt) {
    using engine::RouteCue;
    using engine::RouteCueKind;
    const struct {
        RouteCue cue;
        float metres;
        const char* text;
    } rows[] = {
        {{RouteCueKind::TurnRight}, 40.0f, "Turn right in 40 m"},
        {{RouteCueKind::TurnLeft}, 123.0f, "Turn left in 120 m"}, // far off, to the ten metres
        {{RouteCueKind::TurnLeft}, 37.4f, "Turn left in 37 m"},   // near, to the metre
        {{RouteCueKind::TurnLeft}, 3.0f, "Turn left now"},
        {{RouteCueKind::StopOnRight}, 30.0f, "The stop is on the right in 30 m"},
        {{RouteCueKind::YardOnLeft}, 50.0f, "The car park is on the left in 50 m"},
        {{RouteCueKind::YardOnRight}, 2.0f, "Turn right into the car park"},
        {{RouteCueKind::BayAhead}, 25.0f, "The bay is ahead in 25 m"},
        {{RouteCueKind::StopPastBay}, 20.0f, "Drive past the bay and stop in 20 m"},
        {{RouteCueKind::ReverseIntoBay}, 8.0f, "Reverse into the bay"},
        {{RouteCueKind::Roundabout, 0.0f, {}, 2}, 60.0f, "At the roundabout take the 2nd exit in 60 m"},
        {{RouteCueKind::TurnRound}, 80.0f, "Turn round at the end of the road in 80 m"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(RouteGuidance::CueText(row.cue, row.metres), row.text);
    }
    EXPECT_EQ(RouteGuidance::AlignmentText(3.24f, 7.6f), "3.2 m \xc2\xb7 8\xc2\xb0");
}

} // namespace
} // namespace playtest
