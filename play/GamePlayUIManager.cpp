/*
 * Switches the gameplay panels and answers their buttons. News of the level arrives as LevelFlow
 * events, and OnFlow passes each to the code that shows it: the time left, the end screen, the
 * run's result. The buttons' operations change the time scale, swap panels or load a scene. It
 * also finishes boarding: when the garage hint has had its time, it restores the driving camera
 * and controls and sends the flow on to the bay.
 */
#include "play/GamePlayUIManager.h"

#include "engine/media/audio.h"
#include "engine/platform/application.h"
#include "engine/platform/links.h"
#include "engine/scene/world.h"
#include "engine/store/progress_store.h"
#include "engine/ui/text.h"
#include "engine/ui/theme.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/follow_camera.h"
#include "play/BusProperties.h"
#include "play/GameManager.h"
#include "progress/progress_keys.h"
#include "progress/scenes.h"

#include <algorithm>
#include <cmath>
#include <string>

void GamePlayUIManager::Describe(engine::TypeBuilder<GamePlayUIManager>& t) {
    t.Field("pausePanel", &GamePlayUIManager::pausePanel);
    t.Field("completePanel", &GamePlayUIManager::completePanel);
    t.Field("failPanel", &GamePlayUIManager::failPanel);
    t.Field("gamePlayPanel", &GamePlayUIManager::gamePlayPanel);
    t.Field("loadingPanel", &GamePlayUIManager::loadingPanel);
    t.Field("timeText", &GamePlayUIManager::timeText);
    t.Field("takeToTheGarageImg", &GamePlayUIManager::takeToTheGarageImg);
    t.Field("failReasonText", &GamePlayUIManager::failReasonText);
    t.Field("completeCoinsText", &GamePlayUIManager::completeCoinsText);
    t.Field("completeStars", &GamePlayUIManager::completeStars);
    t.Field("nextLevelButton", &GamePlayUIManager::nextLevelButton);
    t.Operation("OnPauseClick", &GamePlayUIManager::OnPauseClick);
    t.Operation("OnResumeClick", &GamePlayUIManager::OnResumeClick);
    t.Operation("FailPanleShow", &GamePlayUIManager::FailPanleShow);
    t.Operation("CompPanleShow", &GamePlayUIManager::CompPanleShow);
    t.Operation("OnHomeClick", &GamePlayUIManager::OnHomeClick);
    t.Operation("OnRestartClick", &GamePlayUIManager::OnRestartClick);
    t.Operation("OnNextLevelClick", &GamePlayUIManager::OnNextLevelClick);
    t.Operation("TakeToTheGarage", &GamePlayUIManager::TakeToTheGarage);
    t.Operation("RateUsButton", &GamePlayUIManager::RateUsButton);
}

void GamePlayUIManager::OnDestroy() {
    m_listening.Reset();
}

void GamePlayUIManager::Awake() {
    // Only the manager that takes the shared instance listens, so a second one does not react to
    // the same events.
    if (engine::TakeSharedInstance(instance, *this)) {
        m_listening = LevelFlow::In(GetWorld()).Listen([this](const LevelEvent& event) { OnFlow(event); });
    }
}

void GamePlayUIManager::OnFlow(const LevelEvent& event) {
    switch (event.kind) {
    case LevelEvent::Kind::EndScreenDue:
        // The phase carried by the event picks the panel; with any other phase none opens.
        if (event.phase == LevelPhase::Failed) {
            FailPanleShow();
        } else if (event.phase == LevelPhase::Completed) {
            CompPanleShow();
        }
        return;
    case LevelEvent::Kind::RunResultSet:
        ShowRunResult(event.run.coins, event.run.stars);
        return;
    case LevelEvent::Kind::TimeLeftShown:
        if (timeText) {
            timeText->text = event.timeLeft;
        }
        return;
    // Neither needs drawing here. After boarding, AttachPolly calls TakeToTheGarage directly
    // instead.
    case LevelEvent::Kind::PhaseChanged:
    case LevelEvent::Kind::PassengersAboard:
        return;
    }
}

void GamePlayUIManager::OnPauseClick() {
    // This scale belongs to the world's clock, so it affects everything timed by it until
    // OnResumeClick or the next GameManager::Awake sets 1.
    GetWorld().Clock().SetTimeScale(kPausedTimeScale);
    engine::SetActiveIfSet(gamePlayPanel, false);
    engine::SetActiveIfSet(pausePanel, true);
}

void GamePlayUIManager::OnResumeClick() {
    GetWorld().Clock().SetTimeScale(1.0f);
    engine::SetActiveIfSet(gamePlayPanel, true);
    engine::SetActiveIfSet(pausePanel, false);
}

void GamePlayUIManager::FailPanleShow() {
    if (failReasonText) {
        const LevelFlow& flow = LevelFlow::In(GetWorld());
        // The reason is read from the flow because this is also a registered operation and can run
        // without an event. If the level has not failed, the Unknown wording is used.
        failReasonText->text =
            FailReasonText(flow.Phase() == LevelPhase::Failed ? flow.Reason() : FailReason::Unknown);
    }
    engine::SetActiveIfSet(gamePlayPanel, false);
    engine::SetActiveIfSet(failPanel, true);
}

