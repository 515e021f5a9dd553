/*
 * Turns the scene graph into the lists that models are drawn from. CollectModels walks the active
 * and then the persistent scene through Visit, composing poses on the way down, and lists one
 * ModelInstance per drawn mesh node. PlanModels tests each instance against the view and the
 * light's box, gives those that pass a palette row, sorts them by model and mesh, and packs them
 * into one float array that both draw lists index. Instances hold bare pointers, so models and
 * renderers must outlive them.
 */
#include "engine/render/internal/model_plan.h"

#include "engine/model/model_renderer.h"
#include "engine/render/internal/frame_plan.h"
#include "engine/render/internal/world_pose.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

#include <algorithm>
#include <cmath>

namespace engine::render_internal {

namespace {

// Goes depth first, an object's own components before its children. `nodes` is one scratch buffer
// for the whole walk: the next renderer overwrites it, so its matrices must be used up before the
// recursion below.
void Visit(const SceneObject& object, const Pose& parent, std::vector<Mat4>& nodes,
           std::vector<ModelInstance>& out) {
    // Returning here skips the children too, so an inactive object hides its whole subtree.
    if (!object.ActiveInHierarchy()) {
        return;
    }
    const Pose pose = Compose(parent, object.GetTransform());
    for (const auto& component : object.Components()) {
        const auto* renderer = dynamic_cast<const ModelRenderer*>(component.get());
        if (!renderer || !renderer->IsActiveAndEnabled() || !renderer->IsDrawable()) {
            continue;
        }
        const Model& model = *renderer->GetModel();
        renderer->NodeMatrices(nodes);
        const Mat4 objectToWorld = PoseMatrix(pose);
        // Only the drawn subtree has matrices; NodeMatrices leaves the rest at identity, so the
        // walk below starts from the drawn node.
        const int top = renderer->DrawnNode();
        const bool colours = renderer->HasOverrides();
        for (std::size_t i = 0; i < model.nodes.size(); ++i) {
            const ModelNode& n = model.nodes[i];
            if (n.mesh < 0) {
                continue;
            }
            if (top >= 0) {
                // Inside the subtree when the drawn node is this one or an ancestor.
                int a = static_cast<int>(i);
                // With drawn node 2, a node 5 whose parents run 4, 2 stops at 2 and is kept; a
                // chain of 1, 0, -1 ends below zero and is skipped. A root's parent must therefore
                // be negative.
                while (a >= 0 && a != top) {
                    a = model.nodes[static_cast<std::size_t>(a)].parent;
                }
                if (a != top) {
                    continue;
                }
            }
            out.push_back({&model, n.mesh, objectToWorld * nodes[i], colours ? renderer : nullptr,
                           renderer->castShadows});
        }
    }
    for (const Transform* child : object.GetTransform().Children()) {
        Visit(child->Owner(), pose, nodes, out);
    }
}

// The shaders' linear terms: authored colours squared (a gamma of 2, as the display undoes).
Vec3 Linear(Color c) {
    // Multiplying by the absolute value keeps the sign: 0.5 becomes 0.25 and -0.5 becomes -0.25.
    return {c.r * std::abs(c.r), c.g * std::abs(c.g), c.b * std::abs(c.b)};
}

void AppendRow(const Model& model, const ModelRenderer* renderer, std::vector<float>& palette) {
    const std::size_t start = palette.size();
    palette.resize(start + kFloatsPerPaletteRow, 0.0f);
    float* row = palette.data() + start;
    for (std::size_t m = 0; m < model.materials.size(); ++m) {
        const ModelMaterial& material = model.materials[m];
        const Color base = renderer ? renderer->ColorOf(static_cast<int>(m)) : material.baseColor;
        const Color glow = renderer ? renderer->EmissiveOf(static_cast<int>(m)) : material.emissive;
        const Vec3 b = Linear(base);
        const Vec3 e = Linear(glow);
        // Eight floats are two texels, so material 3 starts at float 24, texel 6, which is where
        // the vertex shader fetches it.
        float* texel = row + m * 8;
        texel[0] = b.x;
        texel[1] = b.y;
        texel[2] = b.z;
        // A renderer's overrides replace only the two colours; roughness and kind still come from
        // the model.
        texel[3] = material.roughness;
        texel[4] = e.x;
        texel[5] = e.y;
        texel[6] = e.z;
        texel[7] = static_cast<float>(KindOf(material));
    }
}

void Pack(std::vector<float>& out, const Mat4& m, float row) {
    out.insert(out.end(), {m[0].x, m[0].y, m[0].z, row, m[1].x, m[1].y, m[1].z, 0.0f, m[2].x, m[2].y, m[2].z,
                           0.0f, m[3].x, m[3].y, m[3].z, 1.0f});
}

} // namespace

MaterialKind KindOf(const ModelMaterial& material) {
    // The match is exact and case sensitive; any other name is lit as Plain.
    if (material.name == "Glass") {
        return MaterialKind::Glass;
    }
    if (material.name == "Water") {
        return MaterialKind::Water;
    }
    return MaterialKind::Plain;
}

void CollectModels(World& world, std::vector<ModelInstance>& out) {
    out.clear();
    std::vector<Mat4> nodes;
    const Pose root;
    for (const Scene* scene : {&world.ActiveScene(), &world.PersistentScene()}) {
        for (const SceneObject* object : scene->Roots()) {
            Visit(*object, root, nodes, out);
        }
    }
}

void PlanModels(const std::vector<ModelInstance>& instances, const RenderView& view,
                const Mat4* lightViewProjection, float pixelsPerRadian, ModelPlan& plan) {
    plan.instances.clear();
    plan.draws.clear();
    plan.casterDraws.clear();
    plan.palette.clear();
    plan.paletteRows = 0;
    plan.drawn = 0;
    plan.casters = 0;
    plan.culledSmall = 0;
    plan.sortView.clear();
    plan.sortCasters.clear();
    // The zeros are placeholders: emit reads back only instances that reached a sort list, and
    // those get their row below.
    plan.rowOf.assign(instances.size(), 0.0f);
    plan.rows.clear();

    const Frustum frustum = FrustumOf(view.projection * view.view);
    Frustum lightBox{};
    if (lightViewProjection) {
        lightBox = FrustumOf(*lightViewProjection);
    }
    // A mesh is drawn while it spans more than about 1.5 pixels: radius / distance > this.
    const float smallest = 0.75f / std::max(pixelsPerRadian, 1.0f);
    std::unordered_map<const Model*, int> modelOrder;
    for (std::size_t i = 0; i < instances.size(); ++i) {
        const ModelInstance& instance = instances[i];
        const ModelMesh& mesh = instance.model->meshes[static_cast<std::size_t>(instance.mesh)];
        const Mat4& m = instance.toWorld;
        const Vec3 centre = Vec3(m * Vec4(mesh.bounds.Centre(), 1.0f));
        const float scale =
            std::max({glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))});
        // Half the box's diagonal times the largest axis scale, which allows for uneven scaling: a
        // 3 x 4 x 0 box scaled by 2 gives 0.5 * 5 * 2 = 5.
        const float radius = 0.5f * glm::length(mesh.bounds.Size()) * scale;
        const auto order =
            modelOrder.emplace(instance.model, static_cast<int>(modelOrder.size())).first->second;
        // The model's number, in order of first appearance, fills the high half and the mesh the
        // low half, so sorting puts all of one model's instances together and, within them, each
        // mesh's.
        const std::uint64_t key =
            (static_cast<std::uint64_t>(order) << 32) | static_cast<std::uint32_t>(instance.mesh);

