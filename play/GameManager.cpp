/*
 * Carries a level from scene load to its end screen, with LevelFlow in the middle. Awake claims
 * the shared instance and subscribes, SpawnLevels chooses the level and starts the flow, and the
 * fail and complete calls only report to it. The phase change that comes back through OnFlow
 * starts the closing routine, so a direct call and a time-out take the same path. On completion
 * that routine also pays the coins, records the run and unlocks the next level.
 */
#include "play/GameManager.h"

#include "engine/media/animator.h"
#include "engine/media/audio_source.h"
#include "engine/platform/haptics.h"
#include "engine/scene/world.h"
#include "engine/store/progress_store.h"
#include "engine/vehicle/follow_camera.h"
#include "play/BusProperties.h"
#include "play/LevelProperties.h"
#include "play/level_flow.h"
#include "progress/progress_keys.h"
#include "services/GoogleAdMobController.h"

void GameManager::Describe(engine::TypeBuilder<GameManager>& t) {
    t.Field("levels", &GameManager::levels);
    t.Field("busModel", &GameManager::busModel);
    t.Field("waterSplash", &GameManager::waterSplash);
    t.Field("failSound", &GameManager::failSound);
    t.Field("confettie", &GameManager::confettie);
    t.Field("vehicleCamera", &GameManager::vehicleCamera);
    t.Field("fadeObj", &GameManager::fadeObj);
    t.Operation("SpawnLevels", &GameManager::SpawnLevels);
    // LevelFail is overloaded, so the cast picks the version without arguments for registration.
    t.Operation("LevelFail", static_cast<void (GameManager::*)()>(&GameManager::LevelFail));
    t.Operation("LevelComplete", &GameManager::LevelComplete);
    t.Operation("HighVibrate", &GameManager::HighVibrate);
    t.Operation("Vibrate", &GameManager::Vibrate);
}

void GameManager::Update() {
    // m_sounds is filled only by the manager that took the shared instance, so its presence marks
    // the active one.
    if (!m_sounds) {
        return; // not the scene's manager
    }
    const BusProperties* bus = busModel.Get();
    const auto* incidents = bus ? bus->Owner().GetComponent<engine::VehicleIncidents>() : nullptr;
    // Outside driving the feedback still updates but receives no incidents.
    m_hits.Update(GetWorld(), Flow().IsDriving() ? incidents : nullptr);
}

void GameManager::OnDestroy() {
    // The listener captured a raw this, so the subscription has to end with the component.
    m_listening.Reset();
    m_sounds.reset();
}

void GameManager::Awake() {
    // Pausing changes this scale, and neither OnHomeClick nor OnRestartClick restores it, so the
    // new scene sets it back to 1.
    GetWorld().Clock().SetTimeScale(1.0f);
    if (engine::TakeSharedInstance(instance, *this)) {
        LevelFlow& flow = Flow();
        flow.BeginLoading();
        m_listening = flow.Listen([this](const LevelEvent& event) { OnFlow(event); });
        m_sounds.emplace(GetWorld());
    }
    GoogleAdMobController::RequestBannerOnInstance();
    // The player's camera distance: nearer or farther along the same line of sight, once for this
    // load of the scene (the next load starts again from the scene's own distance).
    if (auto* store = GetWorld().Find<engine::ProgressStore>(); store && vehicleCamera) {
        const float share = progress::CameraDistance(*store);
        // One factor for both keeps their ratio and so the viewing angle: distance 10 and height 4
        // with a share of 1.5 become 15 and 6.
        vehicleCamera->distance *= share;
        vehicleCamera->height *= share;
    }
}

void GameManager::SpawnLevels() {
    if (levels.empty()) {
        Logger().Error("GameManager on \"{}\": the level list is empty, there is no level to play",
                       Owner().Path());
        return;
    }
    const int selected = progress::LevelSelected(GetWorld().Get<engine::ProgressStore>());
    LevelNumber = selected;
    if (selected < 0 || selected >= static_cast<int>(levels.size())) {
        Logger().Warning("\"LevelSelected\" is {} but the level list has {} levels; playing level 0",
                         selected, levels.size());
        // Only LevelNumber is corrected; the stored selection keeps its value. With 10 levels, a
        // stored 10 plays level 0.
        LevelNumber = 0;
    }
    LevelProperties* level = levels[static_cast<std::size_t>(LevelNumber)].Get();
    // An empty entry returns before the flow is started, so no level begins.
    if (!level) {
        Logger().Error("GameManager on \"{}\": levels[{}] names no level", Owner().Path(), LevelNumber);
        return;
    }
    // The flow starts before the level's object is activated, so code that wakes with it can
    // already find it through CurrentLevel().
    Flow().StartLevel(LevelNumber);
    level->SetStage(busModel, vehicleCamera);
    level->Owner().SetActive(true);
}

