#include "engine/navigation/route_planner.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <queue>

// Section index: geometry on the ground; runs inside a yard; the search over the links; the way on
// the centre lines; the path in the lanes.

namespace engine {

RouteGoal RouteGoal::Kerb(Vec2 point, Vec2 direction) {
    RouteGoal g;
    g.kind = Kind::Kerb;
    g.point = point;
    g.direction = glm::normalize(direction);
    return g;
}

RouteGoal RouteGoal::Bay(Vec2 mouth, Vec2 into) {
    RouteGoal g;
    g.kind = Kind::Bay;
    g.mouth = mouth;
    g.into = glm::normalize(into);
    return g;
}

RouteGoal RouteGoal::BayBackwards(Vec2 mouth, Vec2 into, Vec2 laneFrom, Vec2 laneTo) {
    RouteGoal g = Bay(mouth, into);
    g.backwards = true;
    g.laneFrom = laneFrom;
    g.laneTo = laneTo;
    return g;
}

namespace {

constexpr float kInfinity = std::numeric_limits<float>::max();
// Directions closer than this (their dot) run on: no turn.
constexpr float kStraightOn = 0.9999f;
// Turns gentler than this are no choice a driver makes: no cue, no cost.
constexpr float kCueDegrees = 25.0f;
constexpr float kYardCueDegrees = 45.0f;
// The sharpest corner a way may take; anything sharper is a turn back.
constexpr float kSharpestDegrees = 135.0f;
// A start this far off a road's centre line, or turned this far from its way, is not on that road.
constexpr float kOnRoadMetres = 9.0f;
constexpr float kStartFacing = 0.25f; // cos of about 75 degrees
// What a start off its lane or turned from its road costs, so that the road it is on wins.
constexpr float kOffLaneCost = 2.0f; // per metre from the lane's middle
constexpr float kTurnedCost = 20.0f; // at right angles to the road
// A stop this far from a lane's middle is by no road.
constexpr float kKerbGoalMetres = 6.0f;
// How near the preferred way must pass a lane, and how nearly along it, for the lane to be on it.
constexpr float kPreferredMetres = 1.0f;
constexpr float kPreferredFacing = 0.9f;
// A yard's entrance is on the preferred way when the way passes this near a point this far in.
constexpr float kEntranceProbeMetres = 10.0f;
constexpr float kEntranceNearMetres = 2.0f;
// Runs in a yard: how far from a corner its legs must reach beyond the arc, and the lengths of the
// straights tried before and after a jog.
constexpr float kYardClearance = 1.0f;
constexpr float kYardLegs[] = {10.0f, 15.0f, 20.0f, 25.0f, 30.0f, 40.0f};
// The last leg into the goal runs on this far past its arc: a coach comes out of a turn lined up
// for a bay only after about its own length; to stop and back, a few metres do.
constexpr float kStraightIn = 11.0f;
constexpr float kStraightToBack = 5.0f;
// A jog across the yard: its straight before the goal, in the order tried (a coach's length and
// more first), and the steepest it may be.
constexpr float kJogApproaches[] = {25.0f, 20.0f, 30.0f, 15.0f, 40.0f, 10.0f};
constexpr float kSteepestJogDegrees = 35.0f;
// The arc at a roundabout: steps of this many degrees.
constexpr float kArcStepDegrees = 15.0f;

// -------------------------------------------------------------------------------------------------
// Geometry on the ground.

float Cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

// Where the line p + t d meets the line q + s e; nothing when they run side by side.
std::optional<Vec2> Intersect(Vec2 p, Vec2 d, Vec2 q, Vec2 e) {
    const float den = Cross(d, e);
    if (std::fabs(den) < 1e-6f) {
        return std::nullopt;
    }
    const float t = Cross(q - p, e) / den;
    return p + d * t;
}

float AngleBetween(Vec2 a, Vec2 b) {
    return std::fabs(TurnDegrees(a, b));
}

// Points from `a` (exclusive) to `b` (inclusive), about `spacing` apart.
void AlongLine(Vec2 a, Vec2 b, float spacing, std::vector<Vec2>& out) {
    const int n = std::max(1, static_cast<int>(std::ceil(glm::distance(a, b) / spacing)));
    for (int k = 1; k <= n; ++k) {
        out.push_back(a + (b - a) * (static_cast<float>(k) / static_cast<float>(n)));
    }
}

// The arc of `radius` joining a line along `in` to one along `out`, both through `corner`: its
// first point where it leaves the first line, its last where it meets the second.
std::vector<Vec2> Arc(Vec2 corner, Vec2 in, Vec2 out, float radius) {
    const float theta = glm::radians(AngleBetween(in, out));
    if (theta < 1e-3f) {
        return {corner};
    }
    const float t = radius * std::tan(theta * 0.5f);
    const Vec2 start = corner - in * t;
    const float side = TurnDegrees(in, out) > 0.0f ? 1.0f : -1.0f;
    const Vec2 centre = start + RightOf(in) * (side * radius);
    const float a0 = std::atan2(start.x - centre.x, start.y - centre.y);
    const int n = std::max(2, static_cast<int>(std::ceil(glm::degrees(theta) / kArcStepDegrees)));
    std::vector<Vec2> points;
    for (int k = 0; k <= n; ++k) {
        const float a = a0 + side * theta * static_cast<float>(k) / static_cast<float>(n);
        points.push_back({centre.x + radius * std::sin(a), centre.y + radius * std::cos(a)});
    }
    return points;
}

float TangentLength(Vec2 in, Vec2 out, float radius) {
    return radius * std::tan(glm::radians(AngleBetween(in, out)) * 0.5f);
}

float DistanceToPolyline(Vec2 p, const std::vector<Vec2>& line, Vec2* along = nullptr) {
    float best = kInfinity;
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        const Vec2 d = line[i + 1] - line[i];
        const float span = glm::dot(d, d);
        if (span < 1e-8f) {
            continue;
        }
        const float t = std::clamp(glm::dot(p - line[i], d) / span, 0.0f, 1.0f);
        const float dist = glm::distance(p, line[i] + d * t);
        if (dist < best) {
            best = dist;
            if (along) {
                *along = d / std::sqrt(span);
            }
        }
    }
    return best;
}

// -------------------------------------------------------------------------------------------------
// Runs inside a yard: from `from`, leaving along `u`, to `to`, arriving along `v`: straight on, or
// one corner where the two lines meet, or two (out along `u`, across, in along `v`); the corners
// between, or nothing when none fits the yard and the arcs.

struct YardRun {
    std::vector<Vec2> corners;
    float metres = 0.0f;
    int turns = 0;
};

bool RunFits(const RoadGraph& roads, int yard, Vec2 from, const std::vector<Vec2>& corners, Vec2 to, Vec2 u,
             Vec2 v, float radius, float straightIn, bool freeStart, YardRun& run) {
    std::vector<Vec2> points{from};
    points.insert(points.end(), corners.begin(), corners.end());
    points.push_back(to);
    std::vector<Vec2> dirs;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const Vec2 d = points[i + 1] - points[i];
        if (glm::dot(d, d) < 1e-4f) {
            return false;
        }
        dirs.push_back(glm::normalize(d));
    }
    // The way in and out of the run: along u from `from`, along v into `to`.
    std::vector<float> tangents(points.size(), 0.0f);
    const auto corner = [&](std::size_t i, Vec2 in, Vec2 out) {
        const float degrees = AngleBetween(in, out);
        if (degrees > kSharpestDegrees) {
            return false;
        }
        tangents[i] = TangentLength(in, out, radius);
        if (degrees > kCueDegrees) {
            ++run.turns;
        }
        return true;
    };
    run.turns = 0;
    if (!freeStart && !corner(0, u, dirs.front())) {
        return false;
    }
    // Into the yard from the road, at right angles: that arc's tangent reaches into the first leg.
    if (!freeStart) {
        tangents[0] += radius;
    }
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
        if (!corner(i, dirs[i - 1], dirs[i])) {
            return false;
        }
    }
    if (!corner(points.size() - 1, dirs.back(), v)) {
        return false;
    }
    run.metres = 0.0f;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const float length = glm::distance(points[i], points[i + 1]);
        // Each leg holds the arcs at both its ends; the last runs on lined up for the goal.
        const bool last = i + 2 == points.size();
        const float needed = tangents[i] + tangents[i + 1] + (last ? straightIn : kYardClearance);
        if (length < needed && !(i == 0 && freeStart)) {
            return false;
        }
        run.metres += length;
    }
    if (yard >= 0) {
        for (const Vec2& c : corners) {
            if (!roads.Inside(yard, c)) {
                return false;
            }
        }
    }
    run.corners = corners;
    return true;
}

