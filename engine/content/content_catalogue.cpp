/*
 * Turns an address into a shared template in two stages: Start records the request and gets its
 * file read, on the worker or in line, and OnFrameBegin later hands the result to Deliver. Jobs
 * and results cross threads in two queues under m_mutex, while requests and live templates belong
 * to the main thread and need no lock. A request id ties a result back to its completion.
 * ReadContentIndex comes first, as the constructor takes the index it fills.
 */
#include "engine/content/content_catalogue.h"

#include "engine/base/threads.h"
#include "engine/content/internal/json_text.h"
#include "engine/content/scene_file.h"
#include "engine/scene/world.h"

namespace engine {

using namespace content_detail;

namespace {

// A template file named by the catalogue stays inside the content folder.
bool IsInsideFolder(std::string_view file) {
    if (file.empty() || file.front() == '/' || file.find('\\') != std::string_view::npos) {
        return false;
    }
    std::size_t begin = 0;
    // The bound includes size() so that a trailing slash is caught: for "a/" the second pass
    // starts at 2, finds an empty part and returns false.
    while (begin <= file.size()) {
        std::size_t slash = file.find('/', begin);
        std::string_view part = file.substr(begin, slash == std::string_view::npos ? slash : slash - begin);
        if (part.empty() || part == "." || part == "..") {
            return false;
        }
        if (slash == std::string_view::npos) {
            break;
        }
        begin = slash + 1;
    }
    return true;
}

} // namespace

bool ReadContentIndex(const DataFolder& folder, ContentIndex& index, std::string& error) {
    std::string path = folder.CatalogueFile();
    std::string text;
    Json root;
    if (!ReadTextFile(path, text, error) || !ParseJson(text, path, root, error)) {
        return false;
    }
    if (!root.is_object() || root.size() != 1 || !root.contains("addresses") ||
        !root["addresses"].is_object()) {
        error = path + ": expected a catalogue, {\"addresses\": {\"address\": \"file.json\", ...}}, found " +
                Describe(root);
        return false;
    }
    ContentIndex read;
    read.folder = folder.ContentFolder();
    read.label = path;
    for (const auto& item : root["addresses"].items()) {
        const Json& file = item.value();
        if (item.key().empty()) {
            error = path + ": expected an address (a non-empty key), found \"\"";
            return false;
        }
        if (!file.is_string() || !IsInsideFolder(file.get_ref<const std::string&>())) {
            error = path + ": address " + Quote(item.key()) + ": expected a template file inside " +
                    read.folder + " (a relative path without \"..\"), found " + Describe(file);
            return false;
        }
        read.files.emplace(item.key(), file.get<std::string>());
    }
    index = std::move(read);
    return true;
}

// description must not be null, since Name and Description dereference it; Deliver makes a
// template only from a successful read.
ContentTemplate::ContentTemplate(std::string address, std::shared_ptr<const SceneDescription> description)
    : m_address(std::move(address)), m_description(std::move(description)) {}

const std::string& ContentTemplate::Name() const {
    return m_description->RootName(0);
}

ContentCatalogue::ContentCatalogue(World& world, ContentIndex index)
    : m_world(world), m_index(std::move(index)) {}

// Setting m_stop under the lock keeps the worker from missing it between testing its condition and
// going to sleep. The join comes before the members the worker uses are destroyed.
ContentCatalogue::~ContentCatalogue() {
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    if (m_worker.joinable()) {
        m_worker.join();
    }
}

bool ContentCatalogue::HasAddress(std::string_view address) const {
    return m_index.files.find(address) != m_index.files.end();
}

void ContentCatalogue::LoadAsync(const std::string& address, Completion done) {
    Request request;
    request.done = std::move(done);
    Start(address, std::move(request));
}

void ContentCatalogue::LoadAsync(const std::string& address, Component& owner, Completion done) {
    Request request;
    request.done = std::move(done);
    request.hasOwner = true;
    request.owner = Ref<Component>(owner);
    Start(address, std::move(request));
}

// Ids count from 1, and the request is stored before its result can be queued, so Deliver finds
// it. The frame taken here decides when the result may be delivered.
void ContentCatalogue::Start(const std::string& address, Request request) {
    std::uint64_t id = ++m_nextRequest;
    std::int64_t frame = m_world.Clock().FrameCount();
    auto file = m_index.files.find(address);
    request.address = address;
    m_requests.emplace(id, std::move(request));

    // Without a worker (the browser build, or a run that must replay exactly) the file is read
    // now, and delivered on a later frame like any load.
    if (file != m_index.files.end() && (m_readInLine || !ENGINE_WORKER_THREADS)) {
        Finished finished{id, frame, nullptr, {}};
        finished.description = ReadSceneFile(m_index.folder + "/" + file->second, SceneFileKind::Template,
                                             m_world.Types(), finished.error);
        std::lock_guard lock(m_mutex);
        m_finished.push_back(std::move(finished));
        return;
    }
    std::lock_guard lock(m_mutex);
    if (file == m_index.files.end()) {
        // Completes as failed, like any load: on a later frame, never inside this call.
        m_finished.push_back(
            Finished{id, frame, nullptr, "no address " + Quote(address) + " in " + m_index.label});
        return;
    }
#if ENGINE_WORKER_THREADS
    m_jobs.push_back(Job{id, frame, m_index.folder + "/" + file->second});
    // The first job starts the thread. It blocks on m_mutex until this function returns, then
    // finds the job in the queue even if the notify came before its wait.
    if (!m_worker.joinable()) {
        m_worker = std::thread([this] { WorkerLoop(); });
    }
    m_wake.notify_one();
#endif
}

void ContentCatalogue::WorkerLoop() {
    const TypeRegistry& types = m_world.Types(); // read only; registration is over before loads start
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stop || !m_jobs.empty(); });
        // Stop is tested before a job is taken, so jobs still waiting are dropped at shutdown.
        if (m_stop) {
            return;
        }
        Job job = std::move(m_jobs.front());
        m_jobs.pop_front();
        // Covers the time when the job is in neither queue, so WaitUntilIdle does not report idle
        // during a read.
        m_busy = true;
        // The file is read unlocked, so the main thread can queue and deliver loads meanwhile.
        lock.unlock();

        Finished finished{job.request, job.askedInFrame, nullptr, {}};
        finished.description = ReadSceneFile(job.path, SceneFileKind::Template, types, finished.error);

        lock.lock();
        m_finished.push_back(std::move(finished));
        m_busy = false;
        if (m_jobs.empty()) {
            m_idle.notify_all();
        }
    }
}

