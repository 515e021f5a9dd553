#pragma once
// The classic game-over screen, drawn with the immediate-mode GUI on a 1280 x 800 canvas stretched
// to the screen. Home goes to "MainMenu" and leaves the game clock alone; restart reads "Level"
// afresh for each n from 1 to 10 and, at the match, switches to that level's scene (the slot
// scenes of Levels: 3 gives "vesk6") and sets the game clock to 1. A "Level" outside 1 to 10
// restarts nothing. Names kept as the game has always had them.

#include "engine/gui/gui_style.h"
#include "engine/scene/component.h"
#include "engine/scene/type_info.h"
#include "engine/ui/rect.h"

class GameOver : public engine::Component {
public:
    static constexpr const char* kTypeName = "GameOver";
    static void Describe(engine::TypeBuilder<GameOver>& t);

    void OnGUI() override;

    engine::Rect Background, GameOverPanel, MainMenuR, RestartR;
    engine::GuiStyle BackgroundS, GameOverPanelS, MainMenuS, RestartS;

private:
    void Restart();

    float native_width = 1280.0f;
    float native_height = 800.0f;
    bool m_reportedNoGui = false;
};
