/*
 * Forwards a desktop quit to the world as a request.
 */
#include "engine/platform/application.h"

#include "engine/scene/world.h"

namespace engine {

void DesktopApplication::Quit() {
    m_world.RequestQuit();
}

} // namespace engine
