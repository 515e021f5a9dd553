#pragma once
// Scenes and builds. A build is an ordered list of scene names (data/builds/<name>.json); a
// scene's build index is its position there. Switching is by build index or by name, plain (at
// the end of the frame) or asynchronous (prepared over the following frames, then it replaces
// the active scene). Objects marked to survive loads live in a scene that is never unloaded.

#include <functional>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SceneObject;
class World;

class Scene {
public:
    Scene(std::string name, int buildIndex) : m_name(std::move(name)), m_buildIndex(buildIndex) {}

    const std::string& Name() const { return m_name; }
    // Position in the build's scene list; -1 for the scene of objects that survive loads.
    int BuildIndex() const { return m_buildIndex; }
    const std::vector<SceneObject*>& Roots() const { return m_roots; }
    // An object by path from a root ("Canvas/PausePanel"), or nullptr.
    SceneObject* Find(std::string_view path) const;

private:
    friend class World;
    std::string m_name;
    int m_buildIndex;
    std::vector<SceneObject*> m_roots;
    bool m_destroyingAll = false; // roots leave m_roots at the end of DestroyRoots, not one by one
};

// Prepared content of a scene, ready to be made into objects on the main thread.
class SceneContent {
public:
    virtual ~SceneContent() = default;
    virtual void Instantiate(World& world) = 0;
};

// Prepares a scene by name; may run on a worker thread, so it must not touch the world. Returns
// nullptr and fills `error` when the scene cannot be had.
using SceneSource = std::function<std::unique_ptr<SceneContent>(std::string_view name, std::string& error)>;

// An asynchronous switch in progress. Progress goes 0 -> 0.9 (prepared) -> 1 (replaced).
class SceneLoad {
public:
    float Progress() const { return m_progress; }
    bool IsDone() const { return m_done; }
    bool Failed() const { return m_failed; }
    const std::string& SceneName() const { return m_sceneName; }

private:
    friend class SceneManager;
    std::string m_sceneName;
    int m_buildIndex = -1;
    float m_progress = 0.0f;
    bool m_done = false;
    bool m_failed = false;
    int m_framesWaited = 0;
    bool m_prepareInLine = false; // prepared by the main thread when its first frame ends
    std::unique_ptr<SceneContent> m_content;
    std::future<std::unique_ptr<SceneContent>> m_future;
    std::string m_error;
};

class SceneManager {
public:
    explicit SceneManager(World& world) : m_world(world) {}

    void SetBuild(std::vector<std::string> sceneNames) { m_build = std::move(sceneNames); }
    const std::vector<std::string>& Build() const { return m_build; }
    int BuildIndexOf(std::string_view name) const;

    // A scene assembled in code; it takes precedence over the source.
    void RegisterScene(std::string name, std::function<void(World&)> build);
    // Where the other scenes come from (the scene files).
    void SetSource(SceneSource source) { m_source = std::move(source); }

    // Plain switches, carried out at the end of the frame. The newest request of a frame wins.
    // An unknown name or index is logged as an error and changes nothing.
    void LoadScene(int buildIndex);
    void LoadScene(std::string_view name);
    // Asynchronous switches: prepared over the following frames, then the scene is replaced.
    std::shared_ptr<SceneLoad> LoadSceneAsync(int buildIndex);
    std::shared_ptr<SceneLoad> LoadSceneAsync(std::string_view name);
    // Loads at once; for start-up and tests, outside a frame. False (and logged) on failure.
    bool LoadNow(std::string_view name);
    bool LoadNow(int buildIndex);

    // Headless runs that must replay exactly: an asynchronous switch is then prepared on the main
    // thread at the end of the frame after the request, where a worker would only be waited for,
    // so it takes the same frames every run (two: prepared, then replaced) and no hand-off.
    void SetWaitForAsyncLoads(bool wait) { m_waitForAsyncLoads = wait; }

    int ActiveBuildIndex() const;
    const std::string& ActiveName() const;
    bool IsSwitchPending() const { return m_pendingPlain || m_pendingAsync; }

    // Called by the world at the end of each frame.
    void ProcessPending();

private:
    std::unique_ptr<SceneContent> Prepare(std::string_view name, std::string& error) const;
    bool Resolve(int buildIndex, std::string& name) const;
    void Replace(const std::string& name, int buildIndex, std::unique_ptr<SceneContent> content);

    World& m_world;
    std::vector<std::string> m_build;
    std::vector<std::pair<std::string, std::function<void(World&)>>> m_codeScenes;
    SceneSource m_source;
    bool m_pendingPlain = false;
    std::string m_pendingName;
    int m_pendingIndex = -1;
    std::shared_ptr<SceneLoad> m_pendingAsync;
    bool m_waitForAsyncLoads = false;
};

} // namespace engine
