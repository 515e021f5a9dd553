#pragma once
// What a vehicle meets, as a stream the game turns into what the player feels: a sound by the
// hit's strength, a camera shake, the haptic preset, a word on the screen, stars lost and the
// passengers' comfort. Each hit is an incident with its kind, its strength and its game time; the
// ground under the wheels is read at every fixed step.
//
// Put it on the vehicle's object, beside its CarController and RigidBody (every bus template has
// one). It fills itself: hits as the physics world reports the vehicle's new contacts, the kerb
// and the ground from the wheels after each step. It decides nothing and changes nothing of the
// vehicle.
//
// The kinds, by what was met:
//   Building  a static collider that is not ground: houses, walls, trees, parked coaches.
//   Prop      a dynamic body lighter than WheelSet::kGroundBodyKg that gives way: lamp posts,
//             signs, bins, fences, benches.
//   Car       a kinematic body (traffic) or a dynamic one of WheelSet::kGroundBodyKg or more.
//   Cone      a collider on `coneLayer` (the watched cones; brushing one is a Cone incident too,
//             whatever the level makes of it).
//   Kerb      a wheel climbing onto the pavement while none was on it, or the body striking the
//             pavement's edge. Coming back down is no incident.
// The body touching the road or the grass (a bump's scrape) is none either.
//
// Strength: the km/h at which the vehicle and what it hit closed along the contact's normal just
// before they met, so a wall met head on at 35 km/h is a 35 km/h Building incident and a wall
// grazed at 35 km/h is a few km/h; for a wheel mounting a kerb, the vehicle's speed then. Touches
// below `minimumKmh` are not reported (a coach resting against a wall, a cone nudged at walking
// pace), nor a touch of the same object within kRepeatSeconds of the last incident with it unless
// it is harder (a knocked lamp post rolling under the coach, a wall pushed against again).
//
// Reading: incidents are numbered from 1 in the order they happened. A reader keeps the number of
// the last one it handled and asks for those after it once a frame (`Since`), so any number of
// readers (the sounds, the HUD, the camera, a score) read the same stream without taking from it.
// The last kKept are kept; a reader further behind than that misses the oldest.

#include "engine/base/ref.h"
#include "engine/math/math.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/type_info.h"

#include <array>
#include <cstdint>
#include <deque>
#include <string_view>
#include <vector>

namespace engine {

enum class IncidentKind { Building, Prop, Car, Cone, Kerb };
std::string_view IncidentKindName(IncidentKind kind); // "building", "prop", "car", "cone", "kerb"

struct VehicleIncident {
    std::uint64_t number = 0; // from 1, in the order they happened
    IncidentKind kind = IncidentKind::Building;
    float strengthKmh = 0.0f; // see the header's comment
    double time = 0.0;        // game seconds (the clock's Time) of the frame it happened in
    Vec3 point{0.0f};         // where, world axes
    // Unit, from what was hit towards the vehicle: the way the hit pushed it (kerb: up).
    Vec3 normal{0.0f, 1.0f, 0.0f};
    Ref<SceneObject> other; // the object of the collider met; absent once destroyed
};

class VehicleIncidents final : public Component {
public:
    static constexpr const char* kTypeName = "VehicleIncidents";
    static void Describe(TypeBuilder<VehicleIncidents>& t) {
        t.Field("coneLayer", &VehicleIncidents::coneLayer);
        t.Field("minimumKmh", &VehicleIncidents::minimumKmh);
    }
    static constexpr std::size_t kKept = 64;
    static constexpr double kRepeatSeconds = 1.5;
    static constexpr int kMaxWheels = 8;

    void OnEnable() override;
    void FixedUpdate() override;
    void OnCollisionEnter(Collider& other) override;

    // The incidents numbered after `number`, oldest first (Since(0): every one kept).
    std::vector<VehicleIncident> Since(std::uint64_t number) const;
    // The number of the latest incident; 0 before the first.
    std::uint64_t LastNumber() const { return m_next - 1; }

    // The ground after the last physics step. A wheel in the air stands on Surface::Unknown.
    Surface WheelSurface(int wheel) const;
    int WheelsOn(Surface surface) const;
    // The roughest ground any wheel stands on: Grass, else Pavement, else Road, else Unknown
    // (no wheel on anything said, or all in the air).
    Surface SurfaceNow() const { return m_surfaceNow; }
    // Game seconds SurfaceNow() has read `surface`, since the component was enabled.
    double SecondsOn(Surface surface) const;

    int coneLayer = -1;      // the layer of the cones a level watches; -1: none
    float minimumKmh = 1.0f; // lighter touches are not incidents

    // Adds an incident as if it had happened now (tests, tools): the stream's readers see it.
    void Report(IncidentKind kind, float strengthKmh, Vec3 point, Vec3 normal, SceneObject* other);

private:
    void ReadWheels();

    std::deque<VehicleIncident> m_kept;
    std::uint64_t m_next = 1;
    std::array<Surface, kMaxWheels> m_wheels{};
    int m_wheelCount = 0;
    bool m_onPavement = false; // some wheel stood on the pavement after the step before
    Surface m_surfaceNow = Surface::Unknown;
    std::array<double, 4> m_secondsOn{}; // by Surface
};

} // namespace engine
