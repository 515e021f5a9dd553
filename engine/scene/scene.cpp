/*
 * Finds objects by path and carries out scene switches. A switch turns a scene name into prepared
 * content, then Replace unloads the active scene, begins the new one and lets the content make its
 * objects. LoadScene and LoadSceneAsync only record a request; ProcessPending acts on it later,
 * and a plain request beats an asynchronous one. LoadNow goes through the same preparation and
 * Replace at once, leaving recorded requests in place.
 */
#include "engine/scene/scene.h"

#include "engine/base/threads.h"
#include "engine/scene/world.h"

#include <algorithm>
#include <chrono>

namespace engine {

// Without a slash the whole path is the root's name. "Canvas/PausePanel" looks for "PausePanel"
// below each live root named "Canvas" in turn, so a root that lacks it does not hide a later one
// of the same name.
SceneObject* Scene::Find(std::string_view path) const {
    std::size_t slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    for (SceneObject* root : m_roots) {
        if (root->Name() == rootName && !root->IsDestroyed()) {
            if (slash == std::string_view::npos) {
                return root;
            }
            if (SceneObject* found = root->FindChild(path.substr(slash + 1))) {
                return found;
            }
        }
    }
    return nullptr;
}

int SceneManager::BuildIndexOf(std::string_view name) const {
    auto it = std::find(m_build.begin(), m_build.end(), name);
    return it == m_build.end() ? -1 : static_cast<int>(it - m_build.begin());
}

void SceneManager::RegisterScene(std::string name, std::function<void(World&)> build) {
    for (auto& [existing, fn] : m_codeScenes) {
        if (existing == name) {
            fn = std::move(build);
            return;
        }
    }
    m_codeScenes.emplace_back(std::move(name), std::move(build));
}

namespace {
// Holds its own copy of the build function, so registering the name again does not change content
// already prepared.
class CodeScene final : public SceneContent {
public:
    explicit CodeScene(std::function<void(World&)> build) : m_build(std::move(build)) {}
    void Instantiate(World& world) override { m_build(world); }

private:
    std::function<void(World&)> m_build;
};
} // namespace

// Code scenes are looked up first, so one hides a source scene of the same name. Nothing in the
// world changes here.
std::unique_ptr<SceneContent> SceneManager::Prepare(std::string_view name, std::string& error) const {
    for (const auto& [existing, fn] : m_codeScenes) {
        if (existing == name) {
            return std::make_unique<CodeScene>(fn);
        }
    }
    if (m_source) {
        return m_source(name, error);
    }
    error = "no scene named \"" + std::string(name) + "\"";
    return nullptr;
}

bool SceneManager::Resolve(int buildIndex, std::string& name) const {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(m_build.size())) {
        m_world.Logger().Error("scene switch to build index {}: the build has {} scenes", buildIndex,
                               m_build.size());
        return false;
    }
    name = m_build[static_cast<std::size_t>(buildIndex)];
    return true;
}

void SceneManager::LoadScene(int buildIndex) {
    std::string name;
    if (!Resolve(buildIndex, name)) {
        return;
    }
    m_pendingPlain = true;
    m_pendingName = name;
    m_pendingIndex = buildIndex;
}

// The name is not checked until the request is carried out; one outside the build list gets index
// -1 but can still load.
void SceneManager::LoadScene(std::string_view name) {
    m_pendingPlain = true;
    m_pendingName = std::string(name);
    m_pendingIndex = BuildIndexOf(name);
}

std::shared_ptr<SceneLoad> SceneManager::LoadSceneAsync(int buildIndex) {
    std::string name;
    if (!Resolve(buildIndex, name)) {
        // A bad index yields a load that is already done and failed, so callers can poll the
        // result without a null test. An earlier pending request stays as it was.
        auto failed = std::make_shared<SceneLoad>();
        failed->m_done = true;
        failed->m_failed = true;
        return failed;
    }
    return LoadSceneAsync(std::string_view(name));
}

