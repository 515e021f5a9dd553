#pragma once
// The classic level-complete screen, drawn with the immediate-mode GUI on a 1280 x 800 canvas
// stretched to the screen: "next" goes to the level grid "Levels" (there is no jump to the next
// level), "main" to "MainMenu". Neither touches the game clock or the progress store. Names kept
// as the game has always had them.

#include "engine/gui/gui_style.h"
#include "engine/scene/component.h"
#include "engine/scene/type_info.h"
#include "engine/ui/rect.h"

class levelcomp : public engine::Component {
public:
    static constexpr const char* kTypeName = "levelcomp";
    static void Describe(engine::TypeBuilder<levelcomp>& t);

    void OnGUI() override;

    engine::Rect BackR, PanelR, NextR, MainR;
    engine::GuiStyle BackS, PanelS, NextS, MainS;

private:
    float native_width = 1280.0f;
    float native_height = 800.0f;
    bool m_reportedNoGui = false;
};
