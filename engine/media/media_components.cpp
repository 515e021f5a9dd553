/*
 * Adds the media component types to a type registry in one call, the camera framing and the screen
 * effects among them.
 */
#include "engine/media/media_components.h"

#include "engine/media/animator.h"
#include "engine/media/audio_source.h"
#include "engine/media/camera.h"
#include "engine/media/camera_framing.h"
#include "engine/media/clip_animation.h"
#include "engine/media/particle_system.h"
#include "engine/media/screen_effects.h"
#include "engine/media/shape.h"
#include "engine/scene/type_info.h"

namespace engine {

// A new type must join this list, with its header included above, for this call to register it.
void RegisterMediaComponents(TypeRegistry& registry) {
    registry.Add<Camera>();
    registry.Add<CameraFraming>();
    registry.Add<AudioSource>();
    registry.Add<Animator>();
    registry.Add<ClipAnimation>();
    registry.Add<ParticleSystem>();
    registry.Add<ScreenFade>();
    registry.Add<ScreenConfetti>();
    registry.Add<Shape>();
}

} // namespace engine
