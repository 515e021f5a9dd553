#pragma once
// The classic main menu, drawn with the immediate-mode GUI on a 1280 x 800 canvas stretched to the
// screen. Every element has an empty caption: its style carries its whole look. Names kept as the
// game has always had them (`touche`, `RateUS`, and `SettingsR` as the panel's style).
//
// Before its first frame it hides the settings panel and stores 0 under "Next". A click on
// `Settings` shows the panel and its two control buttons from the next pass on, for as long as the
// scene lasts; they store the control choice under "Steering" (1 wheel, 2 touch) and go on to
// "Levels", as `Play`, `More` and `RateUS` do. `Exit` quits.

#include "engine/gui/gui_style.h"
#include "engine/scene/component.h"
#include "engine/scene/type_info.h"
#include "engine/ui/rect.h"

class MainMenu : public engine::Component {
public:
    static constexpr const char* kTypeName = "MainMenu";
    static void Describe(engine::TypeBuilder<MainMenu>& t);

    void Start() override;
    void OnGUI() override;

    bool IsSettingsShown() const { return once; }

    engine::Rect BackR, Panel, SettingsPanel, Steering, touche, Settings, Play, More, RateUS, Exit;
    engine::GuiStyle BackS, PanelS, SettingsR, SteeringS, toucheS, SettingsS, PlayS, MoreS, RateUSS, ExitS;

private:
    float native_width = 1280.0f;
    float native_height = 800.0f;
    bool once = false; // the settings panel is shown
    bool m_reportedNoGui = false;
};
