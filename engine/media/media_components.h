#pragma once
// Adds the media component types (Camera, AudioSource, Animator, ClipAnimation, ParticleSystem,
// Shape) to a registry, so that scene files can name them.

namespace engine {

class TypeRegistry;

void RegisterMediaComponents(TypeRegistry& registry);

} // namespace engine