// `straightIn`: how far the last leg runs on past its arc.
std::optional<YardRun> PlanYardRun(const RoadGraph& roads, int yard, Vec2 from, Vec2 u, Vec2 to, Vec2 v,
                                   float radius, float straightIn, bool freeStart = false) {
    YardRun run;
    // Straight on.
    const Vec2 gap = to - from;
    if (std::fabs(Cross(u, v)) < 1e-3f && glm::dot(u, v) > 0.0f && std::fabs(Cross(u, gap)) < 0.3f &&
        glm::dot(gap, u) > 0.0f) {
        run.metres = glm::length(gap);
        return run;
    }
    // One corner where the lines meet.
    if (std::fabs(Cross(u, v)) > 0.05f) {
        if (const std::optional<Vec2> c = Intersect(from, u, to, v);
            c && glm::dot(*c - from, u) > 0.0f && glm::dot(to - *c, v) > 0.0f &&
            RunFits(roads, yard, from, {*c}, to, u, v, radius, straightIn, freeStart, run)) {
            return run;
        }
    }
    // Out along u, across, and in along v: a gentle jog with a coach's length of straight before
    // the goal where one fits (the first such, as soon out of the entrance as it can), else the
    // shortest run that fits at all.
    for (float b : kJogApproaches) {
        for (float a : kYardLegs) {
            YardRun tried;
            const Vec2 c1 = from + u * a;
            const Vec2 c2 = to - v * b;
            if (glm::distance(c1, c2) > 1e-3f && AngleBetween(u, c2 - c1) <= kSteepestJogDegrees &&
                AngleBetween(c2 - c1, v) <= kSteepestJogDegrees &&
                RunFits(roads, yard, from, {c1, c2}, to, u, v, radius, straightIn, freeStart, tried)) {
                return tried;
            }
        }
    }
    std::optional<YardRun> best;
    for (float a : kYardLegs) {
        for (float b : kYardLegs) {
            YardRun tried;
            const Vec2 c1 = from + u * a;
            const Vec2 c2 = to - v * b;
            if (RunFits(roads, yard, from, {c1, c2}, to, u, v, radius, straightIn, freeStart, tried) &&
                (!best || tried.metres < best->metres)) {
                best = tried;
            }
        }
    }
    if (!best && freeStart) {
        // From a standstill anywhere in the yard: across to the line into the goal.
        for (float b : kYardLegs) {
            YardRun tried;
            if (RunFits(roads, yard, from, {to - v * b}, to, u, v, radius, straightIn, true, tried)) {
                return tried;
            }
        }
    }
    return best;
}

