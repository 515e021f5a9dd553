#pragma once
// What one frame draws, worked out on the CPU before any GL call: the sun's shadow box, the shapes
// inside the view and inside the shadow box, packed per kind for instanced draws, and the
// see-through shapes far to near. No GL here, so tests and benchmarks can run it headless.

#include "engine/render/renderer.h"

#include <array>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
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

// The sun's shadows of what stands still, drawn once into a map of their own and kept while the
// shadow box stays put: each frame draws only what moves over a copy of it. A shape counts as
// standing still once it has kept the same place, size and kind for kStillFrames frames; the box
// stays put until the focus is kRecentreShare of the shadow radius off its centre. The map is
// drawn again when the box moves, the look changes (sun, radius, map size), or a shape in it
// moves or goes (then its old shadow would stay behind), or many shapes have come to stand still
// since it was drawn (kSettledForRedraw of them, or half the casters: a town's first second, a
// queue at the lights); a few are drawn with what moves until then. Models are all drawn with what moves:
// the coach is one, and a town's few models cost little.
struct ShadowCache {
    static constexpr int kStillFrames = 30;
    static constexpr float kRecentreShare = 0.2f;
    static constexpr std::size_t kSettledForRedraw = 32;

    bool valid = false;
    Vec3 centre{0.0f}; // of the box, in the light's view, whole texels
    Vec3 sunDirection{0.0f};
    float radius = 0.0f;
    int mapSize = 0;
    std::unordered_set<std::uint64_t> still;         // the shapes in the kept map, by fingerprint
    std::unordered_map<std::uint64_t, int> ages;     // frames each caster has stood still, by fingerprint
    std::unordered_map<std::uint64_t, int> nextAges; // scratch
    std::vector<std::uint64_t> settledPrints;        // scratch: still, not yet in the kept map
};

struct FramePlan {
    Mat4 viewProjection{1.0f};
    Mat4 lightViewProjection{1.0f};
    float shadowTexelMetres = 0.0f; // the size of one shadow-map texel on the ground
    // Packed instances inside the view, by BatchIndex(kind, detail).
    std::array<std::vector<float>, std::size_t{kShapeKinds} * kDetailLevels> opaque;
    // Packed opaque instances in the shadow box that move, by kind (all drawn coarse): drawn each
    // frame over the kept map of what stands still.
    std::array<std::vector<float>, kShapeKinds> casters;
    // When redrawStill is set, the kept map is to be drawn again this frame from these, by kind.
    bool redrawStill = false;
    std::array<std::vector<float>, kShapeKinds> stillCasters;
    ShadowCache shadowCache;
    std::array<std::vector<float>, kShapeKinds> settled; // scratch: still, but not in the kept map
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
// shapes with alpha below 1 are see-through and cast no shadow. The plan's shadow cache carries
// over from its last frame: plan one world's frames with one plan.
void PlanFrame(const std::vector<ShapeInstance>& shapes, const RenderView& view,
               const RenderSettings& settings, FramePlan& plan);

// The packed floats of one instance.
void PackInstance(std::vector<float>& out, const ShapeInstance& shape);

} // namespace engine::render_internal
