/*
 * Works out from the car's state, once a frame, whether it is braking and whether it is being
 * held, and shows that as glow on two of the model's materials. Braking is a plain on or off,
 * while the hazard state also runs a flash timer on the game clock. What was last shown is
 * remembered apart from what is wanted now, so the renderer is called on changes alone.
 */
#include "engine/vehicle/vehicle_lights.h"

#include "engine/model/model_renderer.h"
#include "engine/scene/world.h"
#include "engine/vehicle/car_controller.h"

#include <cmath>

namespace engine {

void VehicleLights::Describe(TypeBuilder<VehicleLights>& t) {
    t.Field("body", &VehicleLights::body);
    t.Field("car", &VehicleLights::car);
    t.Field("brakeGlow", &VehicleLights::brakeGlow);
    t.Field("hazardGlow", &VehicleLights::hazardGlow);
}

namespace {

constexpr float kFlashSeconds = 0.8f; // a full on-and-off of the indicators
constexpr float kRollingKmh = 1.0f;

} // namespace

void VehicleLights::Update() {
    const CarController* vehicle = car.Get() ? car.Get() : GetComponent<CarController>();
    ModelRenderer* lamps = body.Get();
    if (!vehicle || !lamps) {
        return;
    }
    const float speed = vehicle->CurrentSpeed();
    const DrivingInput& input = vehicle->Input();
    const bool obeying = vehicle->IsObeyingInput();
    // Throttle against the roll: -0.5 at 20 km/h counts as braking, but at 0.5 km/h it does not,
    // so pulling away backwards from rest leaves the lamps dark.
    const bool against = obeying && ((input.throttle < -0.05f && speed > kRollingKmh) ||
                                     (input.throttle > 0.05f && speed < -kRollingKmh));
    m_braking = vehicle->brakeInput > 0.05f || vehicle->handbrakeInput > 0.05f || against;
    m_hazard = !vehicle->canControl && !vehicle->engineRunning;
    // Back to 0 when the hazards end, so the next flashing starts with the lit half: 0.4 s on,
    // then 0.4 s off.
    m_flash = m_hazard ? std::fmod(m_flash + GetWorld().Clock().DeltaTime(), kFlashSeconds) : 0.0f;
    const bool lit = m_hazard && m_flash < kFlashSeconds * 0.5f;

    // Only a change is written, so the renderer's colours are left alone on most frames.
    if (m_braking != m_shownBraking) {
        m_shownBraking = m_braking;
        if (m_braking) {
            lamps->SetEmissive("BrakeLight", brakeGlow);
        } else {
            lamps->ClearEmissive("BrakeLight");
        }
    }
    if (lit != m_shownLit) {
        m_shownLit = lit;
        if (lit) {
            lamps->SetEmissive("Indicator", hazardGlow);
        } else {
            lamps->ClearEmissive("Indicator");
        }
    }
}

} // namespace engine
