#pragma once
// Names kept as the game has always had them.
//
// Walks its object along `path` from the first waypoint to the last and back, without end,
// turning smoothly toward the direction of travel. The frame in which a waypoint is reached has
// no movement; the turn-around at either end needs no pause.
//
// Without a path, or on a path with no waypoints, it stands still and logs one error.
//
// `ReachDistance` is compared with the squared distance, so the reach radius is its square root
// (the default 1 means 1 unit, 4 means 2 units).
//
// Traffic on roads adds two things, both off by default so that a walker keeps to the path:
//   laneOffset: the walker keeps this many metres to the right of the path in its direction of
//     travel (on a corner, the same distance from both legs), so a road's centre line is one
//     path for both directions and cars drive on the right whichever way they walk.
//   lookAhead: metres of road it watches ahead of its nose (`noseDistance` ahead of its origin).
//     A body there (the coach, another car, a cone) slows it, and within `keepDistance` of its
//     nose it stands until the way is clear, instead of pushing through. It looks every fourth
//     frame. Needs a PhysicsWorld; static colliders and triggers are not watched.
// and, so that several cars can share one road, `startNode`: the waypoint it walks to first
// (0, the path's start, unless set).

#include "ambient/PathPassenger.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/type_info.h"

#include <cstdint>

class AgentTraffic : public engine::Component {
public:
    static constexpr const char* kTypeName = "AgentTraffic";
    static void Describe(engine::TypeBuilder<AgentTraffic>& t) {
        t.Field("path", &AgentTraffic::path);
        t.Field("ReachDistance", &AgentTraffic::ReachDistance);
        t.Field("speed", &AgentTraffic::speed);
        t.Field("rot", &AgentTraffic::rot);
        t.Field("startNode", &AgentTraffic::startNode);
        t.Field("laneOffset", &AgentTraffic::laneOffset);
        t.Field("lookAhead", &AgentTraffic::lookAhead);
        t.Field("noseDistance", &AgentTraffic::noseDistance);
        t.Field("keepDistance", &AgentTraffic::keepDistance);
    }

    engine::Ref<PathPassenger> path;
    float ReachDistance = 1.0f; // squared reach radius
    float speed = 5.0f;         // world units per second
    float rot = 10.0f;          // turning: interpolation factor per second toward the travel direction
    std::int32_t startNode = 0; // the waypoint walked to first
    float laneOffset = 0.0f;    // metres right of the path, in the direction of travel
    float lookAhead = 0.0f;     // metres watched ahead of the nose; 0 watches nothing
    float noseDistance = 2.5f;  // metres from the origin to the front of the body
    float keepDistance = 2.0f;  // metres left between the nose and a body ahead when it stops

    void Start() override;
    void Update() override;

    std::int32_t CurrentNode() const { return CurrNodeID; }
    bool IsWalkingBack() const { return nega; }
    // The share of `speed` it moved at in the last frame: below 1 while something is ahead.
    float SpeedShare() const { return m_speedShare; }

private:
    engine::Vec3 Target(const PathPassenger& walked) const;
    float ClearShare(engine::Vec3 position, engine::Vec3 direction) const;

    std::int32_t CurrNodeID = 0;
    bool nega = false; // walking toward waypoint 0
    bool once = false; // the turn at the last waypoint is made on this lap
    bool m_reportedNoPath = false;
    float m_speedShare = 1.0f;
    int m_framesToWatch = 0;
};
