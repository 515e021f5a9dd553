/*
 * Drives the loading screen from one asynchronous scene load. Load resets the flags and starts the
 * load; OnFrameEnd then polls it, and a successful load needs two frame ends to finish: one to
 * notice it, one to take the screen down.
 */
#include "engine/platform/loading_screen.h"

#include "engine/scene/world.h"

namespace engine {

void LoadingScreenLoader::Load(std::string_view sceneName) {
    m_sceneName = std::string(sceneName);
    m_failed = false;
    m_replaced = false;
    m_showing = true;
    m_load = m_world.Scenes().LoadSceneAsync(sceneName);
}

void LoadingScreenLoader::Load(World& world, std::string_view sceneName) {
    world.Get<LoadingScreenLoader>().Load(sceneName);
}

float LoadingScreenLoader::Progress() const {
    if (!m_load) {
        return 0.0f;
    }
    return m_load->Progress();
}

void LoadingScreenLoader::OnFrameEnd(World&) {
    if (!m_showing || !m_load) {
        return;
    }
    // Tested before IsDone, so the frame end that sets m_replaced cannot also hide the screen.
    if (m_replaced) {
        m_showing = false; // the new scene has had its first frame
        return;
    }
    if (m_load->IsDone()) {
        if (m_load->Failed()) {
            m_failed = true;
            m_showing = false;
        } else {
            m_replaced = true;
        }
    }
}

} // namespace engine
