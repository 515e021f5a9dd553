/*
 * Both dispatchers drain their own queue on the main thread, one at frame begin, the other only
 * when asked.
 */
#include "engine/platform/main_thread_dispatcher.h"

#include "engine/scene/world.h"

namespace engine {

void QueueDispatcher::OnFrameBegin(World& world) {
    m_queue.Drain(world.Logger(), "main-thread dispatcher");
}

std::size_t ManualDispatcher::RunPending(World& world) {
    return m_queue.Drain(world.Logger(), "main-thread dispatcher");
}

} // namespace engine
