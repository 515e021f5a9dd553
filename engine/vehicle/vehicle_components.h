#pragma once
// Adds the vehicle package's component types (CarController, FollowCamera, Autopilot) to a
// registry, so that scene files can name them.

namespace engine {

class TypeRegistry;

void RegisterVehicleComponents(TypeRegistry& registry);

} // namespace engine
