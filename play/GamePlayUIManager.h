#pragma once
// Names kept as the game has always had them.
//
// The in-game screens: the play overlay with its time label, pause, complete, fail, loading and
// the garage hint; the fail panel says why the level failed. Pausing sets the game clock to 0.0000001, not 0,
// so every wait is held rather than stopped; resuming sets it back to 1.

#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/type_info.h"
#include "engine/ui/text.h"

class GamePlayUIManager : public engine::Component {
public:
    static constexpr const char* kTypeName = "GamePlayUIManager";
    static void Describe(engine::TypeBuilder<GamePlayUIManager>& t);

    // The game clock while paused.
    static constexpr float kPausedTimeScale = 0.0000001f;

    static inline engine::Ref<GamePlayUIManager> instance;

    engine::Ref<engine::SceneObject> pausePanel;
    engine::Ref<engine::SceneObject> completePanel;
    engine::Ref<engine::SceneObject> failPanel;
    engine::Ref<engine::SceneObject> gamePlayPanel;
    engine::Ref<engine::SceneObject> loadingPanel;
    engine::Ref<engine::Text> timeText;
    engine::Ref<engine::SceneObject> takeToTheGarageImg;
    // The fail panel's line that says why the level failed.
    engine::Ref<engine::Text> failReasonText;

    void Awake() override;

    void OnPauseClick();
    void OnResumeClick();
    void FailPanleShow();
    void CompPanleShow();
    void OnHomeClick();
    void OnRestartClick();
    // Shows the garage hint; 4 s later the player drives again.
    void TakeToTheGarage();
    void RateUsButton();

private:
    engine::Routine takeToTheGaregeCor();
};
