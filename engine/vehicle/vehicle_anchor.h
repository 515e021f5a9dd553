#pragma once
// Keeps its object where the player's vehicle is (DrivingControls' answer), turned as it was: a rig
// that rides along with whatever bus the level loaded, such as the top view's, whose camera then
// stays above the coach. Without a player's vehicle it stays where it is.

#include "engine/scene/component.h"
#include "engine/scene/type_info.h"

namespace engine {

class VehicleAnchor final : public Component {
public:
    static constexpr const char* kTypeName = "VehicleAnchor";
    static void Describe(TypeBuilder<VehicleAnchor>&) {}

    void Update() override;
};

} // namespace engine
