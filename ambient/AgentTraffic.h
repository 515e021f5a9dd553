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
    }

    engine::Ref<PathPassenger> path;
    float ReachDistance = 1.0f; // squared reach radius
    float speed = 5.0f;         // world units per second
    float rot = 10.0f;          // turning: interpolation factor per second toward the travel direction

    void Start() override;
    void Update() override;

    std::int32_t CurrentNode() const { return CurrNodeID; }
    bool IsWalkingBack() const { return nega; }

private:
    std::int32_t CurrNodeID = 0;
    bool nega = false; // walking toward waypoint 0
    bool once = false; // the turn at the last waypoint is made on this lap
    bool m_reportedNoPath = false;
};
