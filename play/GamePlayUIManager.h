#pragma once
// Names kept as the game has always had them.
//
// The in-game screens: the play overlay with its time label, pause, complete, fail, loading and
// the garage hint; the fail panel says why the level failed. Pausing sets the game clock to 0.0000001, not 0,
// so every wait is held rather than stopped; resuming sets it back to 1.
//
// It shows the level's flow (play/level_flow.h): the time left as the countdown gives it, the fail
// or complete screen when the flow says it is due, and what a completed run gave. At the end of the
// garage hint it tells the flow that the player drives to the bay.

#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/type_info.h"
#include "engine/ui/icon.h"
#include "engine/ui/text.h"
#include "play/level_flow.h"

#include <vector>

class GamePlayUIManager : public engine::Component {
public:
    static constexpr const char* kTypeName = "GamePlayUIManager";
    static void Describe(engine::TypeBuilder<GamePlayUIManager>& t);

    // The game clock while paused.
    static constexpr float kPausedTimeScale = 0.0000001f;
    // A star the run did not earn, on the complete panel's box; opaque, as an icon's overlapping
    // strokes would show.
    static constexpr engine::Color kUnearnedStar = engine::Color::FromBytes(52, 66, 88);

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
    // The coins the run earned, on the complete panel ("+505"); optional.
    engine::Ref<engine::Text> completeCoinsText;
    // The complete panel's stars, left to right: the run's lit, the rest dimmed; optional.
    std::vector<engine::Ref<engine::Icon>> completeStars;
    // The complete panel's "Next level" button: shown when the level list has a level after the one
    // played; optional.
    engine::Ref<engine::SceneObject> nextLevelButton;

    void Awake() override;
    // Stops listening to the flow: a destroyed component hears nothing more.
    void OnDestroy() override;

    void OnPauseClick();
    void OnResumeClick();
    void FailPanleShow();
    void CompPanleShow();
    void OnHomeClick();
    void OnRestartClick();
    // The level after the one played, with the bus in use: chosen as the menu chooses a level
    // ("LevelSelected"), then the gameplay scene again.
    void OnNextLevelClick();
    // Shows the garage hint; 4 s later the player drives again.
    void TakeToTheGarage();
    void RateUsButton();
    // What the run earned on the complete panel: `coins` on completeCoinsText, counted up from 0
    // over kCoinCountSeconds to the sound of coins, and `stars` (0 to 3) of completeStars lit.
    void ShowRunResult(int coins, int stars);

    static constexpr float kCoinCountSeconds = 1.0f;
    static constexpr const char* kCoinsClip = "coins";

private:
    engine::Routine takeToTheGaregeCor();
    engine::Routine CountCoinsCor(int coins);
    void OnFlow(const LevelEvent& event);

    LevelFlow::Subscription m_listening;
};
