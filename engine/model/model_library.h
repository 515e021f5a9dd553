#pragma once
// The game's models by address. The models table is data/models/manifest.json, which the art tool
// writes beside the .glb files it makes (tools/art/README.md): its `models` object maps each
// address ("coach_city") to an entry whose `file` names the .glb in the same folder. Using the
// art tool's own table means the addresses cannot drift from the files.
//
// The program loads every model its scenes and templates name while it checks its data at
// start-up, so a missing or damaged file stops it with one message before the first frame; after
// that, Find answers from memory. Tests add models made in code with Add.

#include "engine/model/model.h"
#include "engine/scene/service.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ModelLibrary final : public Service {
public:
    // An empty library (tests add models by hand).
    ModelLibrary() = default;
    // Reads `<folder>/manifest.json`. On failure returns nullptr and sets `error` to one message
    // naming the file: "model: [data/models/manifest.json] models.coach_city.file: expected a file
    // name, found 3".
    static std::unique_ptr<ModelLibrary> Open(const std::string& folder, std::string& error);

    // The table's file, as messages name it.
    const std::string& TableLabel() const { return m_tableLabel; }
    bool HasAddress(std::string_view address) const;
    // Every address of the table, sorted.
    std::vector<std::string> Addresses() const;

    // Reads the model at `address` unless it is loaded already. False with one message naming the
    // file when it is missing from the table, cannot be read or is damaged; nothing is kept then.
    bool Load(std::string_view address, std::string& error);
    // A loaded model, or nullptr (not in the table, or not loaded).
    std::shared_ptr<const Model> Find(std::string_view address) const;
    // Makes `model` the one at `address` (tests; a tool that makes models in code).
    void Add(std::string address, std::shared_ptr<const Model> model);

    std::size_t LoadedCount() const { return m_loaded.size(); }

private:
    std::string m_folder;
    std::string m_tableLabel;
    std::map<std::string, std::string, std::less<>> m_files; // address -> path of the .glb
    std::map<std::string, std::shared_ptr<const Model>, std::less<>> m_loaded;
};

} // namespace engine
