#pragma once
// Shows a model of the ModelLibrary on its object: the whole model, or one node's subtree (a
// coach's `Wheel_FL` on the object the car controller spins), with colours and lights changed
// per object (a passenger's shirt, a car's paint, a lit brake light). The window draws it; headless
// runs keep it as data, so the poses and colours it would draw can be tested without a window.
//
// With `node` set, that node's origin sits on the object's origin and its own rotation and scale
// are kept; the rest of its subtree hangs below it as in the model. Without it the model's origin
// sits on the object's origin. A model or node that does not exist draws nothing (the start-up
// check refuses unknown models; a wrong node name is logged once).
//
// Nodes may be posed at run time (SetNodePose): a walking figure's limbs, a reel that turns. A
// posed node takes the given local pose instead of its rest pose.

#include "engine/math/math.h"
#include "engine/model/model.h"
#include "engine/scene/component.h"
#include "engine/scene/type_info.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A colour for the material of that name.
struct MaterialColor {
    std::string material;
    Color color = Color::White();
    bool operator==(const MaterialColor&) const = default;
};

template <>
struct FieldStruct<MaterialColor> {
    static void Describe(StructBuilder<MaterialColor>& s) {
        s.Member("material", &MaterialColor::material).Member("color", &MaterialColor::color);
    }
};

class ModelRenderer final : public Component {
public:
    static constexpr const char* kTypeName = "ModelRenderer";
    static void Describe(TypeBuilder<ModelRenderer>& t) {
        t.Field("model", &ModelRenderer::model);
        t.Field("node", &ModelRenderer::node);
        t.Field("colors", &ModelRenderer::colors);
        t.Field("emissive", &ModelRenderer::emissive);
        t.Field("castShadows", &ModelRenderer::castShadows);
        t.Field("offset", &ModelRenderer::offset);
    }

    std::string model;                   // an address of the models table ("coach_city")
    std::string node;                    // "" for the whole model, else the node whose subtree is drawn
    std::vector<MaterialColor> colors;   // base colours instead of the model's, by material name
    std::vector<MaterialColor> emissive; // light given off instead of the model's (black: none); may exceed 1
    bool castShadows = true;
    Vec3 offset{
        0.0f}; // where the model's origin sits in the object's own space (a walker carried at hip height)

    // The model, once the world's ModelLibrary has it; nullptr otherwise.
    const Model* GetModel() const;
    // The node drawn at the object's origin, or -1 for the whole model (also -1 when `node` names
    // no node; IsDrawable then says false).
    int DrawnNode() const;
    bool IsDrawable() const;

    // Replaces (or adds) the override of one material.
    void SetColor(std::string_view material, Color color);
    void SetEmissive(std::string_view material, Color color);
    // Back to the model's own colour or emission for that material.
    void ClearColor(std::string_view material);
    void ClearEmissive(std::string_view material);
    // The colour and emission the material is drawn with on this object.
    Color ColorOf(int material) const;
    Color EmissiveOf(int material) const;
    bool HasOverrides() const { return !colors.empty() || !emissive.empty(); }

    // A node's local pose instead of its rest pose, until cleared.
    void SetNodePose(int node, Vec3 localPosition, Quat localRotation);
    void ClearNodePose(int node);
    void ClearNodePoses() { m_poses.clear(); }

    // For every node of the drawn subtree, node space -> object space (identity elsewhere), the
    // node poses and the offset applied. `out` is resized to the model's node count; empty when not drawable.
    void NodeMatrices(std::vector<Mat4>& out) const;

private:
    struct NodePose {
        int node = -1;
        Vec3 position{0.0f};
        Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    void Resolve() const;

    std::vector<NodePose> m_poses;
    // The model and node resolved for the model and node names below.
    mutable std::shared_ptr<const Model> m_model;
    mutable std::string m_resolvedModel;
    mutable std::string m_resolvedNode;
    mutable int m_node = -1;
    mutable bool m_nodeMissing = false;
    mutable bool m_warned = false;
};

} // namespace engine
