#pragma once
// Opening a data folder for play: the build's scene list, the scene files, the content catalogue.

#include "engine/content/data_folder.h"

#include <functional>
#include <string>
#include <string_view>

namespace engine {

class SceneDescription;
class TypeRegistry;
class World;

// A further check of each scene and template file once it has been read and checked itself (the
// models its renderers name, for one). False stops the check with the one message it sets.
using DescriptionCheck = std::function<bool(const SceneDescription& description, std::string& error)>;

// Reads the build list, every scene of the build, the catalogue and every template it names,
// each checked against `types` and then by `check` when given. Stops at the first fault: false,
// with its one message.
bool CheckGameData(const DataFolder& folder, std::string_view build, const TypeRegistry& types,
                   std::string& error, const DescriptionCheck& check = {});

// CheckGameData with the world's types; then the world plays from the folder: its build list,
// its scene files as the scene source, and a ContentCatalogue provided as a service. On failure
// the world is left as it was. Register every component type first.
bool OpenGameData(World& world, const DataFolder& folder, std::string_view build, std::string& error,
                  const DescriptionCheck& check = {});

} // namespace engine
