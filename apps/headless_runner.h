#pragma once
// `busgame --headless [--frames N]`: the game without a window, no one at the controls.

#include "apps/game_boot.h"

#include <iosfwd>

namespace busgame {

// Runs `frames` frames (0: until the game quits or has nothing left to play). 0 on a clean run,
// 1 when the game did not boot.
int RunHeadless(const BootOptions& boot, int frames);

} // namespace busgame
