/*
 * Draws the game-over boxes and two buttons in one GUI pass and acts on a click within that pass.
 * One button loads the main menu directly; the other goes through Restart, which looks up the
 * scene in the table that the level grid uses for its slots.
 */
#include "classic/GameOver.h"

#include "classic/Levels.h"
#include "classic/internal/native_screen.h"
#include "engine/scene/world.h"
#include "engine/store/progress_store.h"
#include "progress/progress_keys.h"
#include "progress/scenes.h"

void GameOver::Describe(engine::TypeBuilder<GameOver>& t) {
    t.Field("Background", &GameOver::Background).Field("BackgroundS", &GameOver::BackgroundS);
    t.Field("GameOverPanel", &GameOver::GameOverPanel).Field("GameOverPanelS", &GameOver::GameOverPanelS);
    t.Field("MainMenuR", &GameOver::MainMenuR).Field("MainMenuS", &GameOver::MainMenuS);
    t.Field("RestartR", &GameOver::RestartR).Field("RestartS", &GameOver::RestartS);
}

void GameOver::OnGUI() {
    engine::Gui* gui = classic_internal::BeginNativePass(*this, native_width, native_height, m_reportedNoGui);
    if (!gui) {
        return;
    }
    gui->Box(Background, "", BackgroundS);
    gui->Box(GameOverPanel, "", GameOverPanelS);
    if (gui->Button(MainMenuR, "", MainMenuS)) {
        GetWorld().Scenes().LoadScene(scenes::kClassicMainMenu);
    }
    if (gui->Button(RestartR, "", RestartS)) {
        Restart();
    }
}

void GameOver::Restart() {
    engine::World& world = GetWorld();
    engine::ProgressStore& store = world.Get<engine::ProgressStore>();
    for (int n = 1; n <= Levels::kSlotCount; ++n) {
        // n counts from 1 and the table from 0: a stored 4 matches at n = 4 and loads entry 3,
        // "vesk7". The loop bounds keep the index within 0 to 9.
        if (progress::Level(store) == n) {
            world.Scenes().LoadScene(Levels::kSlotScenes[static_cast<std::size_t>(n - 1)]);
            world.Clock().SetTimeScale(1.0f);
        }
    }
}
