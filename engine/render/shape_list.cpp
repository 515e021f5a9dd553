#include "engine/render/shape_list.h"

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

namespace {

// World pose composed as Transform::WorldPose does it (lossy scale, never shear).
struct Pose {
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 scale{1.0f};
};

Pose Compose(const Pose& parent, const Transform& local) {
    return {parent.position + parent.rotation * (parent.scale * local.LocalPosition()),
            parent.rotation * local.LocalRotation(), parent.scale * local.LocalScale()};
}

Mat4 PoseMatrix(const Pose& p) {
    Mat4 m = glm::mat4_cast(p.rotation);
    m[0] *= p.scale.x;
    m[1] *= p.scale.y;
    m[2] *= p.scale.z;
    m[3] = Vec4(p.position, 1.0f);
    return m;
}

Mat4 WithShape(const Mat4& objectToWorld, const Shape& shape) {
    Mat4 m = glm::translate(objectToWorld, shape.offset);
    return glm::scale(m, shape.size);
}

void Visit(const SceneObject& object, const Pose& parent, std::vector<ShapeInstance>& out) {
    if (!object.ActiveInHierarchy()) {
        return;
    }
    const Pose pose = Compose(parent, object.GetTransform());
    bool matrixReady = false;
    Mat4 objectToWorld;
    for (const auto& component : object.Components()) {
        const auto* shape = dynamic_cast<const Shape*>(component.get());
        if (!shape || !shape->IsActiveAndEnabled()) {
            continue;
        }
        if (!matrixReady) {
            objectToWorld = PoseMatrix(pose);
            matrixReady = true;
        }
        out.push_back({shape->kind, WithShape(objectToWorld, *shape), shape->color});
    }
    for (const Transform* child : object.GetTransform().Children()) {
        Visit(child->Owner(), pose, out);
    }
}

} // namespace

Mat4 ShapeMatrix(const Transform& transform, const Shape& shape) {
    return WithShape(transform.LocalToWorldMatrix(), shape);
}

void CollectShapes(World& world, std::vector<ShapeInstance>& out) {
    out.clear();
    const Pose root;
    for (const Scene* scene : {&world.ActiveScene(), &world.PersistentScene()}) {
        for (const SceneObject* object : scene->Roots()) {
            Visit(*object, root, out);
        }
    }
}

} // namespace engine