        bool used = false;
        if (SphereInside(frustum, centre, radius)) {
            // At 1000 pixels per radian the limit is 0.00075, so at distance 100 a radius below
            // 0.075 is dropped.
            if (radius < smallest * glm::distance(centre, view.eye)) {
                ++plan.culledSmall;
            } else {
                plan.sortView.push_back({key, static_cast<int>(i)});
                used = true;
            }
        }
        // Flat things on the ground (roads, markings) throw no shadow worth a draw.
        const float top = centre.y + radius;
        // Independent of the view test, so a mesh off screen or too small to draw can still cast
        // into the picture.
        if (lightViewProjection && instance.castShadows && top > 0.3f &&
            SphereInside(lightBox, centre, radius)) {
            plan.sortCasters.push_back({key, static_cast<int>(i)});
            used = true;
        }
        if (used) {
            // Instances without overrides share their model's row; a renderer with overrides gets
            // one row for all its meshes.
            const void* owner = instance.renderer ? static_cast<const void*>(instance.renderer)
                                                  : static_cast<const void*>(instance.model);
            const auto [row, added] = plan.rows.emplace(owner, plan.paletteRows);
            if (added) {
                AppendRow(*instance.model, instance.renderer, plan.palette);
                ++plan.paletteRows;
            }
            plan.rowOf[i] = static_cast<float>(row->second);
        }
    }

    const auto byKey = [](const ModelPlan::Sorted& a, const ModelPlan::Sorted& b) {
        return a.key < b.key || (a.key == b.key && a.index < b.index);
    };
    std::sort(plan.sortView.begin(), plan.sortView.end(), byKey);
    std::sort(plan.sortCasters.begin(), plan.sortCasters.end(), byKey);
    const auto emit = [&](const std::vector<ModelPlan::Sorted>& sorted, std::vector<ModelDraw>& draws) {
        for (const ModelPlan::Sorted& s : sorted) {
            const ModelInstance& instance = instances[static_cast<std::size_t>(s.index)];
            // Taken before Pack, so it is the index this instance is about to get. Casters
            // continue after the view's: with 3 instances in view, the first caster draw starts at
            // 3.
            const int at = static_cast<int>(plan.instances.size()) / kFloatsPerModelInstance;
            if (draws.empty() || draws.back().model != instance.model || draws.back().mesh != instance.mesh) {
                draws.push_back({instance.model, instance.mesh, at, 0});
            }
            ++draws.back().count;
            Pack(plan.instances, instance.toWorld, plan.rowOf[static_cast<std::size_t>(s.index)]);
        }
    };
    emit(plan.sortView, plan.draws);
    emit(plan.sortCasters, plan.casterDraws);
    plan.drawn = static_cast<int>(plan.sortView.size());
    plan.casters = static_cast<int>(plan.sortCasters.size());
}

} // namespace engine::render_internal
