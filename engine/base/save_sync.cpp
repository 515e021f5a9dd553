#include "engine/base/save_sync.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// The page's pre-run script (web/pre.js) sets up the mirror; under node, or in a page without it,
// the save folder stays in memory and there is nothing to copy.
// clang-format off
EM_JS(void, busgame_request_save_sync, (), {
    if (Module['busgameSaves']) {
        Module['busgameSaves'].written();
    }
});
// clang-format on
#endif

namespace engine {

void RequestSaveSync() {
#ifdef __EMSCRIPTEN__
    busgame_request_save_sync();
#endif
}

} // namespace engine
