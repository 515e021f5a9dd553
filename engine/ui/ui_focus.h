#pragma once
// Menus by keyboard and game pad. The arrows (or the pad's d-pad and left stick) move the focus
// between the buttons a player could press now, Return (or the pad's A) presses the focused one,
// and Escape (Backspace, or the pad's B) presses the shown `cancel` button: Back, Close, No, and
// the pause button in play. The focused button draws the theme's focus ring.
//
// The buttons that can take the focus are those that are `navigable`, interactable, and that a
// press at their centre would reach (so nothing behind an open dialog). The first arrow press on
// a screen focuses its first such button in draw order; later ones move to the nearest button
// that way, favouring the ones straight ahead. A pointer press hands control back to the pointer:
// the focus and its ring go until the next arrow. Presses happen in the frame's input step, like
// a click of the pointer.

#include "engine/base/ref.h"
#include "engine/scene/service.h"

#include <vector>

namespace engine {

class Button;
class World;

class UiFocus : public Service {
public:
    enum class Move { Up, Down, Left, Right };

    explicit UiFocus(World& world) : m_world(world) {}

    // The focused button, or nullptr.
    Button* Focused() const;
    // The buttons that can take the focus now, in draw order.
    std::vector<Button*> Candidates() const;

    // What the keys and the pad do, for code and tests; each says whether it did anything.
    bool MoveFocus(Move move);
    bool PressFocused();
    bool PressCancel();
    void ClearFocus();

    FrameSlot Slot() const override { return {"UI focus", FramePhase::Input, frame_rank::kUiFocus}; }
    void OnFrameBegin(World& world) override;

private:
    void SetFocused(Button* button);

    World& m_world;
    Ref<Button> m_focused;
    int m_stickX = 0; // the left stick's last direction (-1, 0, 1), so a held stick moves once
    int m_stickY = 0;
};

} // namespace engine
