/*
 * Turns two sources into one numbered stream of incidents: physics contacts, sorted by what was
 * struck, and wheel grounds, read at the fixed step. Both end in Report, which numbers, stamps and
 * stores the incident, while Since copies out what a reader has yet to see. The wheel readings
 * also feed the surface queries and a running time per surface. ReadWheels compares its findings
 * with those of the step before, so a kerb is reported on the change and not for as long as a
 * wheel stays up.
 */
#include "engine/vehicle/vehicle_incidents.h"

#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/wheel_set.h"
#include "engine/scene/world.h"
#include "engine/vehicle/car_controller.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kKmhPerMetreSecond = 3.6f;

// Clamped to 3, so that an unexpected value still lands inside the four slots of m_secondsOn.
std::size_t SurfaceIndex(Surface surface) {
    return std::min(static_cast<std::size_t>(surface), std::size_t{3});
}

// Off the road is rougher than on it: the order SurfaceNow() ranks the wheels' grounds by.
int Roughness(Surface surface) {
    switch (surface) {
    case Surface::Unknown:
        return 0;
    case Surface::Road:
        return 1;
    case Surface::Pavement:
        return 2;
    case Surface::Grass:
        return 3;
    }
    return 0;
}

} // namespace

std::string_view IncidentKindName(IncidentKind kind) {
    switch (kind) {
    case IncidentKind::Building:
        return "building";
    case IncidentKind::Prop:
        return "prop";
    case IncidentKind::Car:
        return "car";
    case IncidentKind::Cone:
        return "cone";
    case IncidentKind::Kerb:
        return "kerb";
    }
    return "building";
}

// Forgets the wheel readings but leaves m_kept and m_next alone, so numbers go on rising and a
// reader's remembered number stays good.
void VehicleIncidents::OnEnable() {
    m_onPavement = false;
    m_wheelCount = 0;
    m_surfaceNow = Surface::Unknown;
}

// Applies no strength or repeat test; the callers here make theirs first. `other` may be null, as
// it is for a wheel mounting a kerb.
void VehicleIncidents::Report(IncidentKind kind, float strengthKmh, Vec3 point, Vec3 normal,
                              SceneObject* other) {
    VehicleIncident incident;
    incident.number = m_next++;
    incident.kind = kind;
    incident.strengthKmh = strengthKmh;
    incident.time = GetWorld().Clock().Time();
    incident.point = point;
    incident.normal = normal;
    incident.other = Ref<SceneObject>(other);
    m_kept.push_back(incident);
    while (m_kept.size() > kKept) {
        m_kept.pop_front();
    }
}

std::vector<VehicleIncident> VehicleIncidents::Since(std::uint64_t number) const {
    std::vector<VehicleIncident> out;
    for (const VehicleIncident& incident : m_kept) {
        if (incident.number > number) {
            out.push_back(incident);
        }
    }
    return out;
}

// Entries from m_wheelCount up may be left over from an earlier step, so they read as Unknown.
Surface VehicleIncidents::WheelSurface(int wheel) const {
    return wheel >= 0 && wheel < m_wheelCount ? m_wheels[static_cast<std::size_t>(wheel)] : Surface::Unknown;
}

int VehicleIncidents::WheelsOn(Surface surface) const {
    int count = 0;
    for (int i = 0; i < m_wheelCount; ++i) {
        count += m_wheels[static_cast<std::size_t>(i)] == surface ? 1 : 0;
    }
    return count;
}

double VehicleIncidents::SecondsOn(Surface surface) const {
    return m_secondsOn[SurfaceIndex(surface)];
}

// Before this step: what the wheels stood on after the last one.
void VehicleIncidents::FixedUpdate() {
    ReadWheels();
}

void VehicleIncidents::ReadWheels() {
    const RigidBody* body = GetComponent<RigidBody>();
    const WheelSet* wheels = body ? WheelSet::Find(*body) : nullptr;
    // Capped at the size of m_wheels; without a body or a wheel set the count is 0 and the ground
    // reads Unknown.
    m_wheelCount = wheels ? std::min(wheels->Count(), kMaxWheels) : 0;
    bool onPavement = false;
    Surface roughest = Surface::Unknown;
    Vec3 mounted{0.0f};
    for (int i = 0; i < m_wheelCount; ++i) {
        const WheelGround ground = wheels->Ground(i);
        const Surface surface = ground.collider ? ground.collider->surface : Surface::Unknown;
        m_wheels[static_cast<std::size_t>(i)] = surface;
        // The first pavement wheel by index gives the incident its point.
        if (surface == Surface::Pavement && !onPavement) {
            onPavement = true;
            mounted = ground.point;
        }
        if (Roughness(surface) > Roughness(roughest)) {
            roughest = surface;
        }
    }
    // Must run before m_onPavement is overwritten below. A second wheel climbing up while the
    // first is still there reports nothing.
    if (onPavement && !m_onPavement) {
        const CarController* car = GetComponent<CarController>();
        // The speed is signed, so its size is taken: backing onto a kerb counts too.
        const float speed = car ? std::fabs(car->CurrentSpeed()) : 0.0f;
        if (speed >= minimumKmh) {
            Report(IncidentKind::Kerb, speed, mounted, math::kUp, nullptr);
        }
    }
    m_onPavement = onPavement;
    m_surfaceNow = roughest;
    // The whole step goes to the roughest ground: one wheel on grass and three on the road count
    // as grass.
    m_secondsOn[SurfaceIndex(roughest)] += GetWorld().Clock().FixedDeltaTime();
}

void VehicleIncidents::OnCollisionEnter(Collider& other) {
    const RigidBody* body = GetComponent<RigidBody>();
    const PhysicsWorld* physics = GetWorld().Find<PhysicsWorld>();
    if (!body || !physics) {
        return;
    }
    const std::optional<ContactInfo> contact = physics->NewContact(*body, other);
    if (!contact) {
        return; // one of the vehicle's own triggers, or a collider not of its body
    }
    // With minimumKmh at 1, closing at 0.25 m/s gives 0.9 km/h and is dropped.
    const float strength = contact->closingSpeed * kKmhPerMetreSecond;
    if (strength < minimumKmh) {
        return;
    }
    IncidentKind kind = IncidentKind::Building;
    // Tested before the body, or a cone with a rigid body would come out as a Prop or a Car.
    if (coneLayer >= 0 && other.Owner().Layer() == coneLayer) {
        kind = IncidentKind::Cone;
    } else if (const RigidBody* hit = other.AttachedRigidBody()) {
        // A kinematic body is a Car whatever its mass.
        kind = hit->IsKinematic() || hit->Mass() >= WheelSet::kGroundBodyKg ? IncidentKind::Car
                                                                            : IncidentKind::Prop;
    } else if (other.surface == Surface::Pavement) {
        kind = IncidentKind::Kerb;
    } else if (other.surface != Surface::Unknown) {
        return; // the body on the road or the grass: a scrape, not a hit
    }
    const double now = GetWorld().Clock().Time();
    // Incidents are stored in time order, so the walk from the newest can stop at the first one
    // older than kRepeatSeconds. After a 12 km/h hit, one of 9 km/h on the same object a second
    // later is dropped, while one of 15 is reported.
    for (auto it = m_kept.rbegin(); it != m_kept.rend() && now - it->time <= kRepeatSeconds; ++it) {
        if (it->other.Get() == &other.Owner() && it->strengthKmh >= strength) {
            return; // the same hit going on
        }
    }
    Report(kind, strength, contact->point, contact->normal, &other.Owner());
}

} // namespace engine
