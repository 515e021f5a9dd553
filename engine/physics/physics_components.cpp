#include "engine/physics/physics_components.h"

#include "engine/media/animator.h"
#include "engine/media/audio_source.h"
#include "engine/media/camera.h"
#include "engine/media/clip_animation.h"
#include "engine/media/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/type_info.h"
#include "engine/vehicle/autopilot.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/follow_camera.h"

namespace engine {

void RegisterPhysicsComponents(TypeRegistry& registry) {
    registry.Add<RigidBody>();
    registry.Add<BoxCollider>();
    registry.Add<SphereCollider>();
    registry.Add<CapsuleCollider>();
    registry.Add<CarController>();
    registry.Add<FollowCamera>();
    registry.Add<Autopilot>();
    registry.Add<Camera>();
    registry.Add<AudioSource>();
    registry.Add<Animator>();
    registry.Add<ClipAnimation>();
    registry.Add<ParticleSystem>();
}

} // namespace engine