// -------------------------------------------------------------------------------------------------
// The search over the links. A state is an edge driven to its end; the start seeds the edges it
// may set off along, and the goal is reached from the edge it lies on or from a yard's entrance.

struct Seed {
    int edge = -1;
    float cost = 0.0f;
    Vec2 from{0.0f};          // where the way starts (on the centre line, or in a yard)
    std::vector<Vec2> inYard; // a start in a yard: the run to its entrance, the corners
    bool fromYard = false;
};

struct WayPoint;

struct Finish {
    int edge = -1;     // the last edge driven (-1: the goal was reached without the roads)
    float t = 0.0f;    // a kerb goal: along that edge
    int entrance = -1; // a bay: the drive node the yard was entered at
    YardRun run;       // ... and the run from there
};

class Planner {
public:
    Planner(const RoadGraph& roads, const RouteStart& start, const RouteGoal& goal,
            const std::vector<Vec2>& preferred, const RoutePlanSettings& settings)
        : m_roads(roads), m_start(start), m_goal(goal), m_preferred(preferred), m_settings(settings) {}

    std::optional<PlannedRoute> Plan();

private:
    Vec2 At(int node) const { return m_roads.Nodes()[static_cast<std::size_t>(node)].at; }
    RoadNodeKind KindOf(int node) const { return m_roads.Nodes()[static_cast<std::size_t>(node)].kind; }
    float EdgeCost(int edge) const {
        return m_roads.Length(edge) *
               (m_preferredEdge[static_cast<std::size_t>(edge)] ? 1.0f - m_settings.preferredShare : 1.0f);
    }
    float TurnCost(int from, int to) const;
    void FindPreferred();
    bool FindGoalEdge();
    bool BayTarget();
    void SeedStart(std::vector<Seed>& seeds) const;
    std::optional<YardRun> RunFrom(int entrance) const;
    float StraightIn() const { return m_goal.backwards ? kStraightToBack : kStraightIn; }
    // The way on the centre lines, then the path in its lanes.
    std::vector<WayPoint> WayFor(const Seed& seed, const std::vector<int>& edges, const Finish& finish) const;
    PlannedRoute Build(const Seed& seed, const std::vector<int>& edges, const Finish& finish) const;

    const RoadGraph& m_roads;
    RouteStart m_start;
    RouteGoal m_goal;
    const std::vector<Vec2>& m_preferred;
    const RoutePlanSettings& m_settings;

    std::vector<char> m_preferredEdge;
    // Kerb: the edge the goal lies on and how far along it.
    int m_goalEdge = -1;
    float m_goalT = 0.0f;
    // Bay: its yard, the point its run ends at (a metre before the mouth, or where the coach stops to
    // back) and the way it arrives there.
    int m_goalYard = -1;
    Vec2 m_target{0.0f};
    Vec2 m_targetAlong{0.0f, 1.0f};
};

float Planner::TurnCost(int from, int to) const {
    const int node = m_roads.EdgeOf(from).to;
    const RoadNodeKind kind = KindOf(node);
    if (to == RoadGraph::Reverse(from)) {
        if (kind == RoadNodeKind::Roundabout) {
            const float r = m_roads.Nodes()[static_cast<std::size_t>(node)].radius;
            return 2.0f * std::numbers::pi_v<float> * r;
        }
        return m_settings.turnRoundMetres;
    }
    const float degrees = AngleBetween(m_roads.Direction(from), m_roads.Direction(to));
    if (kind == RoadNodeKind::Roundabout) {
        // Round the circle anticlockwise from the way in to the way out, less the straight it replaces.
        const float r = m_roads.Nodes()[static_cast<std::size_t>(node)].radius;
        const Vec2 in = -m_roads.Direction(from);
        const Vec2 out = m_roads.Direction(to);
        float sweep = std::atan2(out.y, out.x) - std::atan2(in.y, in.x);
        while (sweep <= 0.0f) {
            sweep += 2.0f * std::numbers::pi_v<float>;
        }
        return std::max(0.0f, sweep * r - 2.0f * r);
    }
    if (kind == RoadNodeKind::Bend || degrees < kCueDegrees) {
        return 0.0f;
    }
    return m_settings.turnMetres;
}

void Planner::FindPreferred() {
    m_preferredEdge.assign(static_cast<std::size_t>(m_roads.EdgeCount()), 0);
    if (m_preferred.size() < 2) {
        return;
    }
    for (int edge = 0; edge < m_roads.EdgeCount(); ++edge) {
        const RoadGraph::Edge e = m_roads.EdgeOf(edge);
        const Vec2 d = m_roads.Direction(edge);
        const float length = m_roads.Length(edge);
        bool along = true;
        for (float share : {0.25f, 0.5f, 0.75f}) {
            const Vec2 p = At(e.from) + d * (length * share) + RightOf(d) * m_roads.Lane(edge);
            Vec2 way{0.0f};
            if (DistanceToPolyline(p, m_preferred, &way) > kPreferredMetres ||
                glm::dot(way, d) < kPreferredFacing) {
                along = false;
                break;
            }
        }
        m_preferredEdge[static_cast<std::size_t>(edge)] = along ? 1 : 0;
    }
}

