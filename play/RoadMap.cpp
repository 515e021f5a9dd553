#include "play/RoadMap.h"

#include "engine/media/shape.h"
#include "engine/scene/world.h"
#include "engine/store/progress_store.h"
#include "engine/ui/theme.h"
#include "play/BusProperties.h"
#include "play/GameManager.h"
#include "play/LevelProperties.h"
#include "play/RouteGuidance.h"
#include "play/marker_colours.h"
#include "progress/progress_keys.h"

#include <algorithm>
#include <cmath>

void RoadMap::Describe(engine::TypeBuilder<RoadMap>& t) {
    t.Field("map", &RoadMap::map);
    t.Field("roadsPath", &RoadMap::roadsPath);
    t.Field("guidance", &RoadMap::guidance);
    t.Field("routeSpacing", &RoadMap::routeSpacing, engine::FieldRange::Positive());
}

bool RoadMap::ColourSafe() {
    if (!m_colourSafe) {
        auto* store = GetWorld().Find<engine::ProgressStore>();
        m_colourSafe = store && progress::ColourSafeMarkers(*store);
    }
    return *m_colourSafe;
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
    mini->route.clear();
    if (const RouteGuidance* way = guidance.Get(); way && way->Current().planned) {
        // The way ahead of the coach, as far as the map could show it.
        const engine::RoutePath& path = way->Path();
        const float end = std::min(path.Length(), way->Progress() + mini->metres * 1.5f);
        const int dots = static_cast<int>((end - way->Progress()) / routeSpacing);
        for (int k = 0; k <= dots; ++k) {
            mini->route.push_back(path.PointAt(way->Progress() + routeSpacing * static_cast<float>(k)));
        }
        if (const std::optional<engine::RouteCue>& cue = way->Current().cue;
            cue && !engine::IsGoalCue(cue->kind)) {
            const engine::Vec2 out = path.DirectionAt(cue->metres + routeSpacing * 3.0f);
            const float degrees = std::atan2(out.x, out.y) * 180.0f / 3.14159265f;
            mini->markers.push_back({cue->at, mini->routeColor, engine::UiIcon::Pointer, degrees, false});
        }
    }
    if (LevelProperties* level = manager->CurrentLevel()) {
        const bool boarded = level->isPicked || (level->cargoObj && bus->parkingPoint == level->cargoObj);
        if (const engine::SceneObject* goal = boarded ? level->cargoObj.Get() : level->newPos.Get()) {
            const engine::Vec3 g = goal->GetTransform().Position();
            // With colour-safe markers the dot takes the colour of the marker it stands for.
            const engine::Color colour = !ColourSafe() ? engine::theme::kAccent
                                         : boarded     ? marker_colours::kBay
                                                       : marker_colours::kStop;
            mini->markers.push_back({{g.x, g.z}, colour, engine::UiIcon::None, 0.0f, true});
        }
    }
    // Clockwise from north (+z) on the map, as the coach heads.
    const float heading = std::atan2(ahead.x, ahead.z) * 180.0f / 3.14159265f;
    mini->markers.push_back({{at.x, at.z}, engine::Color::White(), engine::UiIcon::Pointer, heading, false});
}
