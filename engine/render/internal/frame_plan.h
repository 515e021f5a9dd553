#pragma once
// What one frame draws, worked out on the CPU before any GL call: the sun's shadow box, the shapes
// inside the view and inside the shadow box, packed per kind for instanced draws, and the
// see-through shapes far to near. No GL here, so tests and benchmarks can run it headless.

#include "engine/render/renderer.h"

#include <array>
#include <utility>
#include <vector>

namespace engine::render_internal {

inline constexpr int kShapeKinds = 5;
inline constexpr int kFloatsPerInstance = 20; // model matrix (16, column major), colour (4)
// Two meshes of each kind: fine (0) near the eye, coarse (1) beyond RenderSettings::detailDistance
// and in the shadow map.
inline constexpr int kDetailLevels = 2;
inline constexpr int BatchIndex(ShapeKind kind, int detail) {
    return static_cast<int>(kind) * kDetailLevels + detail;
}

// The six planes of a view-projection; inside where dot(plane.xyz, p) + plane.w >= 0.
struct Frustum {
    std::array<Vec4, 6> planes;
};
Frustum FrustumOf(const Mat4& viewProjection);
bool SphereInside(const Frustum& frustum, Vec3 centre, float radius);

struct FramePlan {
    Mat4 viewProjection{1.0f};
    Mat4 lightViewProjection{1.0f};
    float shadowTexelMetres = 0.0f; // the size of one shadow-map texel on the ground
    // Packed instances inside the view, by BatchIndex(kind, detail).
    std::array<std::vector<float>, std::size_t{kShapeKinds} * kDetailLevels> opaque;
    // Packed opaque instances in the shadow box, by kind (all drawn coarse).
    std::array<std::vector<float>, kShapeKinds> casters;
    // (distance from the eye, index into the shapes) of the see-through shapes in view, far first;
    // they are drawn fine.
    std::vector<std::pair<float, int>> transparent;
    std::vector<std::pair<float, int>> sortedOpaque; // scratch: (bounding radius, index) in the view
    RenderStats stats;

    static int Count(const std::vector<float>& packed) {
        return static_cast<int>(packed.size()) / kFloatsPerInstance;
    }
};

// Fills `plan` (reusing its storage) for `shapes` seen from `view`. Shapes with alpha 0 are skipped;
// shapes with alpha below 1 are see-through and cast no shadow.
void PlanFrame(const std::vector<ShapeInstance>& shapes, const RenderView& view,
               const RenderSettings& settings, FramePlan& plan);

// The packed floats of one instance.
void PackInstance(std::vector<float>& out, const ShapeInstance& shape);

} // namespace engine::render_internal
