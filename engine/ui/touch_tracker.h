#pragma once
// Which finger holds which on-screen control (HoldButton), frame by frame, for any number of
// fingers at once. A finger that goes down on a control holds the control under it for as long as
// it stays down: sliding off releases that control, sliding onto another (from the gas to the
// brake) holds that one instead, lifting releases. A finger that went down elsewhere (a swipe of
// the camera) never holds a control, even when it passes over one. Touches that were already down
// before the tracker first saw them count as having gone down elsewhere.

#include "engine/base/ref.h"
#include "engine/ui/hold_button.h"
#include "engine/ui/rect.h"

#include <vector>

namespace engine {

struct Touch; // engine/input/input.h

struct TouchControlRect {
    HoldButton* control = nullptr;
    Rect rect; // on the screen, pixels, top-left origin (as the UI lays it out)
};

class TouchTracker {
public:
    // Updates every control of `controls` from this frame's `touches` (Input's list, positions
    // from the bottom-left) on a screen `screenHeight` pixels high. Controls absent from the list
    // (hidden) hold no finger.
    void Update(const std::vector<Touch>& touches, float screenHeight,
                const std::vector<TouchControlRect>& controls);
    // Whether `finger` went down on a control: the game's other touch handlers leave it alone.
    bool IsOnControls(int finger) const;
    // Forgets every finger and releases the controls it last updated.
    void Reset();

private:
    struct Finger {
        int id = 0;
        bool beganOnControl = false;
    };
    std::vector<Finger> m_fingers;
    std::vector<Ref<HoldButton>> m_updated; // the controls of the last Update
};

} // namespace engine
