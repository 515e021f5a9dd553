#pragma once
// The classic level grid, drawn with the immediate-mode GUI on a 1280 x 800 canvas stretched to the
// screen: a back button and ten level slots. Slot 1 is always a button; slot s (2 to 10) is a
// button while "Level" + (s - 1) holds 1 and otherwise its lock box, which ignores touches. The
// keys are read on every pass. A slot's button switches to its scene ("vesk3", "vesk4", "vesk6",
// ... "vesk13": there is no "vesk5") and sets the game clock to 1. Names kept as the game has always
// had them.

#include "engine/gui/gui_style.h"
#include "engine/scene/component.h"
#include "engine/scene/type_info.h"
#include "engine/ui/rect.h"

#include <array>
#include <string_view>

class Levels : public engine::Component {
public:
    static constexpr const char* kTypeName = "Levels";
    static void Describe(engine::TypeBuilder<Levels>& t);

    static constexpr int kSlotCount = 10;
    // The scene of slot s at index s - 1; the game-over screen restarts "Level" n with entry n - 1.
    static constexpr std::array<std::string_view, kSlotCount> kSlotScenes = {
        "vesk3", "vesk4", "vesk6", "vesk7", "vesk8", "vesk9", "vesk10", "vesk11", "vesk12", "vesk13"};

    void OnGUI() override;

    engine::Rect BackR, BackBR;
    engine::GuiStyle BackS, BackBS;
    engine::Rect Lev1, Lev2, Lev3, Lev4, Lev5, Lev6, Lev7, Lev8, Lev9, Lev10;
    engine::GuiStyle Lev1S, Lev2S, Lev3S, Lev4S, Lev5S, Lev6S, Lev7S, Lev8S, Lev9S, Lev10S;
    // Slot 1 has no lock.
    engine::Rect Lock2, Lock3, Lock4, Lock5, Lock6, Lock7, Lock8, Lock9, Lock10;
    engine::GuiStyle Lock2S, Lock3S, Lock4S, Lock5S, Lock6S, Lock7S, Lock8S, Lock9S, Lock10S;

private:
    float native_width = 1280.0f;
    float native_height = 800.0f;
    bool m_reportedNoGui = false;
};
