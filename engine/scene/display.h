#pragma once
// The size of the screen the game is shown on, in pixels. The window sets it on every resize;
// headless runs and tests set it as they need (1920 x 1080 unless set).

namespace engine {

struct Display {
    int width = 1920;
    int height = 1080;
};

} // namespace engine
