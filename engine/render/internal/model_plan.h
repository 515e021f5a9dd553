#pragma once
// What one frame draws of the world's models, worked out on the CPU before any GL call: every mesh
// of every shown ModelRenderer placed in the world, culled against the view (and against the size
// it would have on screen) and against the sun's shadow box, grouped by mesh for instanced draws;
// and the palette, one row of material colours per model and per object that overrides its
// colours. No GL here, so tests and benchmarks can run it headless.

#include "engine/math/math.h"
#include "engine/model/model.h"

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {
class ModelRenderer;
class World;
struct RenderView;
} // namespace engine

namespace engine::render_internal {

// One mesh of one model placed in the world.
struct ModelInstance {
    const Model* model = nullptr;
    int mesh = -1;
    Mat4 toWorld{1.0f};
    const ModelRenderer* renderer = nullptr; // its colours; nullptr for the model's own
    bool castShadows = true;
};

// Replaces `out` with the meshes of every enabled, drawable ModelRenderer on an object active in
// the hierarchy, in the active scene and then the scene that survives loads.
void CollectModels(World& world, std::vector<ModelInstance>& out);

// Per instance: the model matrix's columns (xyz of each; the first column's w carries the
// palette row), 16 floats.
inline constexpr int kFloatsPerModelInstance = 16;
// Per palette row, two texels a material: the base colour (linear rgb, roughness in a) and the
// emission (linear rgb, the material's kind in a).
inline constexpr int kPaletteTexelsPerRow = 2 * Model::kMaxMaterials;
inline constexpr int kFloatsPerPaletteRow = 4 * kPaletteTexelsPerRow;

// How a material is lit (the emission texel's alpha).
enum class MaterialKind { Plain = 0, Glass = 1, Water = 2 };
MaterialKind KindOf(const ModelMaterial& material);

// A run of instances of one mesh.
struct ModelDraw {
    const Model* model = nullptr;
    int mesh = -1;
    int first = 0; // the first instance in the plan's instance list
    int count = 0;
};

struct ModelPlan {
    std::vector<float> instances;       // view, then shadow casters, kFloatsPerModelInstance each
    std::vector<ModelDraw> draws;       // in the view, grouped by mesh
    std::vector<ModelDraw> casterDraws; // in the shadow box, grouped by mesh
    std::vector<float> palette;         // kFloatsPerPaletteRow a row
    int paletteRows = 0;
    int drawn = 0;       // instances in the view
    int casters = 0;     // instances in the shadow map
    int culledSmall = 0; // in the view but too small on screen to draw

    // Scratch kept between frames.
    struct Sorted {
        std::uint64_t key;
        int index;
    };
    std::vector<Sorted> sortView;
    std::vector<Sorted> sortCasters;
    std::vector<float> rowOf;
    std::unordered_map<const void*, int> rows;
};

// Fills `plan` for `instances` seen from `view` with the shadow box `lightViewProjection`
// (shadows off: pass nullptr). `pixelsPerRadian` is the screen's height over the vertical field of
// view; a mesh smaller on screen than about a pixel and a half is left out.
void PlanModels(const std::vector<ModelInstance>& instances, const RenderView& view,
                const Mat4* lightViewProjection, float pixelsPerRadian, ModelPlan& plan);

} // namespace engine::render_internal
