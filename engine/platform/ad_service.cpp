/*
 * Runs the actions queued for the main thread at frame start, and drops them at shutdown.
 */
#include "engine/platform/ad_service.h"

#include "engine/scene/world.h"

namespace engine {

void AdService::OnFrameBegin(World& world) {
    m_executor.Drain(world.Logger(), "ad service main-thread action");
}

void AdService::OnWorldShutdown(World&) {
    m_executor.Clear();
}

} // namespace engine
