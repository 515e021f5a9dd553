#pragma once
// The pause of a classic truck level: the pause button (Pause) or Escape stops the game clock (it
// runs at 0.0000001, as every pause of the game does, so waits and physics hold) and shows
// `pausePanel`; Resume, or Escape again, lets it run on; Home lets it run and leaves for the
// classic main menu (`homeScene`). The driving keys are held with the clock: nothing moves.

#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/type_info.h"
#include "progress/scenes.h"

#include <string>

class ClassicPause : public engine::Component {
public:
    static constexpr const char* kTypeName = "ClassicPause";
    static constexpr float kPausedTimeScale = 0.0000001f;
    static void Describe(engine::TypeBuilder<ClassicPause>& t) {
        t.Field("pausePanel", &ClassicPause::pausePanel);
        t.Field("pauseButton", &ClassicPause::pauseButton);
        t.Field("homeScene", &ClassicPause::homeScene);
        t.Operation("Pause", &ClassicPause::Pause);
        t.Operation("Resume", &ClassicPause::Resume);
        t.Operation("Home", &ClassicPause::Home);
    }

    void Update() override;

    void Pause();
    void Resume();
    void Home();
    bool IsPaused() const { return m_paused; }

    engine::Ref<engine::SceneObject> pausePanel;  // shown while paused
    engine::Ref<engine::SceneObject> pauseButton; // hidden while paused
    std::string homeScene = scenes::kClassicMainMenu;

private:
    bool m_paused = false;
};
