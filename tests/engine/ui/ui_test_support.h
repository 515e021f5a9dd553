#pragma once
// A small UI for the UI tests: a 1920 x 1080 screen, a canvas with the reference resolution of
// the screen (scale 1), and helpers to add widgets with a rectangle.

#include "engine/input/input.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/panel.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_events.h"
#include "engine/ui/ui_rect.h"
#include "tests/support/engine_test.h"

#include <string>
#include <vector>

namespace uitest {

// Records the calls its bound operations receive.
class Recorder : public engine::Component {
public:
    static constexpr const char* kTypeName = "Recorder";
    static void Describe(engine::TypeBuilder<Recorder>& t) {
        t.Operation("Mark", &Recorder::Mark);
        t.Operation("Volume", &Recorder::Volume);
        t.Operation("Fail", &Recorder::Fail);
    }
    void Mark(int n) { calls.push_back("bound " + std::to_string(n)); }
    void Volume(float v) { volumes.push_back(v); }
    void Fail() { throw std::runtime_error("listener broke"); }

    std::vector<std::string> calls;
    std::vector<float> volumes;
};

inline engine::Binding Bind(engine::Component& target, std::string operation, engine::OpArg argument = {}) {
    return engine::Binding{engine::Ref<engine::Component>(target), std::move(operation), std::move(argument)};
}

class UiTest : public enginetest::EngineTest {
protected:
    UiTest() {
        world().Screen() = engine::Display{1920, 1080};
        m_canvas = &world().CreateObject("Canvas");
        m_canvas->AddComponent<engine::Canvas>();
        m_recorderObject = &world().CreateObject("Recorder");
        m_recorder = &m_recorderObject->AddComponent<Recorder>();
    }

    engine::SceneObject& canvas() { return *m_canvas; }
    Recorder& recorder() { return *m_recorder; }

    // An object under `parent` (the canvas by default) with a fixed rectangle.
    engine::SceneObject& Place(const std::string& name, engine::Rect rect,
                               engine::SceneObject* parent = nullptr) {
        auto& object = world().CreateObject(name, parent ? parent : m_canvas);
        auto& layout = object.AddComponent<engine::UiRect>();
        layout.position = {rect.x, rect.y};
        layout.size = {rect.width, rect.height};
        return object;
    }
    engine::Button& AddButton(const std::string& name, engine::Rect rect,
                              engine::SceneObject* parent = nullptr) {
        return Place(name, rect, parent).AddComponent<engine::Button>();
    }

    engine::Input& ProvideInput() {
        return world().Provide<engine::Input>(std::make_unique<engine::Input>());
    }
    engine::UiEvents& ProvideUiEvents() {
        return world().Provide<engine::UiEvents>(std::make_unique<engine::UiEvents>(world()));
    }
    // Input positions count y up from the bottom of the screen.
    static engine::Vec2 FromTop(engine::Vec2 p) { return {p.x, 1080.0f - p.y}; }

private:
    engine::SceneObject* m_canvas = nullptr;
    engine::SceneObject* m_recorderObject = nullptr;
    Recorder* m_recorder = nullptr;
};

} // namespace uitest
