#pragma once
// The page's window onto the game that plays in it (the browser build only; elsewhere these do
// nothing). The page and its tests call two functions of the module:
//   busgame_page_expect(LINE)  runs one `expect ...` line of the playtest language on the running
//                              game: "" when it holds, else why not ("expected ..., found ...")
//   busgame_page_centre(PATH)  the middle of the UI object at PATH, "X Y" in the canvas's CSS
//                              pixels from its top-left corner, or "" when it is not shown
//   busgame_page_drawn_centre(PATH)  the same, of what the window draws for it (the renderer's own
//                              draw list), for tests that press where the player sees a control
// All answer "" or "no game" before the game has booted and after it has ended. And for the page's
// own conventions on a phone:
//   busgame_page_state()       what the game is doing, as bits: kPageDriving (a level is being
//                              played, not paused: the screen is kept awake), kPageWantsTilt (and
//                              it steers by tilting: the page asks for the motion sensor)
//   busgame_page_hidden()      the page was hidden: a level being played pauses, as its pause
//                              button would (by the key that presses it, so a replay sees it too)
//   busgame_page_motion(X,Y,Z) the device's acceleration in g, in the screen's axes (devicemotion)

#include "apps/game_boot.h"

namespace busgame {

inline constexpr int kPageDriving = 1;
inline constexpr int kPageWantsTilt = 2;

// The game the hooks see from now on (nullptr: none). The caller keeps it alive meanwhile.
void ExposeToPage(BootedGame* game);

// Buzzes the phone for `seconds` (navigator.vibrate), where the page runs on one that can; nothing
// elsewhere.
void VibrateOnPage(float strength, float seconds);

} // namespace busgame
