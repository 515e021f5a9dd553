#include "ambient/AgentTraffic.h"

#include "engine/log/log.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

void AgentTraffic::Start() {
    nega = false;
    once = false;
}

void AgentTraffic::Update() {
    const PathPassenger* walked = path.Get();
    if (!walked || walked->nodes.empty()) {
        if (!m_reportedNoPath) {
            m_reportedNoPath = true;
            Logger().Error("AgentTraffic on \"{}\": {}", Owner().Path(),
                           walked ? "its path has no waypoints" : "it has no path to walk");
        }
        return;
    }

    if (CurrNodeID == 0) {
        nega = false;
        once = false;
    }

    engine::Transform& transform = GetTransform();
    const engine::Vec3 position = transform.Position();
    const engine::Vec3 d = walked->GetNodepos(CurrNodeID) - position;
    const float dt = GetWorld().Clock().DeltaTime();

    if (glm::dot(d, d) > ReachDistance) {
        const engine::Vec3 u = glm::normalize(d);
        const engine::Quat turned = engine::math::Slerp(transform.Rotation(), engine::math::LookRotation(u),
                                                        engine::math::Clamp01(rot * dt));
        // One pose write, so that a walker with a body notifies it once.
        transform.SetPositionAndRotation(position + u * speed * dt, turned);
    } else {
        CurrNodeID += nega ? -1 : 1;
    }

    if (static_cast<std::size_t>(CurrNodeID) >= walked->nodes.size()) {
        nega = true;
        if (!once) {
            CurrNodeID -= 1;
        }
        once = true;
    }
}
