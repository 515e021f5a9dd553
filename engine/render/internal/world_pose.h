#pragma once
// World poses composed top-down while the renderer walks a scene, for the shapes and the models
// alike: one multiplication per object instead of each object walking up to its root.

#include "engine/math/math.h"
#include "engine/scene/transform.h"

namespace engine::render_internal {

// A world pose as Transform::WorldPose composes it (lossy scale, never shear).
struct Pose {
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 scale{1.0f};
};

inline Pose Compose(const Pose& parent, const Transform& local) {
    return {parent.position + parent.rotation * (parent.scale * local.LocalPosition()),
            parent.rotation * local.LocalRotation(), parent.scale * local.LocalScale()};
}

inline Mat4 PoseMatrix(const Pose& p) {
    Mat4 m = glm::mat4_cast(p.rotation);
    m[0] *= p.scale.x;
    m[1] *= p.scale.y;
    m[2] *= p.scale.z;
    m[3] = Vec4(p.position, 1.0f);
    return m;
}

} // namespace engine::render_internal
