#pragma once
// Put on a vehicle the player drives (the root of every bus template): while it is enabled, its
// car controller takes the player's driving input (DrivingControls) every frame, before the
// frame's fixed steps. A car whose own object carries an enabled Autopilot is left to it.
// Disabling it (hiding the bus, leaving the level) gives the car a neutral input.

#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/type_info.h"

namespace engine {

class CarController;
struct DrivingInput;

class PlayerDriver final : public Component {
public:
    static constexpr const char* kTypeName = "PlayerDriver";
    static void Describe(TypeBuilder<PlayerDriver>& t) { t.Field("car", &PlayerDriver::car); }

    void OnEnable() override;
    void OnDisable() override;

    // The car it drives: `car`, else the one on its own object; nullptr when neither.
    CarController* Car() const;
    // Hands `input` to the car, unless an autopilot drives it. Called by DrivingControls.
    void Drive(const DrivingInput& input);
    // True while an enabled Autopilot on the car's object drives it.
    bool IsAutopiloted() const;

    Ref<CarController> car; // the car it drives; the one on its own object when unset
};

} // namespace engine
