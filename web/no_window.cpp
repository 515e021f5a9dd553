// The browser build's stand-in for the window: the page and its WebGL2 renderer come later, so the
// program answers as a desktop without a display does and plays the headless autoplay instead.

#include "apps/window_loop.h"

#include <ostream>

namespace busgame {

WindowResult RunWindow(const WindowRunOptions&, std::ostream&, std::ostream& err) {
    err << "busgame: no display (this build has no window yet); playing the headless autoplay instead\n";
    WindowResult result;
    result.outcome = WindowOutcome::NoDisplay;
    return result;
}

} // namespace busgame
