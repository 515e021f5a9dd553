/*
 * Resets the menu's state at start, then draws the boxes and handles the buttons in each GUI pass.
 * The flag `once` links passes: the Settings button sets it, and later passes read it to show the
 * panel and its two control buttons. The buttons that lead onward all load the same level scene,
 * and the two control buttons store their choice first.
 */
#include "classic/MainMenu.h"

#include "classic/internal/native_screen.h"
#include "engine/platform/application.h"
#include "engine/scene/world.h"
#include "engine/store/progress_store.h"
#include "progress/progress_keys.h"
#include "progress/scenes.h"

void MainMenu::Describe(engine::TypeBuilder<MainMenu>& t) {
    t.Field("BackR", &MainMenu::BackR).Field("BackS", &MainMenu::BackS);
    t.Field("Panel", &MainMenu::Panel).Field("PanelS", &MainMenu::PanelS);
    t.Field("SettingsPanel", &MainMenu::SettingsPanel).Field("SettingsR", &MainMenu::SettingsR);
    t.Field("Steering", &MainMenu::Steering).Field("SteeringS", &MainMenu::SteeringS);
    t.Field("touche", &MainMenu::touche).Field("toucheS", &MainMenu::toucheS);
    t.Field("Settings", &MainMenu::Settings).Field("SettingsS", &MainMenu::SettingsS);
    t.Field("Play", &MainMenu::Play).Field("PlayS", &MainMenu::PlayS);
    t.Field("More", &MainMenu::More).Field("MoreS", &MainMenu::MoreS);
    t.Field("RateUS", &MainMenu::RateUS).Field("RateUSS", &MainMenu::RateUSS);
    t.Field("Exit", &MainMenu::Exit).Field("ExitS", &MainMenu::ExitS);
}

void MainMenu::Start() {
    once = false;
    // MenuManager reads this same key, and 0 is the value for which it shows its 4 s overlay.
    progress::SetNext(GetWorld().Get<engine::ProgressStore>(), 0);
}

void MainMenu::OnGUI() {
    engine::Gui* gui = classic_internal::BeginNativePass(*this, native_width, native_height, m_reportedNoGui);
    if (!gui) {
        return;
    }
    engine::World& world = GetWorld();
    // The choice is stored before the scene is requested, so it is already in place when the next
    // scene starts.
    auto chooseSteering = [&world](int choice) {
        progress::SetSteering(world.Get<engine::ProgressStore>(), choice);
        world.Scenes().LoadScene(scenes::kClassicLevels);
    };

    gui->Box(BackR, "", BackS);
    gui->Box(Panel, "", PanelS);
    if (once) {
        gui->Box(SettingsPanel, "", SettingsR);
    }
    // While `once` is false the button call is skipped altogether, so a hidden button can take no
    // click.
    if (once && gui->Button(Steering, "", SteeringS)) {
        chooseSteering(1);
    }
    if (once && gui->Button(touche, "", toucheS)) {
        chooseSteering(2);
    }
    if (gui->Button(Settings, "", SettingsS)) {
        // The panel checks above have already run in this pass, which is why the panel first
        // appears in the next one.
        once = true;
    }
    if (gui->Button(Play, "", PlayS)) {
        world.Scenes().LoadScene(scenes::kClassicLevels);
    }
    if (gui->Button(More, "", MoreS)) {
        world.Scenes().LoadScene(scenes::kClassicLevels);
    }
    if (gui->Button(RateUS, "", RateUSS)) {
        world.Scenes().LoadScene(scenes::kClassicLevels);
    }
    if (gui->Button(Exit, "", ExitS)) {
        // The Application is optional: in a world that has none, the world itself is asked to
        // quit.
        if (auto* app = world.Find<engine::Application>()) {
            app->Quit();
        } else {
            world.RequestQuit();
        }
    }
}
