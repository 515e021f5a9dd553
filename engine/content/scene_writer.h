#pragma once
// Writes objects back in the scene-file form, for tools and for the loader's round-trip tests;
// the game itself never writes scenes at run time. Every registered field is written, so that
// reading the text back gives the same objects. References are written as paths from the
// written roots; one to an object outside them is written as null.

#include "engine/content/scene_file.h"

#include <string>
#include <vector>

namespace engine {

class SceneObject;

// A scene ({"objects": [...]}) of `roots`, or a template ({"object": {...}}) of the one root.
std::string WriteSceneFile(const std::vector<SceneObject*>& roots, SceneFileKind kind);

} // namespace engine
