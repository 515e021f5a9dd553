#pragma once
// A vehicle's lamps on its model: the brake lights glow while it brakes (the driver's brake, the
// handbrake, throttle against the way it rolls, or the game's stop values), and the indicators
// flash together while the game holds it at a stand (boarding, parking). Head and tail lights and
// the destination sign glow as the model's own materials do. Works on the materials "BrakeLight"
// and "Indicator" of `body` (tools/art/README.md names them).

#include "engine/base/ref.h"
#include "engine/math/math.h"
#include "engine/scene/component.h"
#include "engine/scene/type_info.h"

namespace engine {

class CarController;
class ModelRenderer;

class VehicleLights final : public Component {
public:
    static constexpr const char* kTypeName = "VehicleLights";
    // Beside the types of its references (the model, the car), which this header only names.
    static void Describe(TypeBuilder<VehicleLights>& t);

    void Update() override;

    Ref<ModelRenderer> body;                   // the model with the lamps
    Ref<CarController> car;                    // the vehicle; the one on its own object when unset
    Color brakeGlow{2.4f, 0.18f, 0.12f, 1.0f}; // the brake lights lit (above 1: brighter than paint)
    Color hazardGlow{1.8f, 0.85f, 0.1f, 1.0f}; // the indicators' flash

    bool IsBraking() const { return m_braking; }
    bool IsFlashing() const { return m_hazard; }

private:
    bool m_braking = false;
    bool m_hazard = false;
    bool m_shownBraking = false;
    bool m_shownLit = false;
    float m_flash = 0.0f; // game seconds into the flash cycle
};

} // namespace engine
