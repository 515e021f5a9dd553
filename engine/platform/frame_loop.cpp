#include "engine/platform/frame_loop.h"

#include <memory>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {

#ifdef __EMSCRIPTEN__

namespace {

struct PageLoop {
    std::function<bool()> frame;
    std::function<int()> finished;
};

void RunPageFrame(void* state) {
    auto* loop = static_cast<PageLoop*>(state);
    if (loop->frame()) {
        return;
    }
    emscripten_cancel_main_loop();
    int code = 0;
    {
        const std::unique_ptr<PageLoop> owned(loop);
        code = owned->finished();
    }
    // The frame loop kept the runtime alive; ending it runs the exit handlers and tells the page
    // (Module.onExit) the game's code. It leaves by a JavaScript exception, past any destructor
    // still on this stack: nothing is left there.
    emscripten_force_exit(code);
}

} // namespace

int RunFrameLoop(const std::function<bool()>& frame, const std::function<int()>& finished) {
    auto* loop = new PageLoop{frame, finished};
    // 0 frames a second: on the display's animation frames. No simulated infinite loop: the caller
    // returns, and the loop keeps the runtime alive until it ends.
    emscripten_set_main_loop_arg(RunPageFrame, loop, 0, 0);
    return 0;
}

#else

int RunFrameLoop(const std::function<bool()>& frame, const std::function<int()>& finished) {
    while (frame()) {
    }
    return finished();
}

#endif

} // namespace engine
