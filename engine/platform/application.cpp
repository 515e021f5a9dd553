/*
 * Passes a quit on to the world, even under Emscripten, where the application reports that it
 * cannot quit.
 */
#include "engine/platform/application.h"

#include "engine/scene/world.h"

namespace engine {

void DesktopApplication::Quit() {
    m_world.RequestQuit();
}

bool DesktopApplication::CanQuit() const {
#ifdef __EMSCRIPTEN__
    return false;
#else
    return true;
#endif
}

} // namespace engine
