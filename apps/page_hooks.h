#pragma once
// The page's window onto the game that plays in it (the browser build only; elsewhere these do
// nothing). The page and its tests call two functions of the module:
//   busgame_page_expect(LINE)  runs one `expect ...` line of the playtest language on the running
//                              game: "" when it holds, else why not ("expected ..., found ...")
//   busgame_page_centre(PATH)  the middle of the UI object at PATH, "X Y" in the canvas's CSS
//                              pixels from its top-left corner, or "" when it is not shown
//   busgame_page_drawn_centre(PATH)  the same, of what the window draws for it (the renderer's own
//                              draw list), for tests that press where the player sees a control
// All answer "" or "no game" before the game has booted and after it has ended.

#include "apps/game_boot.h"

namespace busgame {

// The game the hooks see from now on (nullptr: none). The caller keeps it alive meanwhile.
void ExposeToPage(BootedGame* game);

} // namespace busgame
