#include "engine/model/rolling_wheels.h"

#include "engine/model/model_renderer.h"
#include "engine/scene/world.h"

#include <cmath>

namespace engine {

void RollingWheels::OnEnable() {
    m_hasLast = false;
}

void RollingWheels::Update() {
    auto* renderer = GetComponent<ModelRenderer>();
    const Model* model = renderer ? renderer->GetModel() : nullptr;
    if (!model) {
        return;
    }
    if (m_model != model) {
        m_model = model;
        m_wheels.clear();
        for (std::size_t i = 0; i < model->nodes.size(); ++i) {
            if (model->nodes[i].name.rfind("Wheel_", 0) == 0) {
                const float radius = model->SubtreeBounds(static_cast<int>(i)).Size().y * 0.5f;
                m_wheels.push_back({static_cast<int>(i), std::max(radius, 0.05f)});
            }
        }
    }
    const Transform& t = GetTransform();
    const Vec3 here = t.Position();
    if (m_hasLast) {
        const float rolled = glm::dot(here - m_last, t.Forward());
        // A car set down somewhere else in one frame has not rolled there.
        if (std::abs(rolled) < 10.0f) {
            m_turned = std::fmod(m_turned + rolled, 2.0f * 3.14159265f * 1000.0f);
        }
    }
    m_last = here;
    m_hasLast = true;
    for (const Wheel& wheel : m_wheels) {
        const ModelNode& rest = model->nodes[static_cast<std::size_t>(wheel.node)];
        // Rolling forward, the top of a wheel goes forward: a turn about +X that takes +Y to +Z.
        const float degrees = glm::degrees(m_turned / wheel.radius);
        renderer->SetNodePose(wheel.node, rest.position,
                              rest.rotation * math::AngleAxis(degrees, math::kRight));
    }
}

} // namespace engine
