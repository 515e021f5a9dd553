#pragma once
// Every hit of the player's coach felt: what its incident stream (engine/vehicle/vehicle_incidents.h)
// reports is heard by its strength, felt as the haptic preset, and said on the HUD in a word. The
// chase camera shakes by itself. Owned by the scene's GameManager and read once a frame.
//
//   what was met                    heard                        felt         said
//   a wall, a house, a car, a prop  "bump", or "crash" from      medium, or   "Bump!" / "Crash!"
//                                   kHardKmh, louder as harder   heavy
//   the kerb, mounted               "kerb"                       light        "Kerb!"
//   a cone                          "cone"                       light        "Cone!"
//
// Touches under kFeltKmh are heard but neither felt nor said.

#include "engine/vehicle/vehicle_incidents.h"

#include <cstdint>
#include <string>

namespace engine {
class World;
} // namespace engine

class HitFeedback {
public:
    static constexpr float kHardKmh = 15.0f;    // a crash from here
    static constexpr float kFeltKmh = 4.0f;     // felt and said from here
    static constexpr float kLoudestKmh = 40.0f; // as loud as it gets
    static constexpr double kWordSeconds = 1.2; // how long the HUD says it

    static constexpr const char* kBumpClip = "bump";
    static constexpr const char* kCrashClip = "crash";
    static constexpr const char* kKerbClip = "kerb";
    static constexpr const char* kConeClip = "cone";

    // Reads the incidents of `incidents` that came since the last call.
    void Update(engine::World& world, const engine::VehicleIncidents* incidents);

    // The word on the HUD now, empty when none is fresh; and how far it has faded (0 new, 1 gone).
    std::string WordNow(double now) const;
    float WordFade(double now) const;

    // What was felt, for tests and the report: the number of hits said.
    int HitsSaid() const { return m_hitsSaid; }

private:
    void Feel(engine::World& world, const engine::VehicleIncident& incident);

    const engine::VehicleIncidents* m_source = nullptr;
    std::uint64_t m_lastRead = 0;
    std::string m_word;
    double m_wordAt = -1.0;
    int m_hitsSaid = 0;
};
