#pragma once
// The HUD's small map: the town's roads around the coach, the coach turned to its heading and the
// goal (the stop, then the bay) as a dot, held to the map's edge while it lies beyond. The roads are
// the flat Shapes anywhere below `roadsPath` (looked up once the town is there; each a rectangle
// across the ground, turned a quarter or not), read once. The goal's dot takes the colour-safe
// markers' colours when the player chose them (read as the level starts, as the markers are). With
// the route guidance's way known, the way ahead shows as a line of dots and its next turn as an
// arrow at the corner, pointing the way out of it.

#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"
#include "engine/scene/type_info.h"
#include "engine/ui/mini_map.h"

#include <optional>
#include <string>

class RouteGuidance;

class RoadMap : public engine::Component {
public:
    static constexpr const char* kTypeName = "RoadMap";
    static void Describe(engine::TypeBuilder<RoadMap>& t);

    engine::Ref<engine::MiniMap> map;
    std::string roadsPath = "Environment/Roads";
    engine::Ref<RouteGuidance> guidance;
    float routeSpacing = 4.0f; // metres between the way's dots

    void Update() override;

private:
    static constexpr float kFlatMetres = 0.05f; // a road's surface is no thicker than this

    bool ColourSafe();
    void ReadRoads(const engine::Transform& parent, engine::MiniMap& mini);

    bool m_roadsRead = false;
    std::optional<bool> m_colourSafe;
};
