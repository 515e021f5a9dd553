#pragma once
// The windowed program's frame loop. On the desktop it is a plain loop that returns when it ends.
// A page may not block (nothing would be drawn and no input would arrive), so in the browser the
// page's animation frames call the frame instead, one each, and RunFrameLoop returns at once; there
// is no caller left to return to when the loop ends, so the program ends there, with the exit code
// that `finished` returns.
//
// Users must keep whatever `frame` and `finished` use alive in the functions themselves (on the
// heap): in the browser the caller's stack is gone before the first frame (the loop keeps copies of
// the two functions).

#include <functional>

namespace engine {

// True where RunFrameLoop returns before the loop has ended (the browser build).
#ifdef __EMSCRIPTEN__
inline constexpr bool kFrameLoopReturnsAtOnce = true;
#else
inline constexpr bool kFrameLoopReturnsAtOnce = false;
#endif

// Calls `frame` once a frame until it returns false, then `finished` once. On the desktop both run
// before RunFrameLoop returns, and `finished`'s exit code is returned; in the browser they run
// from the page's frames, the program's exit code is `finished`'s, and RunFrameLoop returns 0.
int RunFrameLoop(const std::function<bool()>& frame, const std::function<int()>& finished);

} // namespace engine
