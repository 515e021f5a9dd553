/*
 * Poses four limb nodes from how far the object moved since the last frame. Update smooths the
 * measured speed, eases a weight towards walking or standing, and advances a phase by the distance
 * covered; the sine of the phase times the weight sets each limb's angle on the ModelRenderer.
 */
#include "engine/model/walk_cycle.h"

#include "engine/model/model_renderer.h"
#include "engine/scene/world.h"

#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float kMovingSpeed = 0.25f; // m/s: slower than this counts as standing
constexpr const char* kLimbs[4] = {"Arm_L", "Arm_R", "Leg_L", "Leg_R"};

} // namespace

void WalkCycle::OnEnable() {
    // Forgets the old position, so a move made while disabled is not measured as a step.
    m_hasLast = false;
    m_speed = 0.0f;
}

void WalkCycle::Update() {
    auto* renderer = GetComponent<ModelRenderer>();
    const Model* model = renderer ? renderer->GetModel() : nullptr;
    if (!model) {
        return;
    }
    if (m_model != model) {
        m_model = model;
        for (std::size_t i = 0; i < m_nodes.size(); ++i) {
            m_nodes[i] = model->FindNode(kLimbs[i]);
        }
    }
    const float dt = GetWorld().Clock().DeltaTime();
    const Vec3 here = GetTransform().Position();
    if (m_hasLast && dt > 0.0f) {
        const Vec3 step = here - m_last;
        const float measured = std::sqrt(step.x * step.x + step.z * step.z) / dt;
        // A figure set down somewhere else (a teleport) is not a figure running.
        const float speed = measured > 20.0f ? 0.0f : measured;
        // Eases by elapsed time, not by frame: at dt = 1/60 it closes 1 - exp(-0.2), about 18% of
        // the gap.
        m_speed += (speed - m_speed) * (1.0f - std::exp(-12.0f * dt));
    }
    m_last = here;
    m_hasLast = true;
    if (dt <= 0.0f) {
        return; // paused: hold the pose
    }

    const bool moving = m_speed > kMovingSpeed;
    m_weight += ((moving ? 1.0f : 0.0f) - m_weight) * (1.0f - std::exp(-8.0f * dt));
    // Easing alone only approaches zero; the snap lets the exact comparison below hand the limbs
    // back to their rest pose.
    if (!moving && m_weight < 0.01f) {
        m_weight = 0.0f;
    }
    if (moving) {
        m_phase += 2.0f * std::numbers::pi_v<float> * m_speed / std::max(strideLength, 0.1f) * dt;
        m_phase = std::fmod(m_phase, 2.0f * std::numbers::pi_v<float>);
    }
    const float swing = std::sin(m_phase) * m_weight;
    // Equal signs pair Arm_L with Leg_R and Arm_R with Leg_L.
    const float angles[4] = {armSwing * swing, -armSwing * swing, -legSwing * swing, legSwing * swing};
    for (std::size_t i = 0; i < m_nodes.size(); ++i) {
        const int node = m_nodes[i];
        if (node < 0) {
            continue;
        }
        const ModelNode& rest = model->nodes[static_cast<std::size_t>(node)];
        if (m_weight == 0.0f) {
            renderer->ClearNodePose(node);
        } else {
            renderer->SetNodePose(node, rest.position,
                                  rest.rotation * math::AngleAxis(angles[i], math::kRight));
        }
    }
}

} // namespace engine