bool Planner::FindGoalEdge() {
    float best = kKerbGoalMetres;
    for (int edge = 0; edge < m_roads.EdgeCount(); ++edge) {
        const RoadGraph::Edge e = m_roads.EdgeOf(edge);
        if (m_roads.Links()[static_cast<std::size_t>(e.link)].oneWay && (edge & 1) != 0) {
            continue;
        }
        const Vec2 d = m_roads.Direction(edge);
        if (glm::dot(d, m_goal.direction) < kPreferredFacing) {
            continue;
        }
        const float length = m_roads.Length(edge);
        const float t = glm::dot(m_goal.point - At(e.from), d) / length;
        if (t < 0.0f || t > 1.0f) {
            continue;
        }
        const Vec2 lane = At(e.from) + d * (t * length) + RightOf(d) * m_roads.Lane(edge);
        const float off = glm::distance(lane, m_goal.point);
        if (off < best) {
            best = off;
            m_goalEdge = edge;
            m_goalT = t;
        }
    }
    return m_goalEdge >= 0;
}

bool Planner::BayTarget() {
    m_goalYard = m_roads.YardAt(m_goal.mouth + m_goal.into * 1.0f);
    if (m_goalYard < 0) {
        return false;
    }
    if (!m_goal.backwards) {
        m_target = m_goal.mouth - m_goal.into * 1.0f;
        m_targetAlong = m_goal.into;
        return true;
    }
    // Past the bay along its drive: far enough for the arc back into it, and a few metres more.
    const Vec2 lane = m_goal.laneTo - m_goal.laneFrom;
    if (glm::dot(lane, lane) < 1e-4f) {
        return false;
    }
    m_targetAlong = glm::normalize(lane);
    const std::optional<Vec2> corner = Intersect(m_goal.laneFrom, m_targetAlong, m_goal.mouth, m_goal.into);
    if (!corner) {
        return false;
    }
    const float past = TangentLength(-m_targetAlong, m_goal.into, m_settings.reverseRadius) +
                       m_settings.pastBay + m_settings.rearAxle;
    m_target = *corner + m_targetAlong * past;
    return true;
}

std::optional<YardRun> Planner::RunFrom(int entrance) const {
    const Vec2 in = m_roads.IntoYard(m_goalYard, entrance);
    if (glm::dot(in, in) < 0.5f) {
        return std::nullopt;
    }
    return PlanYardRun(m_roads, m_goalYard, At(entrance), in, m_target, m_targetAlong, m_settings.turnRadius,
                       StraightIn());
}

void Planner::SeedStart(std::vector<Seed>& seeds) const {
    const Vec2 p = m_start.position;
    const Vec2 h = m_start.heading;
    // In a yard, off the roads: out by each of its entrances (unless the goal is in the same yard,
    // which the plan reaches without the roads).
    if (const int yard = m_roads.YardAt(p); yard >= 0) {
        for (int entrance : m_roads.Yards()[static_cast<std::size_t>(yard)].entrances) {
            const Vec2 out = -m_roads.IntoYard(yard, entrance);
            const std::optional<YardRun> run =
                PlanYardRun(m_roads, yard, p, h, At(entrance), out, m_settings.turnRadius,
                            m_settings.turnRadius + kYardClearance, true); // room for the arc onto the road
            for (int edge : m_roads.EdgesFrom(entrance)) {
                Seed seed;
                seed.edge = edge;
                seed.from = p;
                seed.fromYard = true;
                seed.inYard = run ? run->corners : std::vector<Vec2>{};
                const float metres = run ? run->metres : glm::distance(p, At(entrance));
                seed.cost = metres + m_settings.yardTurnMetres * static_cast<float>(run ? run->turns : 1) +
                            m_settings.turnMetres + EdgeCost(edge);
                seeds.push_back(seed);
            }
        }
        if (!seeds.empty()) {
            return;
        }
    }
    // On a road: every way along a link near it that it faces; failing that, the nearest road.
    for (float reach : {kOnRoadMetres, m_settings.snapMetres * 5.0f, kInfinity}) {
        for (int edge = 0; edge < m_roads.EdgeCount(); ++edge) {
            const RoadGraph::Edge e = m_roads.EdgeOf(edge);
            const RoadLink& link = m_roads.Links()[static_cast<std::size_t>(e.link)];
            if (link.oneWay && (edge & 1) != 0) {
                continue;
            }
            const Vec2 d = m_roads.Direction(edge);
            const float facing = glm::dot(d, h);
            if (facing < (reach == kOnRoadMetres ? kStartFacing : -0.05f)) {
                continue;
            }
            const float length = m_roads.Length(edge);
            const float t = std::clamp(glm::dot(p - At(e.from), d) / length, 0.0f, 1.0f);
            const Vec2 onCentre = At(e.from) + d * (t * length);
            const float off = glm::distance(p, onCentre);
            if (off > reach) {
                continue;
            }
            Seed seed;
            seed.edge = edge;
            seed.from = onCentre;
            const float lateral = glm::dot(p - onCentre, RightOf(d));
            seed.cost = (1.0f - t) * EdgeCost(edge) + kOffLaneCost * std::fabs(lateral - link.lane) +
                        kTurnedCost * (1.0f - facing);
            if (reach != kOnRoadMetres) {
                seed.cost += off; // the way to the road
            }
            seeds.push_back(seed);
        }
        if (!seeds.empty()) {
            return;
        }
    }
}

