#pragma once
// The content catalogue: object templates loaded by text address ("environment", "bus3").
//
// data/content/catalogue.json maps each address to a template file of data/content/. A load runs
// asynchronously: the file is read and checked on the catalogue's worker thread, and the
// completion is delivered on the main thread at the start of a later frame than the one that
// asked (never inside LoadAsync), with the template and a handle. The handle keeps the loaded
// template listed until it is released; releasing a handle that never completed, or one already
// released, does nothing.
//
// A missing address, or a template that fails to load, completes as failed (no template, no
// handle), with an error in the log. Addresses are catalogue keys, never file paths.
//
//   catalogue.LoadAsync("environment", *this, [this](const engine::ContentLoad& load) {
//       if (load.Failed()) { ... }
//       engine::SceneObject& env = GetWorld().Get<engine::ContentCatalogue>().Instantiate(*load.asset);
//       _handle = load.handle;
//   });

#include "engine/base/ref.h"
#include "engine/content/data_folder.h"
#include "engine/scene/service.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

namespace engine {

class Component;
class SceneDescription;
class SceneObject;
class World;

// The catalogue file read: addresses and the template files they name.
struct ContentIndex {
    std::string folder;                                    // where the template files are (data/content)
    std::string label;                                     // the catalogue file as named in messages
    std::map<std::string, std::string, std::less<>> files; // address -> file relative to `folder`
};

// Reads folder.CatalogueFile(). Template files must lie inside the content folder (relative,
// without ".."). On failure returns false with one message naming the file.
bool ReadContentIndex(const DataFolder& folder, ContentIndex& index, std::string& error);

// A loaded template: one root object with its children and components.
class ContentTemplate {
public:
    ContentTemplate(std::string address, std::shared_ptr<const SceneDescription> description);

    const std::string& Address() const { return m_address; }
    // The root object's name, as the file gives it.
    const std::string& Name() const;
    const SceneDescription& Description() const { return *m_description; }

private:
    std::string m_address;
    std::shared_ptr<const SceneDescription> m_description;
};

// Names one completed load. Empty (IsValid() false) until its load has completed.
struct ContentHandle {
    std::uint64_t id = 0;
    bool IsValid() const { return id != 0; }
    bool operator==(const ContentHandle&) const = default;
};

// What a completion receives.
struct ContentLoad {
    std::string address;
    ContentHandle handle;                         // to release; empty when the load failed
    std::shared_ptr<const ContentTemplate> asset; // the template; null when the load failed
    std::string error;                            // why it failed (also in the log)
    bool Failed() const { return asset == nullptr; }
};

class ContentCatalogue : public Service {
public:
    using Completion = std::function<void(const ContentLoad&)>;

    ContentCatalogue(World& world, ContentIndex index);
    // Waits for the file being read, if any; loads not yet delivered are dropped.
    ~ContentCatalogue() override;
    ContentCatalogue(const ContentCatalogue&) = delete;
    ContentCatalogue& operator=(const ContentCatalogue&) = delete;

    // Main thread. Starts a load and returns at once; `done` runs on the main thread at the
    // start of a later frame (OnFrameBegin), whether the load succeeded or failed.
    void LoadAsync(const std::string& address, Completion done);
    // The same, for a component: when `owner` has been destroyed by the time the load completes,
    // `done` is not run and nothing stays loaded (a scene left while its content was loading).
    void LoadAsync(const std::string& address, Component& owner, Completion done);

    // Releases a completed load. A handle that is empty, unknown or already released: nothing.
    void Release(ContentHandle handle);

    // Makes the template's objects in the active scene: the root without a parent, at the
    // template's own position and rotation. Main thread. Returns the root.
    SceneObject& Instantiate(const ContentTemplate& asset);

    bool HasAddress(std::string_view address) const;
    // Completed loads whose handle has not been released.
    std::size_t LiveHandleCount() const { return m_live.size(); }
    // Loads asked for whose completion has not been delivered yet.
    std::size_t PendingCount() const { return m_requests.size(); }
    // Blocks until the worker has nothing left to read, or the timeout passes; true if idle.
    // For tests that must know a load is ready before the frame that delivers it.
    bool WaitUntilIdle(std::chrono::milliseconds timeout);
    // Runs that must replay exactly: templates are then read on the main thread as they are
    // asked for, instead of on the worker while the main thread waits for it. The completion
    // still comes at the start of the next frame, as always.
    void SetReadInLine(bool inLine) { m_readInLine = inLine; }

    // Delivers the completions that are ready, in the order they became ready.
    FrameSlot Slot() const override { return {"content catalogue", FramePhase::Input, frame_rank::kContent}; }
    void OnFrameBegin(World& world) override;

private:
    struct Request {
        std::string address;
        Completion done;
        bool hasOwner = false;
        Ref<Component> owner;
    };
    struct Finished {
        std::uint64_t request = 0;
        std::int64_t askedInFrame = 0;
        std::shared_ptr<const SceneDescription> description;
        std::string error;
    };
    struct Job {
        std::uint64_t request = 0;
        std::int64_t askedInFrame = 0;
        std::string path;
    };

    void Start(const std::string& address, Request request);
    void WorkerLoop();
    void Deliver(Finished finished);

    World& m_world;
    ContentIndex m_index;

    // Main thread only.
    bool m_readInLine = false;
    std::uint64_t m_nextRequest = 0;
    std::uint64_t m_nextHandle = 0;
    std::unordered_map<std::uint64_t, Request> m_requests;
    std::unordered_map<std::uint64_t, std::shared_ptr<const ContentTemplate>> m_live;

    // Shared with the worker, under m_mutex.
    std::mutex m_mutex;
    std::condition_variable m_wake; // work for the worker, or stop
    std::condition_variable m_idle; // the worker ran out of work
    std::deque<Job> m_jobs;
    std::vector<Finished> m_finished;
    bool m_busy = false;
    bool m_stop = false;
    std::thread m_worker; // started by the first load
};

} // namespace engine
