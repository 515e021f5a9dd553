#include "play/RoadMap.h"

#include "engine/media/shape.h"
#include "engine/scene/world.h"
#include "engine/ui/theme.h"
#include "play/BusProperties.h"
#include "play/GameManager.h"
#include "play/LevelProperties.h"

#include <cmath>

void RoadMap::Describe(engine::TypeBuilder<RoadMap>& t) {
    t.Field("map", &RoadMap::map);
    t.Field("roadsPath", &RoadMap::roadsPath);
}

// Every flat piece below the roads counts, at any depth: a town groups its asphalt by road and
// stretch, and the kerbs and pavements beside it stand taller than a road's surface.
void RoadMap::ReadRoads(const engine::Transform& parent, engine::MiniMap& mini) {
    for (engine::Transform* child : parent.Children()) {
        const engine::Shape* shape = child->Owner().GetComponent<engine::Shape>();
        if (shape && shape->size.y <= kFlatMetres) {
            const engine::Vec3 p = child->Position() + child->Rotation() * shape->offset;
            engine::Vec2 size{shape->size.x, shape->size.z};
            // A piece turned a quarter lies the other way across the ground.
            const float yaw = std::fmod(std::fabs(child->EulerAngles().y), 180.0f);
            if (yaw > 45.0f && yaw < 135.0f) {
                size = {size.y, size.x};
            }
            mini.roads.push_back({{p.x, p.z}, size});
        }
        ReadRoads(*child, mini);
    }
}

void RoadMap::Update() {
    engine::MiniMap* mini = map.Get();
    GameManager* manager = GameManager::instance.Get();
    BusProperties* bus = manager ? manager->busModel.Get() : nullptr;
    if (!mini || !bus) {
        return;
    }
    if (!m_roadsRead) {
        if (engine::SceneObject* roads = GetWorld().FindObject(roadsPath)) {
            m_roadsRead = true;
            ReadRoads(roads->GetTransform(), *mini);
        }
    }
    const engine::Vec3 at = bus->GetTransform().Position();
    const engine::Vec3 ahead = bus->GetTransform().Forward();
    mini->centre = {at.x, at.z};
    mini->markers.clear();
    if (LevelProperties* level = manager->CurrentLevel()) {
        const bool boarded = level->isPicked || (level->cargoObj && bus->parkingPoint == level->cargoObj);
        if (const engine::SceneObject* goal = boarded ? level->cargoObj.Get() : level->newPos.Get()) {
            const engine::Vec3 g = goal->GetTransform().Position();
            mini->markers.push_back({{g.x, g.z}, engine::theme::kAccent, engine::UiIcon::None, 0.0f, true});
        }
    }
    // Clockwise from north (+z) on the map, as the coach heads.
    const float heading = std::atan2(ahead.x, ahead.z) * 180.0f / 3.14159265f;
    mini->markers.push_back({{at.x, at.z}, engine::Color::White(), engine::UiIcon::Pointer, heading, false});
}