std::optional<PlannedRoute> Planner::Plan() {
    FindPreferred();
    if (m_goal.kind == RouteGoal::Kind::Kerb ? !FindGoalEdge() : !BayTarget()) {
        return std::nullopt;
    }
    // A bay in the yard the coach is in: the run there, without the roads.
    if (m_goal.kind == RouteGoal::Kind::Bay && m_roads.YardAt(m_start.position) == m_goalYard) {
        if (std::optional<YardRun> run =
                PlanYardRun(m_roads, m_goalYard, m_start.position, m_start.heading, m_target, m_targetAlong,
                            m_settings.turnRadius, StraightIn(), true)) {
            Finish finish;
            finish.run = *run;
            Seed seed;
            seed.from = m_start.position;
            seed.fromYard = true;
            PlannedRoute route = Build(seed, {}, finish);
            route.cost = run->metres + m_settings.yardTurnMetres * static_cast<float>(run->turns);
            return route;
        }
    }

    // States: each edge entered at its start; the goal; each seed (an edge set off along from
    // partway, where the coach is). A seed is a state of its own, so that a goal just behind the
    // coach on its own edge is reached by going round, not by the seed.
    std::vector<Seed> seeds;
    SeedStart(seeds);
    const int edges = m_roads.EdgeCount();
    const int goalState = edges;
    const int states = edges + 1 + static_cast<int>(seeds.size());
    const auto edgeOf = [&](int state) {
        return state < edges ? state : seeds[static_cast<std::size_t>(state - edges - 1)].edge;
    };
    std::vector<float> cost(static_cast<std::size_t>(states), kInfinity);
    std::vector<int> previous(static_cast<std::size_t>(states), -1);
    Finish finish;
    using Entry = std::pair<float, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;

    const auto offerFinish = [&](float total, const Finish& f, int last) {
        if (total < cost[static_cast<std::size_t>(goalState)]) {
            cost[static_cast<std::size_t>(goalState)] = total;
            previous[static_cast<std::size_t>(goalState)] = last;
            finish = f;
            open.push({total, goalState});
        }
    };
    // The goal from `state`, which cost `base` to drive to its edge's end (`fromT`: where along the
    // edge it was set off along).
    const auto reachGoal = [&](int state, float base, float fromT) {
        const int edge = edgeOf(state);
        if (m_goal.kind == RouteGoal::Kind::Kerb) {
            if (edge == m_goalEdge && m_goalT >= fromT) {
                Finish f;
                f.edge = edge;
                f.t = m_goalT;
                offerFinish(base - (1.0f - m_goalT) * EdgeCost(edge), f, state);
            }
            return;
        }
        const int node = m_roads.EdgeOf(edge).to;
        const std::vector<int>& entrances = m_roads.Yards()[static_cast<std::size_t>(m_goalYard)].entrances;
        if (std::find(entrances.begin(), entrances.end(), node) == entrances.end()) {
            return;
        }
        if (std::optional<YardRun> run = RunFrom(node)) {
            const Vec2 in = m_roads.IntoYard(m_goalYard, node);
            const bool preferred =
                m_preferred.size() >= 2 &&
                DistanceToPolyline(At(node) + in * kEntranceProbeMetres, m_preferred) < kEntranceNearMetres;
            const float yard = (run->metres + m_settings.yardTurnMetres * static_cast<float>(run->turns)) *
                               (preferred ? 1.0f - m_settings.preferredShare : 1.0f);
            Finish f;
            f.edge = edge;
            f.entrance = node;
            f.run = *run;
            offerFinish(base + m_settings.turnMetres + yard, f, state);
        }
    };

    for (std::size_t s = 0; s < seeds.size(); ++s) {
        const int state = edges + 1 + static_cast<int>(s);
        cost[static_cast<std::size_t>(state)] = seeds[s].cost;
        open.push({seeds[s].cost, state});
    }
    while (!open.empty()) {
        const auto [c, state] = open.top();
        open.pop();
        if (c > cost[static_cast<std::size_t>(state)]) {
            continue;
        }
        if (state == goalState) {
            break;
        }
        const int edge = edgeOf(state);
        float fromT = 0.0f;
        if (state > goalState) {
            const Seed& seed = seeds[static_cast<std::size_t>(state - edges - 1)];
            const RoadGraph::Edge e = m_roads.EdgeOf(edge);
            fromT = seed.fromYard
                        ? 0.0f
                        : glm::dot(seed.from - At(e.from), m_roads.Direction(edge)) / m_roads.Length(edge);
        }
        reachGoal(state, c, fromT);
        const int node = m_roads.EdgeOf(edge).to;
        for (int next : m_roads.EdgesFrom(node)) {
            const bool back = next == RoadGraph::Reverse(edge);
            if (back && KindOf(node) != RoadNodeKind::End && KindOf(node) != RoadNodeKind::Roundabout &&
                m_roads.Degree(node) > 1) {
                continue; // no turning back on a road
            }
            if (!back && KindOf(node) != RoadNodeKind::Roundabout &&
                AngleBetween(m_roads.Direction(edge), m_roads.Direction(next)) > kSharpestDegrees) {
                continue;
            }
            const float total = c + TurnCost(edge, next) + EdgeCost(next);
            if (total < cost[static_cast<std::size_t>(next)]) {
                cost[static_cast<std::size_t>(next)] = total;
                previous[static_cast<std::size_t>(next)] = state;
                open.push({total, next});
            }
        }
    }
    if (cost[static_cast<std::size_t>(goalState)] == kInfinity) {
        return std::nullopt;
    }
    // Back from the goal to the seed it set off from.
    std::vector<int> driven;
    int state = previous[static_cast<std::size_t>(goalState)];
    while (state >= 0 && state < edges) {
        driven.push_back(state);
        state = previous[static_cast<std::size_t>(state)];
    }
    const Seed& seed = seeds[static_cast<std::size_t>(state - edges - 1)];
    driven.push_back(seed.edge);
    std::reverse(driven.begin(), driven.end());
    PlannedRoute route = Build(seed, driven, finish);
    route.cost = cost[static_cast<std::size_t>(goalState)];
    return route;
}

