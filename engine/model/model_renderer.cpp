/*
 * Answers what an object draws: which model, which of its nodes, in what colours and at which
 * matrices. Queries that need the model go through Resolve, which looks it up by address in the
 * world's ModelLibrary and caches it with the node index. Colour overrides are lists keyed by
 * material name, consulted before the model's own values. Node poses are kept by index and replace
 * the rest pose when NodeMatrices composes the tree.
 */
#include "engine/model/model_renderer.h"

#include "engine/log/log.h"
#include "engine/model/model_library.h"
#include "engine/scene/world.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

namespace {

// Updates the first entry of that name, the one FindOverride returns, so even a list holding a
// name twice reads back the colour just set.
void SetOverride(std::vector<MaterialColor>& list, std::string_view material, Color color) {
    for (MaterialColor& entry : list) {
        if (entry.material == material) {
            entry.color = color;
            return;
        }
    }
    list.push_back({std::string(material), color});
}

const MaterialColor* FindOverride(const std::vector<MaterialColor>& list, const std::string& material) {
    for (const MaterialColor& entry : list) {
        if (entry.material == material) {
            return &entry;
        }
    }
    return nullptr;
}

// Scales, then rotates, then moves: with scale 2, 90 degrees about +Z and position (5, 0, 0), the
// point (1, 0, 0) goes to (2, 0, 0), (0, 2, 0) and then (5, 2, 0).
Mat4 PoseMatrix(Vec3 position, Quat rotation, Vec3 scale) {
    return glm::translate(Mat4(1.0f), position) * glm::mat4_cast(rotation) * glm::scale(Mat4(1.0f), scale);
}

} // namespace

void ModelRenderer::Resolve() const {
    // A null model never counts as resolved, so a failed lookup is repeated on each call and finds
    // a model loaded later. One that was found stays until a name changes.
    if (m_model && m_resolvedModel == model && m_resolvedNode == node) {
        return;
    }
    const auto* library = GetWorld().Find<ModelLibrary>();
    m_model = library ? library->Find(model) : nullptr;
    m_resolvedModel = model;
    m_resolvedNode = node;
    // Index -1 alone is ambiguous: it stands for the whole model and for a name not found.
    // m_nodeMissing tells the two apart for IsDrawable.
    m_node = -1;
    m_nodeMissing = false;
    if (m_model && !node.empty()) {
        m_node = m_model->FindNode(node);
        m_nodeMissing = m_node < 0;
        if (m_nodeMissing && !m_warned) {
            m_warned = true;
            Logger().Warning(
                "model: the ModelRenderer on \"{}\" names node \"{}\", which \"{}\" does not have",
                Owner().Path(), node, model);
        }
    }
}

const Model* ModelRenderer::GetModel() const {
    Resolve();
    // Borrowed from m_model: the pointer is good only while this component keeps that model
    // resolved.
    return m_model.get();
}

int ModelRenderer::DrawnNode() const {
    Resolve();
    return m_node;
}

bool ModelRenderer::IsDrawable() const {
    Resolve();
    return m_model != nullptr && !m_nodeMissing;
}

void ModelRenderer::SetColor(std::string_view material, Color color) {
    SetOverride(colors, material, color);
}

void ModelRenderer::SetEmissive(std::string_view material, Color color) {
    SetOverride(emissive, material, color);
}

void ModelRenderer::ClearColor(std::string_view material) {
    // Removes every entry of the name, so no second one shows through.
    std::erase_if(colors, [&](const MaterialColor& entry) { return entry.material == material; });
}

void ModelRenderer::ClearEmissive(std::string_view material) {
    std::erase_if(emissive, [&](const MaterialColor& entry) { return entry.material == material; });
}

Color ModelRenderer::ColorOf(int material) const {
    const Model* m = GetModel();
    if (!m || material < 0 || material >= static_cast<int>(m->materials.size())) {
        return Color::White();
    }
    const ModelMaterial& source = m->materials[static_cast<std::size_t>(material)];
    // Matched by name, not index, so materials that share a name share the override.
    const MaterialColor* entry = FindOverride(colors, source.name);
    return entry ? entry->color : source.baseColor;
}

Color ModelRenderer::EmissiveOf(int material) const {
    const Model* m = GetModel();
    if (!m || material < 0 || material >= static_cast<int>(m->materials.size())) {
        return Color::Black();
    }
    const ModelMaterial& source = m->materials[static_cast<std::size_t>(material)];
    const MaterialColor* entry = FindOverride(emissive, source.name);
    return entry ? entry->color : source.emissive;
}

// Keeps one pose per node. An index the model does not have is stored but matches nothing in
// NodeMatrices.
void ModelRenderer::SetNodePose(int nodeIndex, Vec3 localPosition, Quat localRotation) {
    for (NodePose& pose : m_poses) {
        if (pose.node == nodeIndex) {
            pose.position = localPosition;
            pose.rotation = localRotation;
            return;
        }
    }
    m_poses.push_back({nodeIndex, localPosition, localRotation});
}

void ModelRenderer::ClearNodePose(int nodeIndex) {
    std::erase_if(m_poses, [&](const NodePose& pose) { return pose.node == nodeIndex; });
}

void ModelRenderer::NodeMatrices(std::vector<Mat4>& out) const {
    out.clear();
    if (!IsDrawable()) {
        return;
    }
    const Model& m = *m_model;
    out.assign(m.nodes.size(), Mat4(1.0f));
    // Nodes are stored parents first, so one pass in order composes every chain.
    const int top = m_node;
    std::vector<bool> inside(m.nodes.size(), top < 0);
    if (top >= 0) {
        inside[static_cast<std::size_t>(top)] = true;
    }
    for (std::size_t i = 0; i < m.nodes.size(); ++i) {
        const ModelNode& n = m.nodes[i];
        // The parent's flag is already final here. With nodes body, wheel (child of body) and rim
        // (child of wheel) and the wheel drawn, the flags end as false, true, true, and the body
        // keeps its identity matrix.
        if (!inside[i] && n.parent >= 0 && inside[static_cast<std::size_t>(n.parent)]) {
            inside[i] = true;
        }
        if (!inside[i]) {
            continue;
        }
        Vec3 position = n.position;
        Quat rotation = n.rotation;
        for (const NodePose& pose : m_poses) {
            if (pose.node == static_cast<int>(i)) {
                position = pose.position;
                rotation = pose.rotation;
            }
        }
        // Comes after the poses, so a posed position of the drawn node is dropped too, while its
        // posed rotation stays.
        if (static_cast<int>(i) == top) {
            position = Vec3(0.0f); // the drawn node's origin is the object's
        }
        // Only a top node takes the offset; its descendants inherit it through the parent's matrix
        // and would otherwise be shifted twice. The test also keeps a root's parent of -1 from
        // being used as an index.
        const bool isTop = static_cast<int>(i) == top || (top < 0 && n.parent < 0);
        const Mat4 local = PoseMatrix(position + (isTop ? offset : Vec3(0.0f)), rotation, n.scale);
        out[i] = isTop ? local : out[static_cast<std::size_t>(n.parent)] * local;
    }
}

} // namespace engine
