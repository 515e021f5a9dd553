#pragma once
// Every object below a level's or a coach's root, depth first (the root itself not): for the level's
// parts that the guidance and the sensors take when a leg begins.

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

#include <functional>

namespace play {

inline void WalkBelow(const engine::SceneObject& root,
                      const std::function<void(engine::SceneObject&)>& visit) {
    for (engine::Transform* child : root.GetTransform().Children()) {
        visit(child->Owner());
        WalkBelow(child->Owner(), visit);
    }
}

} // namespace play
