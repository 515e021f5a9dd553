#pragma once
// The immediate-mode GUI. Once per frame, in the frame's GUI step, the engine calls every
// enabled component's OnGUI between this service's OnGuiBegin and OnGuiEnd; inside, components
// draw boxes and buttons:
//
//   void OnGUI() override {
//       engine::Gui& gui = GetWorld().Get<engine::Gui>();
//       const engine::Display& screen = GetWorld().Screen();
//       gui.SetMatrix(engine::Vec2(screen.width / 1280.0f, screen.height / 800.0f));
//       gui.Box(BackR, "", BackS);
//       if (gui.Button(Play, "", PlayS)) { ... }
//   }
//
// Rectangles are in GUI units; the GUI matrix maps them to screen pixels (top-left origin, +y
// down). The matrix is the identity at the start of each pass and stays as set for the rest of
// it. A button reports true on the pass on which it is clicked: a click is a press and a
// release, both inside the button's rectangle as the matrix puts it on the screen (the point is
// taken back through the inverse of the matrix). Of the buttons that contain a click, the first
// drawn in the pass takes it, as the usual immediate-mode GUIs do; boxes do not take clicks.
//
// Clicks come from the Input service's primary pointer (the window's mouse or first finger) and,
// headless, from InjectClick, which stands for a press and release at a screen point and passes
// through the matrix like a real one. A click made before a pass is reported on that pass; one
// that no button takes is dropped at the pass's end.
//
// Keys and the game pad work its buttons too: the arrows (the d-pad) move a focus between the
// buttons of the last pass, to the nearest that way on the screen, and Return (the pad's A)
// clicks the focused one as a tap at its centre would. A pointer press drops the focus. The
// focused button's draw item says so, and the window rings it.
//
// A button held down is drawn pressed in (GuiState::Active, as the UI's buttons are: theme.h), and
// one that a touch screen's finger goes down on plays the haptics' press preset once, as the UI's
// buttons do (a mouse press is not felt).
//
// FitMatrix gives the matrix that shows a layout made for one screen size on any other: scaled
// alike both ways to fit inside the screen less its insets, and centred there.

#include "engine/gui/gui_style.h"
#include "engine/math/math.h"
#include "engine/scene/display.h"
#include "engine/scene/service.h"
#include "engine/ui/rect.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Haptics;

// One element of the GUI draw list, in pass order (later ones on top).
struct GuiDrawItem {
    bool isButton = false;
    Rect rect;       // GUI units, as drawn
    Rect screenRect; // pixels: the bounds of `rect` through the matrix
    std::string caption;
    GuiState state = GuiState::Normal;
    GuiStyleState look;      // the style's look for `state`
    float fontSizePx = 0.0f; // the style's font size through the matrix's vertical scale
    TextAlign alignment = TextAlign::Center;
    bool focused = false; // a button with the keyboard's and the pad's focus
};

// The GUI matrix that fits a `reference` sized layout (GUI units) inside `screen` less its insets,
// scaled alike both ways and centred.
Mat4 FitMatrix(const Display& screen, Vec2 reference);

class Gui : public Service {
public:
    // The GUI matrix: GUI units to screen pixels.
    void SetMatrix(const Mat4& matrix);
    // A pure scale, no translation or rotation.
    void SetMatrix(Vec2 scale);
    // FitMatrix(screen, reference); until the matrix is set again, a box that covers the whole
    // reference layout covers the whole screen, so a screen's background leaves no bars.
    void FitTo(const Display& screen, Vec2 reference);
    const Mat4& Matrix() const { return m_matrix; }

    // Draws a box. Only inside a GUI pass.
    void Box(const Rect& rect, std::string_view caption, const GuiStyle& style);
    // Draws a button; true on the pass on which it is clicked. Only inside a GUI pass.
    bool Button(const Rect& rect, std::string_view caption, const GuiStyle& style);

    // A click (press and release) at `screenPoint`, pixels, top-left origin.
    void InjectClick(Vec2 screenPoint);
    bool IsInPass() const { return m_inPass; }

    // The elements drawn on the last pass; the window draws them after the pass.
    const std::vector<GuiDrawItem>& DrawList() const { return m_drawList; }

    FrameSlot Slot() const override { return {"GUI", FramePhase::Input | FramePhase::Gui, frame_rank::kGui}; }
    void OnFrameBegin(World& world) override;
    void OnGuiBegin(World& world) override;
    void OnGuiEnd(World& world) override;

private:
    struct Click {
        Vec2 press; // screen pixels
        Vec2 release;
    };

    Rect ToScreen(const Rect& rect) const;
    Vec2 ToGui(Vec2 screenPoint) const;
    GuiDrawItem MakeItem(bool isButton, const Rect& rect, std::string_view caption, const GuiStyle& style,
                         GuiState state) const;

    Mat4 m_matrix{1.0f};
    Mat4 m_inverse{1.0f};
    std::optional<Rect> m_fitReference; // GUI units, while FitTo's matrix holds
    Rect m_fitScreen;                   // pixels
    bool m_inPass = false;
    std::vector<Click> m_pending; // made since the last pass
    std::vector<Click> m_pass;    // offered to this pass's buttons
    std::vector<GuiDrawItem> m_drawList;

    // The focus: the index of a button in pass order, -1 for none; the buttons of the last pass.
    int m_focus = -1;
    int m_buttonsThisPass = 0;
    std::vector<Rect> m_lastButtons; // screen pixels
    void MoveFocus(Vec2 direction);

    // The pointer as last sampled, screen pixels, top-left origin.
    Vec2 m_pointer{-1.0f, -1.0f};
    bool m_pointerHeld = false;
    std::optional<Vec2> m_pressPoint; // while the primary button is held
    bool m_pressByTouch = false;      // that press is a finger's
    bool m_pressFelt = false;         // and its haptic has played
    Haptics* m_haptics = nullptr;     // during a pass, when the world has them
};

} // namespace engine