bool ContentCatalogue::WaitUntilIdle(std::chrono::milliseconds timeout) {
    std::unique_lock lock(m_mutex);
    return m_idle.wait_for(lock, timeout, [this] { return m_jobs.empty() && !m_busy; });
}

void ContentCatalogue::OnFrameBegin(World& world) {
    std::vector<Finished> ready;
    {
        std::lock_guard lock(m_mutex);
        if (m_finished.empty()) {
            return;
        }
        std::int64_t frame = world.Clock().FrameCount();
        std::vector<Finished> later;
        // With the clock at frame 8, a load asked for in frame 7 is ready and one asked for in
        // frame 8 is put back. Both lists keep the finishing order.
        for (Finished& f : m_finished) {
            (f.askedInFrame < frame ? ready : later).push_back(std::move(f));
        }
        m_finished.swap(later);
    }
    // Delivered after the lock is released: a completion may call LoadAsync, which locks m_mutex
    // itself and would deadlock.
    for (Finished& f : ready) {
        Deliver(std::move(f));
    }
}

void ContentCatalogue::Deliver(Finished finished) {
    auto it = m_requests.find(finished.request);
    if (it == m_requests.end()) {
        return;
    }
    Request request = std::move(it->second);
    // Taken out before the completion runs, so PendingCount no longer counts it and new loads can
    // change the map freely.
    m_requests.erase(it);

    ContentLoad load;
    load.address = request.address;
    if (finished.description) {
        load.asset =
            std::make_shared<const ContentTemplate>(request.address, std::move(finished.description));
    } else {
        load.error = std::move(finished.error);
        m_world.Logger().Error("content {}: {}", Quote(request.address), load.error);
    }
    // Tested after the error is logged, so a failed load is reported even when its owner is gone.
    if (request.hasOwner && !request.owner) {
        return; // its component is gone: nothing to hand over, nothing stays loaded
    }
    if (load.asset) {
        load.handle.id = ++m_nextHandle;
        m_live.emplace(load.handle.id, load.asset);
    }
    if (!request.done) {
        return;
    }
    // A throwing completion is logged here so that the other ready loads of this frame are still
    // delivered.
    try {
        request.done(load);
    } catch (const std::exception& e) {
        m_world.Logger().Error("exception in the completion of content {}: {}", Quote(request.address),
                               e.what());
    } catch (...) {
        m_world.Logger().Error("exception in the completion of content {}: unknown exception",
                               Quote(request.address));
    }
}

// Drops only the catalogue's share: a template someone else still holds by shared_ptr lives on.
void ContentCatalogue::Release(ContentHandle handle) {
    if (handle.IsValid()) {
        m_live.erase(handle.id);
    }
}

SceneObject& ContentCatalogue::Instantiate(const ContentTemplate& asset) {
    // Qualified because the member of the same name hides the free function.
    std::vector<SceneObject*> roots = engine::Instantiate(m_world, asset.Description());
    ENGINE_ASSERT(roots.size() == 1, "a template has one root object");
    return *roots.front();
}

} // namespace engine