LevelFlow& GameManager::Flow() const {
    return LevelFlow::In(GetWorld());
}

LevelProperties* GameManager::CurrentLevel() const {
    const int index = Flow().LevelIndex();
    if (index < 0 || index >= static_cast<int>(levels.size())) {
        return nullptr;
    }
    return levels[static_cast<std::size_t>(index)].Get();
}

bool GameManager::HasEnded() const {
    return Flow().HasEnded();
}

FailReason GameManager::LastFailReason() const {
    return Flow().Phase() == LevelPhase::Failed ? Flow().Reason() : FailReason::Unknown;
}

void GameManager::LevelFail() {
    LevelFail(FailReason::Unknown);
}

void GameManager::LevelFail(FailReason reason) {
    // Only reports the fail. The haptic and the screen follow from OnFlow, if the flow accepts
    // this as the level's end.
    Flow().Fail(reason);
}

void GameManager::LevelComplete() {
    Flow().Complete();
}

// Every end, whoever reported it, is run here: the countdown stops, and the end's sequence begins.
void GameManager::OnFlow(const LevelEvent& event) {
    if (event.kind != LevelEvent::Kind::PhaseChanged) {
        return;
    }
    if (event.phase != LevelPhase::Completed && event.phase != LevelPhase::Failed) {
        return;
    }
    // The countdown is stopped before the closing routine starts, since CompleteCor reads the
    // elapsed time only after its two-second wait.
    if (LevelProperties* level = CurrentLevel()) {
        level->isTime = false;
    }
    if (event.phase == LevelPhase::Failed) {
        HighVibrate();
        StartRoutine(failCor());
    } else {
        StartRoutine(CompleteCor());
    }
}

void GameManager::HighVibrate() {
    // Without a haptics service the request does nothing.
    if (auto* haptics = GetWorld().Find<engine::Haptics>()) {
        haptics->Play(engine::HapticPreset::HeavyImpact);
    }
}

void GameManager::Vibrate() {
    if (auto* haptics = GetWorld().Find<engine::Haptics>()) {
        haptics->Play(engine::HapticPreset::MediumImpact);
    }
}

engine::Routine GameManager::failCor() {
    co_await engine::WaitForSeconds(kEndScreenDelaySeconds);
    Flow().ShowEndScreen();
}

engine::Routine GameManager::CompleteCor() {
    co_await engine::WaitForSeconds(kEndScreenDelaySeconds);
    LevelFlow& flow = Flow();
    // The panel is requested before the result is set, so it is already due when the coins and
    // stars arrive. No wait separates the two.
    flow.ShowEndScreen();
    engine::ProgressStore& store = GetWorld().Get<engine::ProgressStore>();
    // The reward of the level played: a "LevelSelected" outside the list played level 0, and
    // paying by the stored value would pay (or take) what no level is worth.
    const int played = flow.LevelIndex();
    const int reward = progress::LevelReward(played);
    const int before = store.GetInt(progress::kTotalCoins);
    // The first of two payments. The second multiplies with 100LL, so the product is formed in 64
    // bits before it is limited to the balance's range.
    progress::AddCoinsSaturating(store, progress::kTotalCoins, reward);
    // The further step on the balance: a hundred times the reward again, never a multiple of
    // the balance (which would leave the 32-bit range within a few levels).
    const int after = progress::AddCoinsSaturating(store, progress::kTotalCoins, 100LL * reward);
    // What the run gave, for the complete panel: the time, the stars and the coins.
    RunResult run;
    // Taken from the balances, so it shows what was really added when the total hits its limit.
    // From 500 with a reward of 100, the steps give 600 and 10600, and run.coins is 10100.
    run.coins = after - before;
    if (const LevelProperties* level = CurrentLevel()) {
        progress::RecordCompletion(store, played, level->ElapsedSeconds(), level->timedata);
        run.stars = progress::StarsForTime(level->ElapsedSeconds(), level->timedata);
        run.seconds = level->ElapsedSeconds();
        run.limitSeconds = level->timedata;
    }
    flow.SetRunResult(run);
    Logger().Info("{}  {}", store.GetInt(progress::kLevelUnlocked), store.GetInt(progress::kLevelSelected));

    const int unlocked = store.GetInt(progress::kLevelUnlocked);
    const int selected = store.GetInt(progress::kLevelSelected);
    // Replaying an earlier level unlocks nothing: selected 2 with unlocked 5 ends here, while 5
    // with 5 goes on and stores 6.
    if (selected < unlocked) {
        co_return;
    }
    Logger().Info("{}", unlocked);
    // With 10 levels, a selected 9 stores 10, the level count; a selected 10 stores nothing.
    if (selected < static_cast<int>(levels.size())) {
        Logger().Info("{}", unlocked);
        store.SetInt(progress::kLevelUnlocked, selected + 1);
        Logger().Info("{}", store.GetInt(progress::kLevelUnlocked));
    }
}
