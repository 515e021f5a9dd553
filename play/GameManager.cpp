/*
 * Starts the chosen level and sees it through to one outcome. SpawnLevels activates the level's
 * object, whose OnEnable places the bus and starts the countdown, so busModel must be set before
 * it is called. LevelFail and LevelComplete both pass through BeginEnd, which admits the first
 * caller and stops the countdown; a routine then waits 2 s before opening a panel. On a win that
 * routine also pays coins, records the time and may raise the unlocked level in the progress
 * store.
 */
#include "play/GameManager.h"

#include "engine/media/animator.h"
#include "engine/media/audio_source.h"
#include "engine/platform/haptics.h"
#include "engine/scene/world.h"
#include "engine/store/progress_store.h"
#include "engine/vehicle/follow_camera.h"
#include "play/BusProperties.h"
#include "play/GamePlayUIManager.h"
#include "play/LevelProperties.h"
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
    t.Operation("LevelFail", static_cast<void (GameManager::*)()>(&GameManager::LevelFail));
    t.Operation("LevelComplete", &GameManager::LevelComplete);
    t.Operation("HighVibrate", &GameManager::HighVibrate);
    t.Operation("Vibrate", &GameManager::Vibrate);
}

void GameManager::Awake() {
    // Undoes the near-zero scale that a pause may have left on the world's clock before this scene
    // was loaded.
    GetWorld().Clock().SetTimeScale(1.0f);
    engine::TakeSharedInstance(instance, *this);
    GoogleAdMobController::RequestBannerOnInstance();
    // The player's camera distance: nearer or farther along the same line of sight, once for this
    // load of the scene (the next load starts again from the scene's own distance).
    if (auto* store = GetWorld().Find<engine::ProgressStore>(); store && vehicleCamera) {
        const float share = progress::CameraDistance(*store);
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
    // LevelNumber is static and keeps its value from one scene load to the next, so it is set
    // afresh before the level is activated.
    LevelNumber = selected;
    if (selected < 0 || selected >= static_cast<int>(levels.size())) {
        Logger().Warning("\"LevelSelected\" is {} but the level list has {} levels; playing level 0",
                         selected, levels.size());
        LevelNumber = 0;
    }
    LevelProperties* level = levels[static_cast<std::size_t>(LevelNumber)].Get();
    if (!level) {
        Logger().Error("GameManager on \"{}\": levels[{}] names no level", Owner().Path(), LevelNumber);
        return;
    }
    level->Owner().SetActive(true);
}

LevelProperties* GameManager::CurrentLevel() const {
    if (LevelNumber < 0 || LevelNumber >= static_cast<int>(levels.size())) {
        return nullptr;
    }
    return levels[static_cast<std::size_t>(LevelNumber)].Get();
}

bool GameManager::BeginEnd() {
    if (m_ended) {
        return false;
    }
    // Nothing sets this back to false, so a new attempt needs a new GameManager, which reloading
    // the scene brings.
    m_ended = true;
    if (LevelProperties* level = CurrentLevel()) {
        level->isTime = false;
    }
    return true;
}

const char* FailReasonText(FailReason reason) {
    switch (reason) {
    case FailReason::TimeUp:
        return "Time is up";
    case FailReason::Water:
        return "The bus went into the water";
    case FailReason::KnockedCone:
        return "You knocked over a cone";
    case FailReason::Unknown:
        break;
    }
    return "";
}

void GameManager::LevelFail() {
    LevelFail(FailReason::Unknown);
}

void GameManager::LevelFail(FailReason reason) {
    if (!BeginEnd()) {
        return;
    }
    // Stored after BeginEnd has admitted the call, so a late fail cannot replace the first cause,
    // and before the routine starts, because FailPanleShow reads it when the panel opens.
    m_failReason = reason;
    HighVibrate();
    StartRoutine(failCor());
}

void GameManager::LevelComplete() {
    if (!BeginEnd()) {
        return;
    }
    StartRoutine(CompleteCor());
}

void GameManager::HighVibrate() {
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
    co_await engine::WaitForSeconds(2.0f);
    if (GamePlayUIManager* ui = GamePlayUIManager::instance.Get()) {
        ui->FailPanleShow();
    }
}

engine::Routine GameManager::CompleteCor() {
    // The wait runs on the game clock, so a pause holds it; nothing is paid or recorded until it
    // ends.
    co_await engine::WaitForSeconds(2.0f);
    if (GamePlayUIManager* ui = GamePlayUIManager::instance.Get()) {
        ui->CompPanleShow();
    }
    engine::ProgressStore& store = GetWorld().Get<engine::ProgressStore>();
    // The reward of the level played: a "LevelSelected" outside the list played level 0, and
    // paying by the stored value would pay (or take) what no level is worth.
    const int reward = progress::LevelReward(LevelNumber);
    // Kept so that the panel shows what was really credited: a reward of 5 pays 5, then 500, and
    // after - before gives 505, or less where the balance saturates.
    const int before = store.GetInt(progress::kTotalCoins);
    progress::AddCoinsSaturating(store, progress::kTotalCoins, reward);
    // The further step on the balance: a hundred times the reward again, never a multiple of
    // the balance (which would leave the 32-bit range within a few levels).
    const int after = progress::AddCoinsSaturating(store, progress::kTotalCoins, 100LL * reward);
    // What the run gave, for the complete panel: the time, the stars and the coins.
    int stars = 0;
    if (const LevelProperties* level = CurrentLevel()) {
        // Both calls judge the elapsed time against timedata, not against TimeLimit().
        progress::RecordCompletion(store, LevelNumber, level->ElapsedSeconds(), level->timedata);
        stars = progress::StarsForTime(level->ElapsedSeconds(), level->timedata);
    }
    if (GamePlayUIManager* ui = GamePlayUIManager::instance.Get()) {
        ui->ShowRunResult(after - before, stars);
    }
    Logger().Info("{}  {}", store.GetInt(progress::kLevelUnlocked), store.GetInt(progress::kLevelSelected));

    const int unlocked = store.GetInt(progress::kLevelUnlocked);
    const int selected = store.GetInt(progress::kLevelSelected);
    // Replaying a level below the unlocked mark changes nothing: with 5 unlocked, finishing 3 ends
    // here, while finishing 5 in a longer list raises the mark to 6.
    if (selected < unlocked) {
        co_return;
    }
    Logger().Info("{}", unlocked);
    // A stored index past the end of the list played level 0, so it must not unlock anything.
    if (selected < static_cast<int>(levels.size())) {
        Logger().Info("{}", unlocked);
        store.SetInt(progress::kLevelUnlocked, selected + 1);
        Logger().Info("{}", store.GetInt(progress::kLevelUnlocked));
    }
}
