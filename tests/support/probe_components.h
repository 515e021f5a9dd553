#pragma once
// Components that exercise the scene files: Probe has one field of every kind the files can set and
// operations with every kind of argument, and records what its lifecycle saw; SpecialProbe derives
// from it (a Ref<Probe> field may point at one); Marker carries a note. Shared by the content tests,
// the scene-loader fuzz target and the benchmarks, so that they all load the same kinds of field.

#include "engine/engine_components.h"
#include "engine/scene/world.h"

#include <string>
#include <vector>

namespace enginetest {

enum class Mood { Calm, Busy, Late };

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
    std::string label = "probe";
    engine::Vec2 offset{0.0f};
    engine::Vec3 target{0.0f};
    engine::Quat turn{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Color tint = engine::Color::White();
    Mood mood = Mood::Calm;
    std::vector<int> steps;
    std::vector<std::vector<int>> grid;
    std::vector<engine::Ref<engine::SceneObject>> stops;
    engine::Ref<engine::SceneObject> other;
    engine::Ref<Probe> partner;
    engine::Ref<engine::Component> anything;
    engine::Binding onClick;
    std::vector<engine::Binding> onChange;

    // What the lifecycle saw, and the calls of bound operations.
    int countAtAwake = -1;
    bool partnerAtAwake = false;
    int awakeCalls = 0;
    int enableCalls = 0;
    std::vector<std::string> calls;

    void Awake() override {
        ++awakeCalls;
        countAtAwake = count;
        partnerAtAwake = static_cast<bool>(partner);
    }
    void OnEnable() override { ++enableCalls; }

    void Ping() { calls.push_back("Ping"); }
    void Select(int n) { calls.push_back("Select " + std::to_string(n)); }
    void SetSpeed(float v) { calls.push_back("SetSpeed " + std::to_string(v)); }
    void Toggle(bool v) { calls.push_back(v ? "Toggle on" : "Toggle off"); }
    void Say(const std::string& s) { calls.push_back("Say " + s); }
};

// A type derived from Probe: a Ref<Probe> field may point at one.
class SpecialProbe : public Probe {
public:
    static constexpr const char* kTypeName = "SpecialProbe";
};

class Marker : public engine::Component {
public:
    static constexpr const char* kTypeName = "Marker";
    static void Describe(engine::TypeBuilder<Marker>& t) { t.Field("note", &Marker::note); }
    std::string note;
};

// The engine's components and these.
inline void RegisterProbeTypes(engine::TypeRegistry& types) {
    engine::RegisterEngineComponents(types);
    types.Add<Probe>();
    types.Add<SpecialProbe>();
    types.Add<Marker>();
}

} // namespace enginetest
