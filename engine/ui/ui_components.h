#pragma once
// Adds the UI component types (Canvas, UiRect, Image, Panel, Text, Button, Slider) to a registry,
// so that scene files can name them.

namespace engine {

class TypeRegistry;

void RegisterUiComponents(TypeRegistry& registry);

} // namespace engine
