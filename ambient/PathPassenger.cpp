#include "ambient/PathPassenger.h"

#include "engine/log/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

engine::Vec3 PathPassenger::GetNodepos(int id) const {
    // The waypoints are editor data: a bad entry is an error of this one call, not a crash.
    if (id < 0 || static_cast<std::size_t>(id) >= nodes.size()) {
        Logger().Error("PathPassenger on \"{}\": waypoint {} is outside `nodes` of {}", Owner().Path(), id,
                       nodes.size());
        return GetTransform().Position();
    }
    const engine::SceneObject* node = nodes[static_cast<std::size_t>(id)].Get();
    if (!node) {
        Logger().Error("PathPassenger on \"{}\": nodes[{}] names no object", Owner().Path(), id);
        return GetTransform().Position();
    }
    return node->GetTransform().Position();
}
