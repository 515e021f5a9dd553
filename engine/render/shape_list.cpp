/*
 * Flattens the scene trees into a list of drawable shapes. The walk carries each parent's composed
 * pose down to its children, so no object has to climb back up to its root.
 */
#include "engine/render/shape_list.h"

#include "engine/render/internal/world_pose.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

namespace {

using render_internal::Compose;
using render_internal::Pose;
using render_internal::PoseMatrix;

// The size applies first and the offset second, so the offset is not scaled by the size: with size
// 3 and offset 2, a primitive point at 0.5 lands at 3.5 in object space.
Mat4 WithShape(const Mat4& objectToWorld, const Shape& shape) {
    Mat4 m = glm::translate(objectToWorld, shape.offset);
    return glm::scale(m, shape.size);
}

void Visit(const SceneObject& object, const Pose& parent, std::vector<ShapeInstance>& out) {
    // Returning here also skips the whole subtree below the object.
    if (!object.ActiveInHierarchy()) {
        return;
    }
    const Pose pose = Compose(parent, object.GetTransform());
    // The matrix is built at the first active shape and shared by the object's others; objects
    // without one skip that cost.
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