namespace {

// The level after the one the flow played, or -1 when it was the last of the list.
int NextLevel(engine::World& world) {
    const GameManager* manager = GameManager::instance.Get();
    // With 10 levels, playing 8 gives 9, and playing 9 gives 10, which is outside the list and
    // becomes -1. A flow index of -1 gives 0, which the next > 0 test rejects.
    const int next = LevelFlow::In(world).LevelIndex() + 1;
    return manager && next > 0 && next < static_cast<int>(manager->levels.size()) ? next : -1;
}

} // namespace

void GamePlayUIManager::CompPanleShow() {
    engine::SetActiveIfSet(gamePlayPanel, false);
    engine::SetActiveIfSet(completePanel, true);
    // The button is hidden after the last level, and OnNextLevelClick tests again because it can
    // be called without it.
    engine::SetActiveIfSet(nextLevelButton, NextLevel(GetWorld()) >= 0);
}

void GamePlayUIManager::OnHomeClick() {
    GetWorld().Scenes().LoadScene(scenes::kFrontEndBuildIndex);
}

void GamePlayUIManager::OnRestartClick() {
    // The stored selection is left alone, so the reloaded scene picks the same level.
    GetWorld().Scenes().LoadScene(GetWorld().Scenes().ActiveBuildIndex());
}

void GamePlayUIManager::OnNextLevelClick() {
    const int next = NextLevel(GetWorld());
    if (next < 0) {
        Logger().Warning("OnNextLevelClick: the level played is the last; staying on the complete screen");
        return;
    }
    // Stored before the load, because SpawnLevels in the reloaded scene reads the selection from
    // the store.
    progress::SetLevelSelected(GetWorld().Get<engine::ProgressStore>(), next);
    GetWorld().Scenes().LoadScene(GetWorld().Scenes().ActiveBuildIndex());
}

void GamePlayUIManager::ShowRunResult(int coins, int stars) {
    if (completeCoinsText) {
        // The count, and the coin sound with it, runs only when there is a text to show it.
        completeCoinsText->text = "+0";
        StartRoutine(CountCoinsCor(coins));
    }
    for (std::size_t i = 0; i < completeStars.size(); ++i) {
        if (engine::Icon* star = completeStars[i].Get()) {
            // With 2 stars earned out of 3 icons, indices 0 and 1 get the accent and index 2 the
            // unearned colour.
            star->color = static_cast<int>(i) < stars ? engine::theme::kAccent : kUnearnedStar;
        }
    }
}

engine::Routine GamePlayUIManager::CountCoinsCor(int coins) {
    // A run that gave nothing is silent, but the count below still runs.
    if (coins > 0) {
        if (auto* audio = GetWorld().Find<engine::Audio>()) {
            audio->PlayOneShot(kCoinsClip);
        }
    }
    const double began = GetWorld().Clock().Time();
    for (;;) {
        // Progress follows the clock rather than the number of frames, and the cap at 1 makes the
        // last step exact: 10100 coins show 5050 at half time and 10100 at the end.
        const double share = std::min(1.0, (GetWorld().Clock().Time() - began) / kCoinCountSeconds);
        // Checked on each pass, as the text may disappear between frames.
        if (completeCoinsText) {
            completeCoinsText->text =
                "+" + std::to_string(static_cast<long long>(std::llround(coins * share)));
        }
        // Tested after the text is written, so the full sum is shown before the routine ends.
        if (share >= 1.0) {
            co_return;
        }
        co_await engine::WaitForSeconds(0.0f); // the next frame
    }
}

void GamePlayUIManager::TakeToTheGarage() {
    engine::SetActiveIfSet(takeToTheGarageImg, true);
    StartRoutine(takeToTheGaregeCor());
}

void GamePlayUIManager::RateUsButton() {
    auto* app = GetWorld().Find<engine::Application>();
    auto* links = GetWorld().Find<engine::Links>();
    // Both services are needed: the application's settings hold the store page and the links
    // service opens it.
    if (!app || !links) {
        Logger().Warning("RateUsButton: no links service, the store page is not opened");
        return;
    }
    links->OpenUrl(app->GetSettings().links.storePage);
}

engine::Routine GamePlayUIManager::takeToTheGaregeCor() {
    // The bus stays without control for these four seconds, since HaltBus took it at the stop.
    co_await engine::WaitForSeconds(4.0f);
    engine::SetActiveIfSet(takeToTheGarageImg, false);
    // Looked up after the wait, so no raw pointer is held across it. If the manager is gone, the
    // flow is not moved on either.
    GameManager* manager = GameManager::instance.Get();
    if (!manager) {
        co_return;
    }
    // The driving camera is switched on before the close-up is switched off.
    if (manager->vehicleCamera) {
        manager->vehicleCamera->Owner().SetActive(true);
    }
    if (BusProperties* bus = manager->busModel.Get()) {
        engine::SetActiveIfSet(bus->busCamera, false);
        if (bus->vehicleController) {
            // Turns back on the two switches that HaltBus turned off.
            bus->vehicleController->canControl = true;
            bus->vehicleController->engineRunning = true;
        }
    }
    // Comes last, so the cameras and controls are already restored when the flow is told to go on
    // to the bay.
    LevelFlow::In(GetWorld()).DriveToBay();
}