// -------------------------------------------------------------------------------------------------
// The way on the centre lines, then the path in the lanes.

struct WayPoint {
    Vec2 at{0.0f};
    float laneOut = 0.0f; // the lane of the leg from here to the next point
    int node = -1;
    bool roundabout = false;
    float radius = 0.0f;
    bool turnRound = false;
    bool intoYard = false;
    bool cued = true;    // a turn here is a choice worth a word
    bool inYard = false; // a point inside the yard (its legs driven down the middle)
};

// The way without the points it runs straight on through (drives passed, junctions crossed).
void DropStraightOn(std::vector<WayPoint>& way) {
    std::vector<WayPoint> kept;
    for (std::size_t i = 0; i < way.size(); ++i) {
        const WayPoint& w = way[i];
        if (i > 0 && i + 1 < way.size() && !w.roundabout && !w.turnRound && !w.intoYard &&
            w.inYard == way[i + 1].inYard && w.laneOut == kept.back().laneOut) {
            const Vec2 in = w.at - kept.back().at;
            const Vec2 out = way[i + 1].at - w.at;
            if (glm::dot(in, in) > 1e-8f && glm::dot(out, out) > 1e-8f &&
                glm::dot(glm::normalize(in), glm::normalize(out)) > kStraightOn) {
                continue;
            }
        }
        kept.push_back(w);
    }
    way = std::move(kept);
}

// A leg of the way in its lane: a point on the lane's line and the way along it.
struct Leg {
    Vec2 point;
    Vec2 direction;
};

struct PathBuilder {
    float spacing = 8.0f; // between the points on a straight
    std::vector<Vec2> points;
    std::vector<RouteCue> cues;
    std::vector<std::size_t> cueIndex; // the point each cue stands at

    // A cue at the point `at` of the path.
    void Cue(RouteCueKind kind, Vec2 where, std::size_t at, int exit = 0) {
        cues.push_back({kind, 0.0f, where, exit});
        cueIndex.push_back(at);
    }
    // Points along an arc about `centre` of `radius` from angle `a0` (radians, anticlockwise from
    // +x) turning `sweep`; the index of its middle point.
    std::size_t Around(Vec2 centre, float radius, float a0, float sweep, int steps) {
        std::size_t middle = points.size();
        for (int k = 1; k <= steps; ++k) {
            const float a = a0 + sweep * static_cast<float>(k) / static_cast<float>(steps);
            points.push_back(centre + Vec2(std::cos(a), std::sin(a)) * radius);
            if (k == steps / 2) {
                middle = points.size() - 1;
            }
        }
        return middle;
    }
    // Onto the roundabout at `centre` where the lane in meets its circle of `radius`, round it
    // anticlockwise, off where the lane out leaves it; the index of the middle of the way round.
    std::size_t RoundTheRoundabout(Vec2 centre, float radius, const Leg& in, const Leg& out) {
        const auto meet = [&](const Leg& leg, float side) {
            const Vec2 nearest = leg.point + leg.direction * glm::dot(centre - leg.point, leg.direction);
            const float off = glm::dot(nearest - centre, nearest - centre);
            return nearest + leg.direction * (side * std::sqrt(std::max(radius * radius - off, 0.0f)));
        };
        const Vec2 onIn = meet(in, -1.0f);
        const Vec2 onOut = meet(out, 1.0f);
        AlongLine(points.back(), onIn, spacing, points);
        const float a0 = std::atan2(onIn.y - centre.y, onIn.x - centre.x);
        float a1 = std::atan2(onOut.y - centre.y, onOut.x - centre.x);
        while (a1 <= a0 + 1e-3f) {
            a1 += 2.0f * std::numbers::pi_v<float>;
        }
        const int steps = std::max(2, static_cast<int>(std::ceil(glm::degrees(a1 - a0) / kArcStepDegrees)));
        return Around(centre, radius, a0, a1 - a0, steps);
    }
    // Round a dead end: a half circle beyond the node at `centre` from the lane in to the lane out,
    // to the left as a coach turns across its own road; the index of its middle.
    std::size_t TurnRound(Vec2 centre, const Leg& in) {
        constexpr int kSteps = 12;
        const Vec2 laneIn = in.point + in.direction * glm::dot(centre - in.point, in.direction);
        AlongLine(points.back(), laneIn, spacing, points);
        const float radius = std::max(glm::distance(laneIn, centre), 1.0f);
        const float a0 = std::atan2(laneIn.y - centre.y, laneIn.x - centre.x);
        const float side = glm::dot(laneIn - centre, RightOf(in.direction)) >= 0.0f ? 1.0f : -1.0f;
        return Around(centre, radius, a0, side * std::numbers::pi_v<float>, kSteps);
    }
};

