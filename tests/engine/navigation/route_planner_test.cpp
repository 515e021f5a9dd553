// Planning a coach's way over a small town: a 3 x 2 grid of junctions 100 m apart, a dead end, a
// one-way street, a roundabout with two arms, and a yard entered from the south road with a bay
// driven into and one backed into. Each case is a start and a goal, and the way expected on the
// centre lines with the cues a driver hears on it.

#include "engine/navigation/route_planner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::PlanRoute;
using engine::RoadGraph;
using engine::RoadLink;
using engine::RoadNode;
using engine::RoadNodeKind;
using engine::RouteCueKind;
using engine::RouteGoal;
using engine::RouteStart;
using engine::Vec2;

//   N (100,160) end
//   |
//  J01 ---- J11 ---- J21 ---- R (300,100) roundabout ---- RE (380,100) end
//   |        |        ^        |
//   |  yard  |        | one    RS (300,0) end
//   |        |        | way
//  J00 -D-- J10 ---- J20        (D: the yard's drive at (50,0))
//   |
//  W (-100,0)
enum Node { W, J00, D, J10, J20, J01, J11, J21, N, R, RS, RE };

RoadGraph Town() {
    std::vector<RoadNode> nodes(12);
    const auto node = [&](Node n, Vec2 at, RoadNodeKind kind = RoadNodeKind::Junction, float radius = 0.0f) {
        nodes[n] = {at, kind, radius};
    };
    node(W, {-100, 0}, RoadNodeKind::End);
    node(J00, {0, 0});
    node(D, {50, 0}, RoadNodeKind::Drive);
    node(J10, {100, 0});
    node(J20, {200, 0});
    node(J01, {0, 100});
    node(J11, {100, 100});
    node(J21, {200, 100});
    node(N, {100, 160}, RoadNodeKind::End);
    node(R, {300, 100}, RoadNodeKind::Roundabout, 12.0f);
    node(RS, {300, 0}, RoadNodeKind::End);
    node(RE, {380, 100}, RoadNodeKind::End);
    std::vector<RoadLink> links = {{W, J00},   {J00, D},   {D, J10}, {J10, J20}, {J01, J11}, {J11, J21},
                                   {J00, J01}, {J10, J11}, {J11, N}, {J21, R},   {R, RS},    {R, RE}};
    RoadLink oneWay{J20, J21};
    oneWay.oneWay = true;
    links.push_back(oneWay);
    std::vector<engine::RoadYard> yards = {{{{20, 7.5f}, {80, 7.5f}, {80, 70}, {20, 70}}, {D}}};
    std::string error;
    std::optional<RoadGraph> roads = RoadGraph::Make(nodes, links, yards, error);
    EXPECT_TRUE(roads) << error;
    return roads ? *roads : RoadGraph();
}

std::string Describe(const std::vector<Vec2>& way) {
    std::string out;
    for (Vec2 p : way) {
        out += "(" + std::to_string(static_cast<int>(std::lround(p.x))) + ", " +
               std::to_string(static_cast<int>(std::lround(p.y))) + ") ";
    }
    return out;
}

std::string Describe(const engine::RoutePath& path) {
    std::string out;
    for (const engine::RouteCue& cue : path.Cues()) {
        static const char* names[] = {"left",       "right",      "roundabout", "turn round",    "yard left",
                                      "yard right", "stop right", "bay ahead",  "stop past bay", "reverse"};
        out += names[static_cast<int>(cue.kind)];
        if (cue.kind == RouteCueKind::Roundabout) {
            out += " " + std::to_string(cue.exit);
        }
        out += "; ";
    }
    return out;
}

struct Case {
    const char* why;
    RouteStart start;
    RouteGoal goal;
    std::vector<Vec2> way; // rounded to the metre
    const char* cues;
};

