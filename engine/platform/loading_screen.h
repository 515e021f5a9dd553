#pragma once
// The loading-screen scene loader: loads a scene by name asynchronously behind a loading screen.
// The screen goes up at once and shows the load's progress (0 to 0.9 while the scene is
// prepared, 1 once it has replaced the old one); the window draws it from IsLoading() and
// Progress(). It comes down at the end of the new scene's first frame, so that frame (in which
// the scene's components start and the gameplay scene switches on its own loading panel for
// the content it loads by address) is still covered. A load that fails (logged by the scene
// manager) takes the screen down at once. A second Load while one runs replaces it.

#include "engine/scene/service.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {

class SceneLoad;
class World;

class LoadingScreenLoader : public Service {
public:
    explicit LoadingScreenLoader(World& world) : m_world(world) {}

    void Load(std::string_view sceneName);
    // The loader of `world`, which must have been provided.
    static void Load(World& world, std::string_view sceneName);

    bool IsLoading() const { return m_showing; }
    float Progress() const;
    const std::string& SceneName() const { return m_sceneName; }
    bool LastLoadFailed() const { return m_failed; }

    FrameSlot Slot() const override {
        return {"loading screen", FramePhase::End, frame_rank::kLoadingScreen};
    }
    void OnFrameEnd(World& world) override;

private:
    World& m_world;
    std::shared_ptr<SceneLoad> m_load;
    std::string m_sceneName;
    bool m_showing = false;
    bool m_failed = false;
    bool m_replaced = false; // the new scene is active; down after its first frame
};

} // namespace engine
