// The scene loader on arbitrary bytes, read as a scene and as a template. A refused file must say
// why; an accepted one must make its objects, write back, and read back to the very same text.

#include "engine/content/scene_file.h"
#include "engine/content/scene_writer.h"
#include "engine/engine_components.h"
#include "engine/scene/world.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

enum class Mood { Calm, Busy, Late };

// Every kind of field, and operations with every kind of argument. No hooks: the objects must
// write back as they were read.
class Probe : public engine::Component {
public:
    static constexpr const char* kTypeName = "Probe";
    static void Describe(engine::TypeBuilder<Probe>& t) {
        t.Field("count", &Probe::count);
        t.Field("speed", &Probe::speed);
        t.Field("visible", &Probe::visible);
        t.Field("label", &Probe::label);
        t.Field("offset", &Probe::offset);
        t.Field("target", &Probe::target);
        t.Field("turn", &Probe::turn);
        t.Field("tint", &Probe::tint);
        t.Field("mood", &Probe::mood, {{"Calm", 0}, {"Busy", 1}, {"Late", 2}});
        t.Field("steps", &Probe::steps);
        t.Field("grid", &Probe::grid);
        t.Field("stops", &Probe::stops);
        t.Field("other", &Probe::other);
        t.Field("partner", &Probe::partner);
        t.Field("anything", &Probe::anything);
        t.Field("onClick", &Probe::onClick);
        t.Field("onChange", &Probe::onChange);
        t.Operation("Ping", &Probe::Ping);
        t.Operation("Select", &Probe::Select);
        t.Operation("SetSpeed", &Probe::SetSpeed);
        t.Operation("Toggle", &Probe::Toggle);
        t.Operation("Say", &Probe::Say);
    }
    int count = 7;
    float speed = 1.5f;
    bool visible = true;
    std::string label;
    engine::Vec2 offset{0.0f};
    engine::Vec3 target{0.0f};
    engine::Quat turn{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Color tint;
    Mood mood = Mood::Calm;
    std::vector<int> steps;
    std::vector<std::vector<int>> grid;
    std::vector<engine::Ref<engine::SceneObject>> stops;
    engine::Ref<engine::SceneObject> other;
    engine::Ref<Probe> partner;
    engine::Ref<engine::Component> anything;
    engine::Binding onClick;
    std::vector<engine::Binding> onChange;
    void Ping() {}
    void Select(int) {}
    void SetSpeed(float) {}
    void Toggle(bool) {}
    void Say(const std::string&) {}
};

class SpecialProbe : public Probe {
public:
    static constexpr const char* kTypeName = "SpecialProbe";
};

void Register(engine::TypeRegistry& types) {
    engine::RegisterEngineComponents(types);
    types.Add<Probe>();
    types.Add<SpecialProbe>();
}

[[noreturn]] void Fault(const char* what, const std::string& detail) {
    std::fprintf(stderr, "scene_loader_fuzz: %s\n%s\n", what, detail.c_str());
    std::abort();
}

std::string LoadAndWrite(const engine::SceneDescription& description, engine::SceneFileKind kind) {
    engine::World world;
    Register(world.Types());
    std::vector<engine::SceneObject*> roots = engine::Instantiate(world, description);
    world.Step();
    return engine::WriteSceneFile(roots, kind);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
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
        if (rewritten != written) {
            Fault("read back, the objects write differently", written + "\n----\n" + rewritten);
        }
    }
    return 0;
}