TEST(RoutePlanner, PlansTheWayAndItsCuesOverTheTown) {
    const RoadGraph town = Town();
    const Vec2 north{0, 1}, south{0, -1}, east{1, 0}, west{-1, 0};
    const std::vector<Case> cases = {
        {"straight on to a stop ahead in the same street",
         {{2.25f, 10}, north},
         RouteGoal::Kerb({2.5f, 60}, north),
         {{0, 10}, {0, 60}},
         "stop right; "},
        {"a right turn at the junction",
         {{2.25f, 10}, north},
         RouteGoal::Kerb({50, 97.5f}, east),
         {{0, 10}, {0, 100}, {50, 100}},
         "right; stop right; "},
        // The stop is 30 m behind: no turning back in the street, so round the block.
        {"a stop just passed is reached round the block",
         {{2.25f, 60}, north},
         RouteGoal::Kerb({2.5f, 30}, north),
         {{0, 60}, {0, 100}, {100, 100}, {100, 0}, {0, 0}, {0, 30}},
         "right; right; right; right; stop right; "},
        // Facing the wrong way down the west street, with no turning back at J00: the quickest way
        // back is to turn round at the dead end west of it rather than go round the block.
        {"facing away, it turns round at a dead end",
         {{-2.25f, 60}, south},
         RouteGoal::Kerb({2.5f, 80}, north),
         {{0, 60}, {0, 0}, {-100, 0}, {0, 0}, {0, 80}},
         "right; turn round; left; stop right; "},
        {"into the yard by its drive and up to the bay",
         {{-2.25f, 60}, south},
         RouteGoal::Bay({50, 40}, north),
         {{0, 60}, {0, 0}, {50, 0}, {50, 49}},
         "left; yard left; bay ahead; "},
        // The bay's line is 10 m west of the drive's: a gentle jog, then a coach's length and more
        // of straight into it. Neither corner of the jog is a turn worth a word.
        {"a bay beside the drive's line, by a jog across the yard",
         {{-2.25f, 60}, south},
         RouteGoal::Bay({40, 55}, north),
         {{0, 60}, {0, 0}, {50, 0}, {50, 15}, {40, 34}, {40, 64}},
         "left; yard left; bay ahead; "},
        {"a bay backed into: past it up the drive, then back",
         {{-2.25f, 60}, south},
         RouteGoal::BayBackwards({60, 30}, east, {50, 7.5f}, {50, 70}),
         {{0, 60}, {0, 0}, {50, 0}, {50, 49}},
         "left; yard left; stop past bay; reverse; "},
        {"out of a yard by its drive",
         {{50, 30}, south},
         RouteGoal::Kerb({2.5f, 50}, north),
         {{50, 30}, {50, 0}, {0, 0}, {0, 50}},
         "right; right; stop right; "},
        // Entered from the west, the roundabout's arms come south, east, then back west.
        {"the first exit of a roundabout",
         {{150, 97.75f}, east},
         RouteGoal::Kerb({297.75f, 50}, south),
         {{150, 100}, {300, 100}, {300, 50}},
         "roundabout 1; stop right; "},
        {"round a roundabout and back",
         {{150, 97.75f}, east},
         RouteGoal::Kerb({250, 102.5f}, west),
         {{150, 100}, {300, 100}, {250, 100}},
         "roundabout 3; stop right; "},
        {"a start off the roads is taken to the nearest one",
         {{-30, 50}, north},
         RouteGoal::Kerb({2.5f, 90}, north),
         {{0, 50}, {0, 90}},
         "stop right; "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const std::optional<engine::PlannedRoute> route = PlanRoute(town, c.start, c.goal);
        ASSERT_TRUE(route);
        EXPECT_EQ(Describe(route->way), Describe(c.way));
        EXPECT_EQ(Describe(route->path), c.cues);
    }
}

TEST(RoutePlanner, RefusesGoalsItCannotReach) {
    const RoadGraph town = Town();
    const struct {
        const char* why;
        RouteGoal goal;
    } cases[] = {
        // Westbound out of J20 can only be entered from J21, down the one-way street the wrong way.
        {"only against a one-way street", RouteGoal::Kerb({150, 2.5f}, {-1, 0})},
        {"a kerb by no road", RouteGoal::Kerb({150, 50}, {0, 1})},
        {"a bay in no yard", RouteGoal::Bay({150, 50}, {0, 1})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_FALSE(PlanRoute(town, {{150, 97.75f}, {1, 0}}, c.goal));
    }
}

// From the west road to J11's east street there are two ways as long with as many turns: by J01 or
// by J10. The preferred way (a level's own route) settles it, whichever it is.
TEST(RoutePlanner, KeepsToThePreferredWayAmongWaysAsShort) {
    const RoadGraph town = Town();
    const RouteStart start{{-50, -2.25f}, {1, 0}};
    const RouteGoal goal = RouteGoal::Kerb({150, 97.5f}, {1, 0});
    const std::vector<Vec2> byJ01 = {{-50, -2.25f}, {2.25f, -2.25f}, {2.25f, 97.75f}, {150, 97.75f}};
    const std::vector<Vec2> byJ10 = {{-50, -2.25f}, {97.75f, -2.25f}, {97.75f, 97.75f}, {150, 97.75f}};
    const auto way = [&](const std::vector<Vec2>& preferred) {
        const std::optional<engine::PlannedRoute> route = PlanRoute(town, start, goal, preferred);
        return route ? Describe(route->way) : std::string("none");
    };
    EXPECT_EQ(way(byJ01), "(-50, 0) (0, 0) (0, 100) (150, 100) ");
    EXPECT_EQ(way(byJ10), "(-50, 0) (100, 0) (100, 100) (150, 100) ");
    // A preferred way much longer than the shortest is left: here a turn round at the dead end.
    const std::vector<Vec2> longWay = {{-50, -2.25f},  {2.25f, -2.25f}, {2.25f, 97.75f},  {102.25f, 97.75f},
                                       {102.25f, 160}, {97.75f, 160},   {97.75f, 97.75f}, {150, 97.75f}};
    const std::string left = way(longWay);
    EXPECT_TRUE(left == way(byJ01) || left == way(byJ10)) << left;
}

TEST(RoutePlanner, LaysThePathInTheRightLaneAndRoundsTheTurns) {
    const RoadGraph town = Town();
    const std::optional<engine::PlannedRoute> route =
        PlanRoute(town, {{2.25f, 10}, {0, 1}}, RouteGoal::Kerb({50, 97.5f}, {1, 0}));
    ASSERT_TRUE(route);
    const engine::RoutePath& path = route->path;
    // Up the northbound lane, east along the eastbound lane, and every point within a lane of both.
    EXPECT_NEAR(path.Points().front().x, 2.25f, 1e-4f);
    EXPECT_NEAR(path.Points().back().y, 97.75f, 1e-4f);
    for (Vec2 p : path.Points()) {
        EXPECT_TRUE(std::fabs(p.x - 2.25f) < 1e-3f || std::fabs(p.y - 97.75f) < 1e-3f ||
                    glm::distance(p, Vec2(2.25f + 11.0f, 97.75f - 11.0f)) < 11.0f + 1e-3f)
            << p.x << ", " << p.y;
    }
    // The right turn's arc of 11 m cuts the corner: from 11 m short of it to 11 m past.
    const engine::RouteCue& turn = path.Cues().front();
    EXPECT_EQ(turn.kind, RouteCueKind::TurnRight);
    EXPECT_NEAR(turn.metres, (97.75f - 10.0f - 11.0f) + 11.0f * 3.14159f / 4.0f, 0.2f);
    // Along it, the way points the way it goes.
    EXPECT_NEAR(path.DirectionAt(10.0f).y, 1.0f, 1e-4f);
    EXPECT_NEAR(path.DirectionAt(path.Length() - 1.0f).x, 1.0f, 1e-4f);
}

TEST(RoutePath, BackingCountsNoDistanceAtTheCuspAndIsDrivenRearFirst) {
    const RoadGraph town = Town();
    const std::optional<engine::PlannedRoute> route =
        PlanRoute(town, {{50, 20}, {0, 1}}, RouteGoal::BayBackwards({60, 30}, {1, 0}, {50, 7.5f}, {50, 70}));
    ASSERT_TRUE(route);
    const engine::RoutePath& path = route->path;
    ASSERT_GT(path.ReverseFrom(), 0);
    // The coach's origin stops 19.1 m past the bay's line (the arc's 11, 5 more, the rear axle's 3.1);
    // its rear axle is 3.1 m behind, where backing begins.
    const Vec2 stop = path.Points()[static_cast<std::size_t>(path.ReverseFrom() - 1)];
    const Vec2 rear = path.Points()[static_cast<std::size_t>(path.ReverseFrom())];
    EXPECT_NEAR(stop.y, 49.1f, 1e-3f);
    EXPECT_NEAR(rear.y, 46.0f, 1e-3f);
    EXPECT_FLOAT_EQ(path.ReverseMetres(), path.MetresAt(path.ReverseFrom() - 1));
    EXPECT_FALSE(path.IsReversingAt(path.ReverseMetres() - 0.1f));
    EXPECT_TRUE(path.IsReversingAt(path.ReverseMetres()));
    // Backing down the drive, then round into the bay, which runs east.
    EXPECT_NEAR(path.DirectionAt(path.ReverseMetres() + 1.0f).y, -1.0f, 1e-4f);
    EXPECT_NEAR(path.DirectionAt(path.Length() - 0.5f).x, 1.0f, 1e-4f);
    // Found by the rear axle on the way back, not by the origin on the way up, in a window of either.
    const engine::RoutePath::Fix back = path.Locate({50, 43}, path.ReverseMetres(), path.Length());
    EXPECT_NEAR(back.metres, path.ReverseMetres() + 3.0f, 1e-3f);
    const engine::RoutePath::Fix up = path.Locate({50, 43}, 0.0f, path.ReverseMetres());
    EXPECT_NEAR(up.point.y, 43.0f, 1e-3f);
    EXPECT_LT(up.metres, path.ReverseMetres());
}

TEST(RoadGraph, RefusesANetworkWithAFaultNamed) {
    const std::vector<RoadNode> nodes = {{{0, 0}}, {{100, 0}}, {{0, 0.001f}}, {{50, 0}, RoadNodeKind::Drive}};
    const struct {
        const char* why;
        std::vector<RoadLink> links;
        std::vector<engine::RoadYard> yards;
        const char* error;
    } cases[] = {
        {"a link to a node that is not there", {{0, 7}}, {}, "links[0]: names a node outside the 4 nodes"},
        {"a link of no length", {{0, 1}, {0, 2}}, {}, "links[1]: joins two nodes at the same place"},
        {"a lane wider than the road", {{0, 1, 5.0f, 4.5f}}, {}, "links[0]: expected 0 <= lane <= kerb"},
        {"an outline of two points",
         {{0, 1}},
         {{{{0, 10}, {10, 10}}, {}}},
         "yards[0]: an outline needs at least 3 points"},
        {"an entrance that is no drive",
         {{0, 1}},
         {{{{0, 10}, {10, 10}, {10, 20}}, {1}}},
         "yards[0].entrances[0]: expected a drive node"},
        {"a yard away from its drive",
         {{0, 3}, {3, 1}},
         {{{{0, 50}, {10, 50}, {10, 60}}, {3}}},
         "yards[0].entrances[0]: the yard's outline is not beside the drive"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        std::string error;
        EXPECT_FALSE(RoadGraph::Make(nodes, c.links, c.yards, error));
        EXPECT_EQ(error, c.error);
    }
}

} // namespace
