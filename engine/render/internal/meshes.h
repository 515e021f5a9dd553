#pragma once
// The unit primitives (see shape_list.h for their sizes) as indexed triangle lists. Triangles are
// wound so that cross(b - a, c - a) points out of the shape; the renderer tells GL which way that
// looks on screen in our left-handed world.

#include "engine/math/math.h"
#include "engine/media/shape.h"

#include <cstdint>
#include <vector>

namespace engine::render_internal {

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
};

// `coarse` gives the round primitives far fewer facets, for shapes far away and for the shadow
// map; boxes and planes are the same either way.
MeshData MakeUnitMesh(ShapeKind kind, bool coarse = false);

} // namespace engine::render_internal
