// The scene loader on arbitrary bytes, read as a scene and as a template. A refused file must say
// why; an accepted one must make its objects, write back, and read back to the very same text.

#include "engine/content/scene_file.h"
#include "engine/content/scene_writer.h"
#include "engine/scene/world.h"
#include "tests/support/probe_components.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Used for the parser's registry and for each world's own, so that a type the parser accepts is
// also known when the objects are made.
void Register(engine::TypeRegistry& types) {
    enginetest::RegisterProbeTypes(types);
}

[[noreturn]] void Fault(const char* what, const std::string& detail) {
    std::fprintf(stderr, "scene_loader_fuzz: %s\n%s\n", what, detail.c_str());
    std::abort();
}

// Each call builds its own world, so the two passes compared below share no objects. The roots are
// used only while that world is alive; the returned text outlives it.
std::string LoadAndWrite(const engine::SceneDescription& description, engine::SceneFileKind kind) {
    engine::World world;
    Register(world.Types());
    std::vector<engine::SceneObject*> roots = engine::Instantiate(world, description);
    // Both passes step once before writing, so the texts compare objects at the same age.
    world.Step();
    return engine::WriteSceneFile(roots, kind);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Built on the first input and kept for the whole run, which spares registering the types
    // again for each input.
    static engine::TypeRegistry* types = [] {
        auto* registry = new engine::TypeRegistry();
        Register(*registry);
        return registry;
    }();
    std::string_view text(reinterpret_cast<const char*>(data), size);
    for (engine::SceneFileKind kind : {engine::SceneFileKind::Scene, engine::SceneFileKind::Template}) {
        std::string error;
        auto description = engine::ParseSceneFile(text, "fuzz.json", kind, *types, error);
        if (!description) {
            // With a start position of 0, rfind can match only at the beginning, so this is a
            // prefix test.
            if (error.rfind("fuzz.json: ", 0) != 0) {
                Fault("a refused file without its message", error);
            }
            continue;
        }
        std::string written = LoadAndWrite(*description, kind);
        auto again = engine::ParseSceneFile(written, "written.json", kind, *types, error);
        if (!again) {
            Fault("what was written cannot be read back", error + "\n" + written);
        }
        std::string rewritten = LoadAndWrite(*again, kind);
        // The comparison is between the two written texts, not with the input, which may lay out
        // the same scene differently.
        if (rewritten != written) {
            Fault("read back, the objects write differently", written + "\n----\n" + rewritten);
        }
    }
    return 0;
}