// The roundabout's exits passed, counted anticlockwise from the way in: which exit `out` is.
int ExitNumber(const RoadGraph& roads, int node, Vec2 in, Vec2 out) {
    const auto sweep = [&](Vec2 d) {
        float a = std::atan2(d.y, d.x) - std::atan2(-in.y, -in.x);
        while (a <= 1e-3f) {
            a += 2.0f * std::numbers::pi_v<float>;
        }
        return a;
    };
    const float target = sweep(out);
    int exit = 0;
    for (const RoadLink& link : roads.Links()) {
        if (link.a != node && link.b != node) {
            continue;
        }
        const int other = link.a == node ? link.b : link.a;
        const Vec2 d = glm::normalize(roads.Nodes()[static_cast<std::size_t>(other)].at -
                                      roads.Nodes()[static_cast<std::size_t>(node)].at);
        if (sweep(d) <= target + 1e-3f && (link.a == node || !link.oneWay)) {
            ++exit;
        }
    }
    return std::max(exit, 1);
}

std::vector<Vec2> ReversePoints(const RouteGoal& goal, Vec2 stopOrigin, Vec2 laneDir,
                                const RoutePlanSettings& s) {
    const Vec2 rear = stopOrigin - laneDir * s.rearAxle;
    const Vec2 back = -laneDir;
    std::vector<Vec2> points{rear};
    const std::optional<Vec2> corner = Intersect(rear, back, goal.mouth, goal.into);
    const Vec2 deep = goal.mouth + goal.into * (s.bayLength - s.rearAxle - 0.3f);
    if (!corner) {
        AlongLine(rear, deep, s.reverseSpacing, points);
        return points;
    }
    const std::vector<Vec2> bend = Arc(*corner, back, goal.into, s.reverseRadius);
    AlongLine(rear, bend.front(), s.reverseSpacing, points);
    points.pop_back();
    points.insert(points.end(), bend.begin(), bend.end());
    AlongLine(bend.back(), deep, s.reverseSpacing, points);
    return points;
}

std::vector<WayPoint> Planner::WayFor(const Seed& seed, const std::vector<int>& edges,
                                      const Finish& finish) const {
    std::vector<WayPoint> way;
    const auto add = [&](WayPoint w) { way.push_back(w); };
    if (seed.fromYard) {
        add({seed.from, 0.0f});
        for (Vec2 c : seed.inYard) {
            add({c, 0.0f});
        }
        if (!edges.empty()) {
            const int entrance = m_roads.EdgeOf(edges.front()).from;
            WayPoint out{At(entrance), m_roads.Lane(edges.front()), entrance};
            add(out);
        }
    } else {
        add({seed.from, m_roads.Lane(edges.front())});
    }
    for (std::size_t i = 1; i < edges.size(); ++i) {
        const int node = m_roads.EdgeOf(edges[i]).from;
        WayPoint w{At(node), m_roads.Lane(edges[i]), node};
        w.roundabout = KindOf(node) == RoadNodeKind::Roundabout;
        w.radius = m_roads.Nodes()[static_cast<std::size_t>(node)].radius;
        w.turnRound = edges[i] == RoadGraph::Reverse(edges[i - 1]);
        w.cued = KindOf(node) != RoadNodeKind::Bend;
        add(w);
    }
    if (m_goal.kind == RouteGoal::Kind::Kerb) {
        const RoadGraph::Edge e = m_roads.EdgeOf(finish.edge);
        add({At(e.from) + m_roads.Direction(finish.edge) * (finish.t * m_roads.Length(finish.edge)), 0.0f});
    } else {
        if (finish.entrance >= 0) {
            WayPoint in{At(finish.entrance), 0.0f, finish.entrance};
            in.intoYard = true;
            add(in);
        }
        const auto inYard = [](Vec2 at) {
            WayPoint w{at, 0.0f};
            w.inYard = true;
            return w;
        };
        // A start in the bay's own yard is in it from the first point.
        if (seed.fromYard && edges.empty()) {
            for (WayPoint& w : way) {
                w.inYard = true;
            }
        }
        for (Vec2 c : finish.run.corners) {
            add(inYard(c));
        }
        add(inYard(m_target));
        if (!m_goal.backwards) {
            add(inYard(m_goal.mouth + m_goal.into * m_settings.parkDepth));
        }
    }
    DropStraightOn(way);
    return way;
}

