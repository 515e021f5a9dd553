#pragma once
// The districts' roads as the route guidance plans over them: for each district file of
// data/districts/ (docs/LEVEL_FILES.md) its road network (nodes and links, the yards and their
// drives) and its named bays. Read once at start-up; the game's own data, so a faulty file stops
// the start with the file and the field named, as a faulty scene does.

#include "engine/content/data_tree.h"
#include "engine/navigation/road_graph.h"
#include "engine/scene/service.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A bay a level may name, as the district describes it (metres on the ground, (x, z)).
struct DistrictBay {
    std::string name;
    engine::Vec2 mouth{0.0f};
    float headingDegrees = 0.0f; // into the bay, clockwise from +Z
    bool backwards = false;
    engine::Vec2 laneFrom{0.0f}; // backwards: the drive it is backed into from
    engine::Vec2 laneTo{0.0f};
};

struct DistrictRoads {
    engine::RoadGraph roads;
    std::vector<DistrictBay> bays;
};

// Reads the roads, yards and bays of a district file's tree. False with `error` naming the file
// (`label`) and the field ("data/districts/centre.json: roads.links[3].b: expected the id of a
// node, found \"J_9\"").
bool ReadDistrictRoads(const engine::DataValue& file, std::string_view label, DistrictRoads& out,
                       std::string& error);

class RoadNetworks final : public engine::Service {
public:
    // Every <folder>/*.json, by its name without .json; a folder that is not there holds none.
    // False with the first fault's message; nothing is kept then.
    bool ReadFolder(const std::string& folder, std::string& error);
    void Add(std::string district, DistrictRoads roads);
    // nullptr for a district it does not hold.
    const DistrictRoads* Find(std::string_view district) const;

private:
    std::map<std::string, DistrictRoads, std::less<>> m_districts;
};