std::shared_ptr<SceneLoad> SceneManager::LoadSceneAsync(std::string_view name) {
    auto load = std::make_shared<SceneLoad>();
    load->m_sceneName = std::string(name);
    load->m_buildIndex = BuildIndexOf(name);
    bool inCode = std::any_of(m_codeScenes.begin(), m_codeScenes.end(),
                              [&](const auto& entry) { return entry.first == name; });
    // Nothing slow is left to do here: a code scene only copies its function, and without a source
    // Prepare fails. That error is kept and logged by ProcessPending.
    if (inCode || !m_source) {
        std::string error;
        load->m_content = Prepare(name, error);
        load->m_error = error;
    } else if (m_waitForAsyncLoads) {
        load->m_prepareInLine = true;
    } else {
        // Scene files are read and parsed off the main thread; objects are made on it.
        SceneSource source = m_source;
        std::string sceneName = load->m_sceneName;
#if ENGINE_WORKER_THREADS
        constexpr auto kLaunch = std::launch::async;
#else
        constexpr auto kLaunch = std::launch::deferred; // read when the frame first asks for it
#endif
        // The lambda owns copies of the source and the name, so it never reads the manager from
        // another thread. A missing scene becomes an exception because the future carries only the
        // content, not the error text.
        load->m_future = std::async(kLaunch, [source, sceneName] {
            std::string error;
            auto content = source(sceneName, error);
            if (!content) {
                throw std::runtime_error(error);
            }
            return content;
        });
    }
    if (m_pendingAsync) {
        m_pendingAsync->m_done = true; // superseded by the newer request
        m_pendingAsync->m_failed = true;
    }
    // If this drops the last reference to an older load whose read runs on a worker, the
    // assignment blocks until that read ends, as a future from std::async does when destroyed.
    m_pendingAsync = load;
    return load;
}

bool SceneManager::LoadNow(int buildIndex) {
    std::string name;
    if (!Resolve(buildIndex, name)) {
        return false;
    }
    return LoadNow(std::string_view(name));
}

bool SceneManager::LoadNow(std::string_view name) {
    std::string error;
    // Content is prepared before anything is unloaded, so a failure leaves the active scene
    // standing.
    auto content = Prepare(name, error);
    if (!content) {
        m_world.Logger().Error("scene \"{}\" cannot be loaded: {}", name, error);
        return false;
    }
    Replace(std::string(name), BuildIndexOf(name), std::move(content));
    return true;
}

int SceneManager::ActiveBuildIndex() const {
    return m_world.m_activeScene->BuildIndex();
}

const std::string& SceneManager::ActiveName() const {
    return m_world.m_activeScene->Name();
}

void SceneManager::Replace(const std::string& name, int buildIndex, std::unique_ptr<SceneContent> content) {
    m_world.UnloadActiveScene();
    m_world.BeginScene(name, buildIndex);
    {
        // The batch spans the making of all the content's objects and closes with this block,
        // before the services hear of the scene.
        World::LifecycleBatch batch(m_world);
        content->Instantiate(m_world);
    }
    for (auto& [key, service] : m_world.m_services) {
        service->OnSceneLoaded(m_world);
    }
}

void SceneManager::ProcessPending() {
    if (m_pendingPlain) {
        // Cleared before the load, so a LoadScene called while the new scene is being built stays
        // pending for the next call.
        m_pendingPlain = false;
        if (m_pendingAsync) {
            m_pendingAsync->m_done = true; // a plain switch replaces the scene first
            m_pendingAsync->m_failed = true;
            m_pendingAsync.reset();
        }
        std::string name = m_pendingName;
        LoadNow(std::string_view(name));
        return;
    }
    if (!m_pendingAsync) {
        return;
    }
    SceneLoad& load = *m_pendingAsync;
    ++load.m_framesWaited;
    if (load.m_prepareInLine) {
        load.m_prepareInLine = false;
        try {
            load.m_content = m_source(load.m_sceneName, load.m_error);
        } catch (const std::exception& e) { // as the worker's would arrive through its future
            load.m_error = e.what();
        }
    }
    if (load.m_future.valid()) {
        if (m_waitForAsyncLoads) {
            load.m_future.wait(); // started before the waiting was asked for
        }
        if (load.m_future.wait_for(std::chrono::seconds(0)) == std::future_status::timeout) {
            return; // still being read; a deferred read runs in the get() below
        }
        try {
            load.m_content = load.m_future.get();
        } catch (const std::exception& e) {
            load.m_error = e.what();
        }
    }
    // Failures from every way of preparing meet here, whether the error was stored or thrown. The
    // active scene stays.
    if (!load.m_content) {
        m_world.Logger().Error("scene \"{}\" cannot be loaded: {}", load.m_sceneName, load.m_error);
        load.m_done = true;
        load.m_failed = true;
        m_pendingAsync.reset();
        return;
    }
    load.m_progress = 0.9f;
    // Content ready on the first call counts 1 and returns; the second call counts 2 and replaces.
    // A read that only finishes by the third call is replaced in that same call.
    if (load.m_framesWaited < 2) {
        return; // prepared in the frame after the request; replaced at the end of the next one
    }
    // This reference keeps the load alive after the reset, even if the caller dropped its own.
    // Resetting before Replace lets the new scene's code request another asynchronous switch
    // without it being cleared afterwards.
    auto keep = m_pendingAsync;
    m_pendingAsync.reset();
    Replace(keep->m_sceneName, keep->m_buildIndex, std::move(keep->m_content));
    keep->m_progress = 1.0f;
    keep->m_done = true;
}

} // namespace engine
