#pragma once
// The size of the screen the game is shown on, in pixels. The window sets it on every resize;
// headless runs and tests set it as they need (1920 x 1080 unless set).
//
// The insets are the screen's edges that the game's own controls keep clear of: the ad banner at
// the top, a phone's notch or rounded corners. Backgrounds still fill the whole screen; the UI
// lays its buttons and labels out inside what is left (engine/ui/ui_rect.h).

namespace engine {

struct ScreenInsets {
    float top = 0.0f; // pixels
    float bottom = 0.0f;
    float left = 0.0f;
    float right = 0.0f;
    bool operator==(const ScreenInsets&) const = default;
};

struct Display {
    Display() = default;
    Display(int widthPixels, int heightPixels) : width(widthPixels), height(heightPixels) {}

    int width = 1920;
    int height = 1080;
    ScreenInsets insets; // kept clear of the game's controls; all 0 unless set

    bool IsPortrait() const { return height > width; }
    // A new size with the insets kept: their owner (the banners' service) sets them at the start of
    // each frame, after the input has been hit-tested against the layout last drawn, which had
    // them. Assigning a fresh Display would lay that input out without the banner's strip.
    void Resize(int widthPixels, int heightPixels) {
        width = widthPixels;
        height = heightPixels;
    }
};

} // namespace engine
