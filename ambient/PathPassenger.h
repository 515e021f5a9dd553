#pragma once
// Names kept as the game has always had them.
//
// A waypoint path: the transforms of `nodes` in path order. AgentTraffic walks it back and forth.
// A path needs at least one waypoint, since its walkers ask for the current one every frame.

#include "engine/base/ref.h"
#include "engine/math/math.h"
#include "engine/scene/component.h"
#include "engine/scene/type_info.h"

#include <vector>

class PathPassenger : public engine::Component {
public:
    static constexpr const char* kTypeName = "PathPassenger";
    static void Describe(engine::TypeBuilder<PathPassenger>& t) { t.Field("nodes", &PathPassenger::nodes); }

    // The waypoints' objects; their transforms give the positions.
    std::vector<engine::Ref<engine::SceneObject>> nodes;

    // World position of nodes[id]. An `id` outside the list, or a waypoint that is gone, logs an
    // error and gives the path object's own position.
    engine::Vec3 GetNodepos(int id) const;
};
