#pragma once
// A route as a coach drives it: a line of points on the ground through the lanes, rounding each
// turn on an arc, and the cues a driver is given along it (each turn, the car park's entrance, the
// goal). The points from `ReverseFrom()` on are driven backwards and are the rear axle's (a coach
// backs into a bay rear first); the points before them are the coach's origin's. Distances along
// the route are metres from its first point; the step from the last point driven forwards to the
// first driven backwards (the origin to the rear axle of the same coach) counts no distance.

#include "engine/math/math.h"

#include <vector>

namespace engine {

enum class RouteCueKind {
    TurnLeft,
    TurnRight,
    Roundabout, // `exit` is the exit to take, counted from the entry anticlockwise
    TurnRound,  // at a dead end
    YardOnLeft, // the turn into the car park
    YardOnRight,
    StopOnRight,   // the goal: a stop by the right kerb
    BayAhead,      // the goal: the bay, driven into forwards
    StopPastBay,   // where the coach stops past a bay it backs into
    ReverseIntoBay // the goal: the bay, backed into
};

struct RouteCue {
    RouteCueKind kind = RouteCueKind::TurnRight;
    float metres = 0.0f; // along the route: the middle of the turn, or the goal's point
    Vec2 at{0.0f};       // the place on the ground (a turn's corner on the centre line)
    int exit = 0;        // Roundabout: 1 for the first exit
};

// True for the cues that end a route or a leg of it (the stop, the bay, the place to reverse from).
bool IsGoalCue(RouteCueKind kind);

class RoutePath {
public:
    RoutePath() = default;
    // `reverseFrom`: the first point driven backwards, -1 for none; `cues` in the order met.
    RoutePath(std::vector<Vec2> points, int reverseFrom, std::vector<RouteCue> cues);

    const std::vector<Vec2>& Points() const { return m_points; }
    bool IsEmpty() const { return m_points.empty(); }
    int ReverseFrom() const { return m_reverseFrom; }
    float Length() const { return m_metres.empty() ? 0.0f : m_metres.back(); }
    float MetresAt(int point) const { return m_metres[static_cast<std::size_t>(point)]; }
    // Where backing begins along the route; Length() when it never does.
    float ReverseMetres() const;
    bool IsReversingAt(float metres) const { return m_reverseFrom >= 0 && metres >= ReverseMetres(); }

    Vec2 PointAt(float metres) const;
    // The way of travel at `metres` (backwards too), unit across the ground.
    Vec2 DirectionAt(float metres) const;

    // The point of the route nearest `p` between `fromMetres` and `toMetres` along it.
    struct Fix {
        float metres = 0.0f;
        Vec2 point{0.0f};
        Vec2 direction{0.0f, 1.0f};
        float offset = 0.0f;   // signed, metres to the right of the way of travel
        float distance = 0.0f; // |offset| as measured, metres
    };
    Fix Locate(Vec2 p, float fromMetres, float toMetres) const;

    const std::vector<RouteCue>& Cues() const { return m_cues; }
    // The first cue whose place is beyond `metres` less `behindMetres` (a turn is still the next
    // one while the coach is in it); nullptr past the last.
    const RouteCue* NextCue(float metres, float behindMetres = 0.0f) const;

private:
    std::vector<Vec2> m_points;
    std::vector<float> m_metres;
    int m_reverseFrom = -1;
    std::vector<RouteCue> m_cues;
};

} // namespace engine
