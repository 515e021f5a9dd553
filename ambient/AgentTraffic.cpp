#include "ambient/AgentTraffic.h"

#include "engine/log/log.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

#include <algorithm>
#include <array>

namespace {

engine::Vec3 FlatUnit(engine::Vec3 v) {
    v.y = 0.0f;
    const float length = glm::length(v);
    return length > 1e-4f ? v / length : engine::Vec3(0.0f);
}

// Right of a direction on the ground, in the engine's left-handed frame (+Z forward, +X right).
engine::Vec3 RightOf(engine::Vec3 direction) {
    return {direction.z, 0.0f, -direction.x};
}

// Across a car's front: its middle and near both sides, so that a body off its centre line stops it too.
constexpr std::array<float, 3> kWatchLanes{-0.8f, 0.0f, 0.8f};
// Below this share of its speed a car waiting for the way ahead stands still.
constexpr float kStandShare = 0.1f;
// Frames between two looks down the road.
constexpr int kFramesPerLook = 4;
// Height of the watch above the origin (a car's origin is on the road).
constexpr float kWatchHeight = 0.8f;

} // namespace

void AgentTraffic::Start() {
    nega = false;
    once = false;
    // Cars spread along one road start on their own stretch of it.
    if (const PathPassenger* walked = path.Get(); walked && startNode > 0) {
        CurrNodeID = std::min(startNode, static_cast<std::int32_t>(walked->nodes.size()) - 1);
    }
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
    const engine::Vec3 d = Target(*walked) - position;
    const float dt = GetWorld().Clock().DeltaTime();

    if (glm::dot(d, d) > ReachDistance) {
        const engine::Vec3 u = glm::normalize(d);
        if (lookAhead <= 0.0f) {
            m_speedShare = 1.0f;
        } else if (--m_framesToWatch <= 0) {
            // A few times a second is as often as a driver looks; a car at town speed covers
            // less than a metre between looks.
            m_framesToWatch = kFramesPerLook;
            m_speedShare = ClearShare(position, u);
        }
        const engine::Quat turned = engine::math::Slerp(transform.Rotation(), engine::math::LookRotation(u),
                                                        engine::math::Clamp01(rot * dt * m_speedShare));
        // One pose write, so that a walker with a body notifies it once.
        transform.SetPositionAndRotation(position + u * speed * m_speedShare * dt, turned);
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

engine::Vec3 AgentTraffic::Target(const PathPassenger& walked) const {
    const engine::Vec3 node = walked.GetNodepos(CurrNodeID);
    const int count = static_cast<int>(walked.nodes.size());
    if (laneOffset == 0.0f || count < 2) {
        return node;
    }
    // The legs into and out of the waypoint, in the direction walked now. Waypoint 0 is always
    // walked to from waypoint 1 (the walk clears `nega` as soon as it heads there).
    const int step = nega || CurrNodeID == 0 ? -1 : 1;
    const int from = CurrNodeID - step;
    const int to = CurrNodeID + step;
    engine::Vec3 in(0.0f);
    engine::Vec3 out(0.0f);
    if (from >= 0 && from < count) {
        in = FlatUnit(node - walked.GetNodepos(from));
    }
    if (to >= 0 && to < count) {
        out = FlatUnit(walked.GetNodepos(to) - node);
    }
    if (glm::dot(in, in) == 0.0f) {
        in = out;
    }
    if (glm::dot(out, out) == 0.0f) {
        out = in;
    }
    const engine::Vec3 a = RightOf(in);
    const engine::Vec3 b = RightOf(out);
    // The mitre: as far from both legs' lane lines; a turn back on itself keeps to the leg in.
    const float join = 1.0f + glm::dot(a, b);
    const engine::Vec3 side = join > 0.3f ? (a + b) / join : a;
    return node + side * laneOffset;
}

float AgentTraffic::ClearShare(engine::Vec3 position, engine::Vec3 direction) const {
    engine::PhysicsWorld* physics = GetWorld().Find<engine::PhysicsWorld>();
    const engine::Vec3 ahead = FlatUnit(direction);
    if (!physics || glm::dot(ahead, ahead) == 0.0f) {
        return 1.0f;
    }
    const engine::Vec3 nose = position + ahead * noseDistance + engine::Vec3(0.0f, kWatchHeight, 0.0f);
    const float keep = std::clamp(keepDistance, 0.0f, lookAhead);
    const engine::RigidBody* own = GetComponent<engine::RigidBody>();
    float nearest = lookAhead;
    for (float lane : kWatchLanes) {
        const auto hit = physics->Raycast(nose + RightOf(ahead) * lane, ahead, lookAhead, engine::kAllLayers,
                                          engine::QueryTriggers::Ignore);
        // Only bodies: the road's own kerbs and houses never block a lane.
        if (hit && hit->rigidBody && hit->rigidBody != own) {
            nearest = std::min(nearest, hit->distance);
        }
    }
    if (nearest >= lookAhead) {
        return 1.0f;
    }
    const float share =
        lookAhead > keep ? std::clamp((nearest - keep) / (lookAhead - keep), 0.0f, 1.0f) : 0.0f;
    // Slowing in proportion never quite arrives: near enough, it stands.
    return share < kStandShare ? 0.0f : share;
}
