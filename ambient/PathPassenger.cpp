#include "ambient/PathPassenger.h"

#include "engine/base/assert.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

engine::Vec3 PathPassenger::GetNodepos(int id) const {
    ENGINE_ASSERT(
        id >= 0 && static_cast<std::size_t>(id) < nodes.size(),
        "PathPassenger.GetNodepos: waypoint index outside `nodes`; give the path at least one waypoint");
    engine::SceneObject* node = nodes[static_cast<std::size_t>(id)].Get();
    ENGINE_ASSERT(
        node, "PathPassenger.GetNodepos: the waypoint is missing or destroyed; fill every entry of `nodes`");
    return node->GetTransform().Position();
}
