// The glTF reader with the models table: any bytes in place of data/models/manifest.json and of a
// .glb it names must be refused with one message naming the file, or read into a model whose
// nodes, meshes and indices hold together, never crash or read past the file. LoadModelBytes is
// fed the .glb's bytes directly too, for the inputs whose table the fuzzer has not got right.
//
// The first byte chooses where the input is cut: the table before, the .glb after.

#include "engine/model/model.h"
#include "engine/model/model_library.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// One scratch folder for the whole run, in memory where the system has it.
class Scratch {
public:
    Scratch() {
        std::error_code ec;
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                               ? "/dev/shm"
                                               : std::filesystem::temp_directory_path();
        std::string pattern = (base / "busgame-fuzz-models-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        m_path = pattern;
    }
    ~Scratch() {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

const std::filesystem::path& Folder() {
    static const Scratch scratch;
    return scratch.Path();
}

void Write(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// What a model the reader took must hold: every index in its mesh, every link between nodes
// within the model.
void CheckModel(const engine::Model& model) {
    for (const engine::ModelMesh& mesh : model.meshes) {
        for (const std::uint32_t index : mesh.indices) {
            if (index >= mesh.vertices.size()) {
                __builtin_trap();
            }
        }
    }
    const auto nodeCount = static_cast<int>(model.nodes.size());
    for (std::size_t i = 0; i < model.nodes.size(); ++i) {
        const engine::ModelNode& node = model.nodes[i];
        if (node.parent >= static_cast<int>(i) || node.parent < -1 ||
            node.mesh >= static_cast<int>(model.meshes.size()) || node.mesh < -1) {
            __builtin_trap(); // parents come before their children
        }
        for (const int child : node.children) {
            if (child <= static_cast<int>(i) || child >= nodeCount) {
                __builtin_trap();
            }
        }
    }
    for (const int root : model.roots) {
        if (root < 0 || root >= nodeCount) {
            __builtin_trap();
        }
    }
    if (model.materials.size() > static_cast<std::size_t>(engine::Model::kMaxMaterials)) {
        __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::size_t cut = bytes.size() * data[0] / 256;
    const std::string_view table = bytes.substr(0, cut);
    const std::string_view glb = bytes.substr(cut);

    const std::vector<unsigned char> glbBytes(glb.begin(), glb.end());
    engine::Model direct;
    std::string error;
    if (engine::LoadModelBytes(glbBytes, "fuzz.glb", direct, error)) {
        CheckModel(direct);
    } else if (error.empty()) {
        __builtin_trap();
    }

    const std::filesystem::path& folder = Folder();
    Write(folder / "manifest.json", table);
    Write(folder / "model.glb", glb);
    std::unique_ptr<engine::ModelLibrary> library = engine::ModelLibrary::Open(folder.string(), error);
    if (!library) {
        if (error.empty()) {
            __builtin_trap();
        }
        return 0;
    }
    for (const std::string& address : library->Addresses()) {
        if (library->Load(address, error)) {
            CheckModel(*library->Find(address));
        } else if (error.empty() || library->Find(address)) {
            __builtin_trap(); // a refused model is said, and nothing of it kept
        }
    }
    return 0;
}
