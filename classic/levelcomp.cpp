/*
 * Draws two boxes and two buttons in canvas units once the shared helper has set the scale, and
 * requests a scene load when a button reports a press.
 */
#include "classic/levelcomp.h"

#include "classic/internal/native_screen.h"
#include "engine/scene/world.h"
#include "progress/scenes.h"

void levelcomp::Describe(engine::TypeBuilder<levelcomp>& t) {
    t.Field("BackR", &levelcomp::BackR).Field("BackS", &levelcomp::BackS);
    t.Field("PanelR", &levelcomp::PanelR).Field("PanelS", &levelcomp::PanelS);
    t.Field("NextR", &levelcomp::NextR).Field("NextS", &levelcomp::NextS);
    t.Field("MainR", &levelcomp::MainR).Field("MainS", &levelcomp::MainS);
}

void levelcomp::OnGUI() {
    engine::Gui* gui = classic_internal::BeginNativePass(*this, native_width, native_height, m_reportedNoGui);
    if (!gui) {
        return;
    }
    gui->Box(BackR, "", BackS);
    gui->Box(PanelR, "", PanelS);
    // The call that draws a button also reports its press, so both run on each pass; a press on
    // the first does not skip the second.
    if (gui->Button(NextR, "", NextS)) {
        GetWorld().Scenes().LoadScene(scenes::kClassicLevels);
    }
    if (gui->Button(MainR, "", MainS)) {
        GetWorld().Scenes().LoadScene(scenes::kClassicMainMenu);
    }
}