PlannedRoute Planner::Build(const Seed& seed, const std::vector<int>& edges, const Finish& finish) const {
    const std::vector<WayPoint> way = WayFor(seed, edges, finish);
    int yardIndex = -1;
    for (std::size_t i = 0; i < way.size() && yardIndex < 0; ++i) {
        if (way[i].inYard) {
            yardIndex = static_cast<int>(i);
        }
    }

    // The lanes: each leg's line, kept `laneOut` to the right of the centre line.
    PathBuilder b;
    b.spacing = m_settings.pointSpacing;
    std::vector<Leg> legs;
    for (std::size_t i = 0; i + 1 < way.size(); ++i) {
        Vec2 d = way[i + 1].at - way[i].at;
        d = glm::dot(d, d) > 1e-8f ? glm::normalize(d)
                                   : (legs.empty() ? m_start.heading : legs.back().direction);
        legs.push_back({way[i].at + RightOf(d) * way[i].laneOut, d});
    }
    if (legs.empty()) {
        legs.push_back({way.front().at, m_start.heading});
    }
    b.points.push_back(legs.front().point);
    for (std::size_t i = 1; i < legs.size(); ++i) {
        const Leg& in = legs[i - 1];
        const Leg& out = legs[i];
        const WayPoint& w = way[i];
        const float degrees = TurnDegrees(in.direction, out.direction);
        if (w.roundabout && w.radius > 0.0f) {
            const std::size_t middle = b.RoundTheRoundabout(w.at, w.radius, in, out);
            b.Cue(RouteCueKind::Roundabout, w.at, middle,
                  ExitNumber(m_roads, w.node, in.direction, out.direction));
            continue;
        }
        if (glm::dot(in.direction, out.direction) > kStraightOn) {
            if (std::fabs(glm::dot(out.point - in.point, RightOf(in.direction))) > 1e-3f) {
                AlongLine(b.points.back(), out.point, m_settings.pointSpacing, b.points); // a change of lane
            }
            continue;
        }
        if (w.turnRound || glm::dot(in.direction, out.direction) < -kStraightOn) {
            b.Cue(RouteCueKind::TurnRound, w.at, b.TurnRound(w.at, in));
            continue;
        }
        const std::optional<Vec2> corner = Intersect(in.point, in.direction, out.point, out.direction);
        if (!corner) {
            continue;
        }
        // The arc, made smaller where the legs are too short for it: it may reach back to where the
        // path stands and on to where the next turn's arc begins.
        float radius = m_settings.turnRadius;
        float room = glm::distance(b.points.back(), *corner);
        if (i + 1 < legs.size()) {
            if (const std::optional<Vec2> next =
                    Intersect(out.point, out.direction, legs[i + 1].point, legs[i + 1].direction)) {
                const float leg = glm::distance(*corner, *next);
                const float nextTangent =
                    TangentLength(out.direction, legs[i + 1].direction, m_settings.turnRadius);
                room = std::min(room, std::max(leg - nextTangent, 0.5f * leg));
            }
        }
        const float tangent = TangentLength(in.direction, out.direction, radius);
        if (tangent > room && tangent > 0.0f) {
            radius *= room / tangent;
        }
        const std::vector<Vec2> bend = Arc(*corner, in.direction, out.direction, radius);
        AlongLine(b.points.back(), bend.front(), m_settings.pointSpacing, b.points);
        b.points.pop_back();
        const std::size_t first = b.points.size();
        b.points.insert(b.points.end(), bend.begin(), bend.end());
        const std::size_t middle = first + bend.size() / 2;
        // In a yard a jog across is no turn worth a word; a corner is.
        if (std::fabs(degrees) >= (w.inYard ? kYardCueDegrees : kCueDegrees)) {
            RouteCueKind kind = degrees > 0.0f ? RouteCueKind::TurnRight : RouteCueKind::TurnLeft;
            if (w.intoYard) {
                kind = degrees > 0.0f ? RouteCueKind::YardOnRight : RouteCueKind::YardOnLeft;
            }
            if (w.cued || w.intoYard) {
                b.Cue(kind, w.at, middle);
            }
        }
    }
    // The last leg to the goal, in its lane.
    const Leg& last = legs.back();
    const Vec2 end = last.point + last.direction * glm::dot(way.back().at - last.point, last.direction);
    AlongLine(b.points.back(), end, m_settings.pointSpacing, b.points);

    int reverseFrom = -1;
    if (m_goal.kind == RouteGoal::Kind::Kerb) {
        b.Cue(RouteCueKind::StopOnRight, m_goal.point, b.points.size() - 1);
    } else if (!m_goal.backwards) {
        // The cue stands at the bay's mouth, not at the point the coach aims for inside it.
        std::size_t at = b.points.size() - 1;
        while (at > 0 && glm::dot(b.points[at] - m_goal.mouth, m_goal.into) > 0.0f) {
            --at;
        }
        b.Cue(RouteCueKind::BayAhead, m_goal.mouth, at);
    } else {
        b.Cue(RouteCueKind::StopPastBay, end, b.points.size() - 1);
        reverseFrom = static_cast<int>(b.points.size());
        const std::vector<Vec2> back = ReversePoints(m_goal, end, last.direction, m_settings);
        b.points.insert(b.points.end(), back.begin(), back.end());
        b.Cue(RouteCueKind::ReverseIntoBay, m_goal.mouth, b.points.size() - 1);
    }
    RoutePath measured(b.points, reverseFrom, {});
    for (std::size_t c = 0; c < b.cues.size(); ++c) {
        b.cues[c].metres = measured.MetresAt(static_cast<int>(b.cueIndex[c]));
    }
    // The place to back from and the bay backed into: the first where the coach stops, the second
    // at the end.
    if (reverseFrom >= 0) {
        b.cues[b.cues.size() - 2].metres = measured.ReverseMetres();
        b.cues.back().metres = measured.Length();
    }

    PlannedRoute route;
    for (const WayPoint& w : way) {
        route.way.push_back(w.at);
    }
    route.yard = yardIndex;
    route.path = RoutePath(std::move(b.points), reverseFrom, std::move(b.cues));
    return route;
}

} // namespace

std::optional<PlannedRoute> PlanRoute(const RoadGraph& roads, const RouteStart& start, const RouteGoal& goal,
                                      const std::vector<Vec2>& preferred, const RoutePlanSettings& settings) {
    RouteStart facing = start;
    if (glm::dot(facing.heading, facing.heading) < 1e-8f) {
        facing.heading = {0.0f, 1.0f};
    }
    facing.heading = glm::normalize(facing.heading);
    return Planner(roads, facing, goal, preferred, settings).Plan();
}

} // namespace engine
