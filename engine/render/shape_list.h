#pragma once
// The shapes of a world as the renderer draws them: one instance per Shape, with the matrix that
// takes its unit primitive into the world. Plain data, no GL, so that tests and benchmarks can
// check what a frame would draw without a window.

#include "engine/math/math.h"
#include "engine/media/shape.h"

#include <vector>

namespace engine {

class Transform;
class World;

struct ShapeInstance {
    ShapeKind kind = ShapeKind::Box;
    Mat4 model{1.0f};             // unit primitive -> world: object's world matrix x offset x size
    Color color = Color::White(); // alpha below 1 draws it see-through
};

// The unit primitives the matrices scale, all centred on the origin:
//   Box      edge 1
//   Sphere   diameter 1
//   Cylinder diameter 1, height 1 along +Y
//   Capsule  diameter 0.5, height 1 along +Y (hemispheres included), the proportions of a person
//   Plane    1 x 1 in X and Z, facing +Y
// The world matrix of the shape on `transform` (offset and size are in the object's local axes).
Mat4 ShapeMatrix(const Transform& transform, const Shape& shape);

// Replaces `out` with every Shape that is active and enabled on an object active in the hierarchy,
// in the active scene and then the scene of objects that survive loads, depth first in creation
// order. World matrices are built top-down, so a deep hierarchy costs one step per object.
void CollectShapes(World& world, std::vector<ShapeInstance>& out);

} // namespace engine
