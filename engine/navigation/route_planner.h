#pragma once
// Plans a coach's way over a road network: from where it stands, facing the way it faces, to a stop
// by the kerb or into a bay of a yard. The way is the shortest along the links (each turn counted as
// a few metres more, so that of two ways as long the straighter one wins), never turning back on a
// road but at a dead end or a roundabout, and into a yard only by its entrances; inside the yard it
// is a straight run, or one or two corners, onto the line the bay is entered along.
//
// The planned way is returned twice: on the centre lines (the start, each point it turns at, the
// goal), and as the RoutePath a coach drives, in the right lane (down the middle in a yard), every
// turn rounded on an arc of `turnRadius`, with its cues; into a bay entered backwards the coach
// drives past it, stops, and its rear axle's way back into the bay follows.
//
// A preferred way (a level's own route, as driven) settles ties: links and entrances it runs along
// cost `preferredShare` less, so of the ways that are as short (within that share) the planner keeps
// to it, and leaves it only where it is longer.

#include "engine/math/math.h"
#include "engine/navigation/road_graph.h"
#include "engine/navigation/route_path.h"

#include <optional>
#include <vector>

namespace engine {

struct RouteStart {
    Vec2 position{0.0f};      // the coach's origin on the ground
    Vec2 heading{0.0f, 1.0f}; // the way it faces, unit
};

struct RouteGoal {
    enum class Kind { Kerb, Bay };
    Kind kind = Kind::Kerb;
    // Kerb: the point where the coach is to stand (in the lane, by the right kerb) and the way the
    // traffic drives there.
    Vec2 point{0.0f};
    Vec2 direction{0.0f, 1.0f};
    // Bay: its mouth, the direction into it, and how it is entered; backed into, from the drive
    // `laneFrom` -> `laneTo`, which the coach drives along past it.
    Vec2 mouth{0.0f};
    Vec2 into{0.0f, 1.0f};
    bool backwards = false;
    Vec2 laneFrom{0.0f};
    Vec2 laneTo{0.0f};

    static RouteGoal Kerb(Vec2 point, Vec2 direction);
    static RouteGoal Bay(Vec2 mouth, Vec2 into);
    static RouteGoal BayBackwards(Vec2 mouth, Vec2 into, Vec2 laneFrom, Vec2 laneTo);
};

// The coach a route is laid out for, and the rules of the plan.
struct RoutePlanSettings {
    float turnRadius = 11.0f;    // the arcs at turns: within every bus's tightest turn at walking pace
    float reverseRadius = 11.0f; // the arc backed round into a bay
    float parkDepth = 9.0f;      // how far into a bay (along it) a coach driving in aims its origin
    float bayLength = 14.0f;
    float rearAxle = 3.1f;         // behind the coach's origin: what backing into a bay steers
    float pastBay = 5.0f;          // beyond the arc back into a bay, where the coach stops to reverse
    float pointSpacing = 8.0f;     // metres between the path's points on a straight
    float reverseSpacing = 4.0f;   // ... and on the way backed into a bay
    float turnMetres = 8.0f;       // what a turn costs, as metres driven
    float turnRoundMetres = 40.0f; // turning round at a dead end, as metres driven
    float yardTurnMetres = 12.0f;  // a corner inside a yard (slow, between parked coaches)
    float preferredShare = 0.02f;  // how much less the preferred way's links cost
    // A start farther than this from every road (and in no yard) is taken to the nearest road.
    float snapMetres = 12.0f;
};

struct PlannedRoute {
    std::vector<Vec2> way; // on the centre lines: the start, every point it turns at, the goal
    int yard = -1;         // index in `way` of the first point inside the yard; -1 when none
    RoutePath path;
    float cost = 0.0f; // metres, the turns' included
};

// The plan from `start` to `goal`; nothing when the goal cannot be reached (a bay in no yard, a
// kerb on no road, one-way links that lead elsewhere). `preferred`: a way to keep to where it costs
// no more (see above); empty for none.
std::optional<PlannedRoute> PlanRoute(const RoadGraph& roads, const RouteStart& start, const RouteGoal& goal,
                                      const std::vector<Vec2>& preferred = {},
                                      const RoutePlanSettings& settings = {});

} // namespace engine
