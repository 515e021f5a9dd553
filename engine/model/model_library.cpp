/*
 * Keeps models by address: Open reads the folder's manifest.json into a table from address to file
 * path, without reading any model. Load parses the file behind one address and keeps the result,
 * and Find returns only what is already held, so Load must come before Find. Add places a
 * ready-made model under an address, with or without a table entry.
 */
#include "engine/model/model_library.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace engine {

namespace {

// A file name of the models folder itself: no folders, no way out of it.
bool IsPlainFileName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") {
        return false;
    }
    for (const char c : name) {
        // The cast matters where char is signed: bytes from 0x80 up, as in UTF-8 names, would be
        // negative and be refused as control characters.
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20) {
            return false;
        }
    }
    return true;
}

// A value as a message shows it: in a few words, never whole (a value nested deep takes a recursion
// as deep to print).
std::string Shown(const nlohmann::json& j) {
    if (j.is_object()) {
        return "an object of " + std::to_string(j.size()) + " members";
    }
    if (j.is_array()) {
        return "a list of " + std::to_string(j.size()) + " values";
    }
    // Only single values get here, so dump does not recurse. Text over 60 characters is cut to 57
    // plus three dots, 60 in all.
    std::string text = j.dump();
    if (text.size() > 60) {
        text = text.substr(0, 57) + "...";
    }
    return text;
}

} // namespace

std::unique_ptr<ModelLibrary> ModelLibrary::Open(const std::string& folder, std::string& error) {
    auto library = std::make_unique<ModelLibrary>();
    library->m_folder = folder;
    library->m_tableLabel = folder + "/manifest.json";
    const std::string& label = library->m_tableLabel;
    std::ifstream file(label, std::ios::binary);
    if (!file) {
        error = "model: [" + label + "] the models table cannot be opened";
        return nullptr;
    }
    std::stringstream text;
    text << file.rdbuf();
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::exception& e) { // a number past a double comes as out_of_range
        error = "model: [" + label + "] not JSON: " + e.what();
        return nullptr;
    }
    if (!root.is_object() || !root.contains("models") || !root["models"].is_object()) {
        error = "model: [" + label + "] expected {\"models\": {\"name\": {\"file\": \"name.glb\", ...}}}";
        return nullptr;
    }
    const std::string prefix = "model: [" + label + "] models.";
    for (const auto& [address, entry] : root["models"].items()) {
        // The message is started before the checks so that each failure only adds its ending; an
        // entry that passes clears it again.
        error = prefix;
        error += address;
        error += ".file: ";
        if (!entry.is_object() || !entry.contains("file")) {
            error += "missing";
            return nullptr;
        }
        const nlohmann::json& name = entry["file"];
        if (!name.is_string() || !IsPlainFileName(name.get<std::string>())) {
            error += "expected a file name of the folder, found ";
            error += Shown(name);
            return nullptr;
        }
        error.clear();
        library->m_files[address] = folder + "/" + name.get<std::string>();
    }
    return library;
}

bool ModelLibrary::HasAddress(std::string_view address) const {
    return m_files.find(address) != m_files.end() || m_loaded.find(address) != m_loaded.end();
}

// Lists each address once, even when it is both in the table and loaded.
std::vector<std::string> ModelLibrary::Addresses() const {
    std::vector<std::string> out;
    for (const auto& entry : m_files) {
        out.push_back(entry.first);
    }
    for (const auto& entry : m_loaded) {
        if (m_files.find(entry.first) == m_files.end()) {
            out.push_back(entry.first);
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

bool ModelLibrary::Load(std::string_view address, std::string& error) {
    // A model already held, whether loaded or added, is kept and its file is not read again.
    if (m_loaded.find(address) != m_loaded.end()) {
        return true;
    }
    const auto file = m_files.find(address);
    if (file == m_files.end()) {
        error = "model: [" + m_tableLabel + "] has no model \"" + std::string(address) + "\"";
        return false;
    }
    // Stored only after a successful read, so a failed address stays unloaded and can be tried
    // again.
    auto model = std::make_shared<Model>();
    if (!LoadModelFile(file->second, *model, error)) {
        return false;
    }
    m_loaded.emplace(std::string(address), std::move(model));
    return true;
}

std::shared_ptr<const Model> ModelLibrary::Find(std::string_view address) const {
    const auto found = m_loaded.find(address);
    return found == m_loaded.end() ? nullptr : found->second;
}

void ModelLibrary::Add(std::string address, std::shared_ptr<const Model> model) {
    // Replaces a model held under the same address; anyone still sharing the old one keeps it
    // alive.
    m_loaded[std::move(address)] = std::move(model);
}

} // namespace engine
