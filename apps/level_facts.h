#pragma once
// The gameplay scene's levels measured for a level designer (`busgame levels` prints them), each
// played once by the autopilot from a fresh save: the route's length, its turns, the cones that
// watch it, the time limit, the autopilot's time, and the limit over that time (a fair limit is
// 1.5 to 3 times what the autopilot needs: room for a player, not for a stroll).

#include "apps/game_boot.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace busgame {

struct LevelFacts {
    int level = 0;                 // 1-based
    float routeMetres = 0.0f;      // along the level's "Route", forwards and backwards
    int turns = 0;                 // bends of 60 degrees or more along it
    bool backsIntoBay = false;     // its last points are driven backwards
    int cones = 0;                 // objects on the watched layer (8) of the level
    float limitSeconds = 0.0f;     // the level's time limit
    bool completed = false;        // the autopilot completed it
    float autopilotSeconds = 0.0f; // from the level's start to its completion
    std::string stuck;             // where the autopilot stuck, when it did not complete
};

// Plays every level in turn, each in a fresh game on a save folder of its own under `scratch`
// (made and removed here), and measures it.
std::vector<LevelFacts> MeasureLevels(const BootOptions& boot, const std::string& scratch);

// The table `busgame levels` prints.
std::string LevelsTable(const std::vector<LevelFacts>& levels);

} // namespace busgame
