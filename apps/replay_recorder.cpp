/*
 * Writes the running session down as replay text and puts it on disk when a level run ends. The
 * input tap adds a frame's duration, screen, events and count in the order the player needs them;
 * the clock wrapper and RecordAction add lines in between, and OnFrameEnd adds the driving input.
 * A loaded scene only sets a flag, and the end of that frame closes the old run and may open a new
 * one. The body is not cleared between runs, so a file leads from the session's start. The player
 * takes its final hash from the same function as the recorder.
 */
#include "apps/replay_recorder.h"

#include "apps/scene_query.h"
#include "engine/base/text_file.h"
#include "engine/input/input.h"
#include "engine/scene/world.h"
#include "engine/store/progress_store.h"
#include "engine/store/save_folder.h"
#include "engine/vehicle/driving_controls.h"
#include "progress/progress_keys.h"

#include <spdlog/fmt/fmt.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <system_error>

namespace busgame {

namespace {

// "20260301T093000.123Z": sorts as the moments do.
std::string UtcStamp() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%S", &utc);
    return fmt::format("{}.{:03}Z", text, millis);
}

// The files this recorder writes, and no others: pruning never touches a file a player put there.
bool IsReplayName(const std::string& name) {
    // The length is tested first, since the first nine characters are then read unchecked.
    // "20260301T093000.123Z-level3-bus1.replay" passes; only the eight digits, the T and the
    // ending are compared.
    return name.size() > 16 && name.ends_with(".replay") &&
           std::all_of(name.begin(), name.begin() + 8, [](char c) { return c >= '0' && c <= '9'; }) &&
           name[8] == 'T';
}

// ".<replay name>.part": what a write cut short by a kill leaves.
bool IsReplayPart(const std::string& name) {
    // Cuts the dot in front and the five characters of ".part" behind, six in all. For the bare
    // name ".part" the length wraps round, substr stops at the end, and "part" is then no replay
    // name.
    return name.starts_with(".") && name.ends_with(".part") && IsReplayName(name.substr(1, name.size() - 6));
}

} // namespace

ReplayRecorder::ReplayRecorder(engine::World& world, std::filesystem::path saveFolder, ReplayHeader header,
                               ReplayLimits limits)
    : m_world(world), m_saveFolder(std::move(saveFolder)), m_header(std::move(header)), m_limits(limits) {
    // The tap and the listener below hold `this`, so the recorder must stay where it is while they
    // are set; OnWorldShutdown takes the tap off.
    world.Get<engine::Input>().SetEventTap(
        [this](const std::vector<engine::InputEvent>& events) { OnFrameEvents(events); });
    m_listening = LevelFlow::In(world).Listen([this](const LevelEvent& event) {
        // Corrects the level OnFrameEnd put in the header, which may have been only the menu's
        // choice. Outside a run the header is left alone.
        if (m_inLevel && event.kind == LevelEvent::Kind::PhaseChanged &&
            event.phase == LevelPhase::DrivingToStop) {
            m_header.level = event.levelIndex;
        }
    });
}

ReplayRecorder::~ReplayRecorder() = default;

// Room is kept for the lines around the body: 16, and one for each store entry, reckoned at 1024
// bytes apiece. With 4 entries that is 20 lines and 20480 bytes, so under the default limits the
// body stops at 999,980 lines.
bool ReplayRecorder::HasRoom() {
    if (m_overflowed) {
        return false;
    }
    // The header's lines, the store's, the end and the check line come with the body.
    constexpr std::size_t kLinesBesideTheBody = 16;
    constexpr std::uintmax_t kBytesOfALongLine = 1024;
    const std::size_t lines = m_body.size() + m_header.store.size() + kLinesBesideTheBody;
    if (m_frames < m_limits.frames && lines < m_limits.lines &&
        m_bytes + (m_header.store.size() + kLinesBesideTheBody) * kBytesOfALongLine < m_limits.bytes) {
        return true;
    }
    // Final for the session: a body with a gap could not be played, so the run in progress is
    // given up too and later ones do not begin. The flag also keeps the warning to one.
    m_overflowed = true;
    m_inLevel = false;
    m_world.Logger().Warning("replays: this session has run past what a replay holds ({} frames, {} lines); "
                             "its level runs are no longer kept",
                             m_frames, lines);
    m_body.clear();
    m_body.shrink_to_fit();
    return false;
}

void ReplayRecorder::Append(std::string line) {
    if (!HasRoom()) {
        return;
    }
    // The extra byte is the line's newline. Clearing m_run below makes the next frame start its
    // own "f" line, after this item and not counted into a run before it.
    m_bytes += line.size() + 1;
    m_body.push_back(std::move(line));
    m_run = 0;
}

void ReplayRecorder::NoteScreen() {
    const engine::Display& screen = m_world.Screen();
    if (screen.width != m_width || screen.height != m_height) {
        m_width = screen.width;
        m_height = screen.height;
        Append(FormatScreen(m_width, m_height));
    }
}

void ReplayRecorder::RecordAction(const std::vector<std::string>& words) {
    // A click's place depends on the screen: a size set just before it must come first.
    NoteScreen();
    Append(FormatAction(words));
}

void ReplayRecorder::RecordClockReading(const engine::LocalMoment& moment) {
    Append(FormatClock(moment));
}

void ReplayRecorder::OnFrameEvents(const std::vector<engine::InputEvent>& events) {
    const double seconds = m_world.Clock().RealFrameSeconds();
    if (seconds != m_seconds) {
        m_seconds = seconds;
        Append(FormatDuration(seconds));
    }
    NoteScreen();
    for (const engine::InputEvent& event : events) {
        if (std::string line = FormatEvent(event); !line.empty()) {
            Append(std::move(line));
        }
    }
    // Asked again because the appends above may have just passed a limit and emptied the body;
    // m_run could still be above zero, and m_body.back() would then read from an empty vector.
    if (!HasRoom()) {
        return;
    }
    ++m_frames;
    // Frames with nothing between them share one line, rewritten in place: "f 9" becomes "f 10"
    // and m_bytes grows by one. The newline was counted when the line was first added.
    if (m_run > 0) {
        m_bytes -= m_body.back().size();
        m_body.back() = FormatFrames(++m_run);
        m_bytes += m_body.back().size();
    } else {
        m_body.push_back(FormatFrames(1));
        m_bytes += m_body.back().size() + 1;
        m_run = 1;
    }
}

void ReplayRecorder::OnSceneLoaded(engine::World&) {
    m_sceneLoaded = true;
}

void ReplayRecorder::OnFrameEnd(engine::World& world) {
    // Comes before the level run is closed below, so that a file written in this frame includes
    // the frame's driving input.
    if (const auto* controls = world.Find<engine::DrivingControls>();
        controls && !SameDrivingInput(controls->Current(), m_driving)) {
        m_driving = controls->Current();
        Append(FormatDriving(m_driving));
    }
    if (!m_sceneLoaded) {
        return;
    }
    m_sceneLoaded = false;
    // Must come before the header is filled again: the finished run is written with its own level,
    // bus and start frame.
    EndLevelRun();
    if (const LevelFlow* flow = world.Find<LevelFlow>();
        !m_overflowed && flow && flow->Phase() != LevelPhase::NotPlaying) {
        engine::ProgressStore& store = world.Get<engine::ProgressStore>();
        // Until the level starts, the one the menu chose.
        m_header.level =
            flow->LevelIndex() >= 0 ? flow->LevelIndex() : std::max(progress::LevelSelected(store), 0);
        m_header.bus = std::max(progress::CarNo(store), 0);
        m_header.startFrame = world.Clock().FrameCount();
        m_inLevel = true;
    }
}

void ReplayRecorder::OnWorldShutdown(engine::World& world) {
    EndLevelRun();
    if (auto* input = world.Find<engine::Input>()) {
        input->SetEventTap({});
    }
}

// Called when a scene has loaded and again at shutdown; the flag lets each run be written once.
void ReplayRecorder::EndLevelRun() {
    if (!m_inLevel) {
        return;
    }
    m_inLevel = false;
    std::int64_t frames = m_world.Clock().FrameCount();
    const std::string text = WriteReplay(m_header, m_body, frames, ReplayStateHash(m_world));
    std::string problem;
    // The write is tried for each run even after a failure; only the warning is limited to the
    // first.
    if (!WriteFile(text, problem) && !m_failureLogged) {
        m_failureLogged = true;
        m_world.Logger().Warning("replays: {}; this game's level runs are not kept", problem);
    }
}

bool ReplayRecorder::WriteFile(const std::string& text, std::string& problem) {
    std::filesystem::path folder;
    std::error_code ec;
    if (!engine::CreateSaveFolder(m_saveFolder, problem) ||
        !engine::CreateSaveSubfolder(m_saveFolder, kFolderName, folder, problem)) {
        return false;
    }
    std::string name = fmt::format("{}-level{}-bus{}", UtcStamp(), m_header.level + 1, m_header.bus);
    std::filesystem::path file = folder / (name + ".replay");
    // Two runs that get the same name are told apart by "-2", "-3" and so on. If the test itself
    // fails, exists gives false and the loop ends.
    for (int n = 2; std::filesystem::exists(file, ec); ++n) {
        file = folder / fmt::format("{}-{}.replay", name, n);
    }
    // Written beside it and renamed into place: a reader never sees half a replay.
    const std::filesystem::path part = folder / ("." + file.filename().string() + ".part");
    if (!engine::WriteFileInPlace(file.string(), part.string(), text, false, problem)) {
        return false;
    }
    m_written.push_back(file);
    Prune();
    return true;
}

void ReplayRecorder::Prune() {
    engine::PruneSaveSubfolder(Folder(), {IsReplayName, IsReplayPart, kKeptReplays});
}

// ---- the recorded clock ----

RecordingLocalClock::RecordingLocalClock(std::unique_ptr<engine::LocalClock> inner, ReplayRecorder& recorder)
    : m_inner(std::move(inner)), m_recorder(recorder) {}

RecordingLocalClock::~RecordingLocalClock() = default;

// The clock is read once and that same value is both recorded and returned; a second reading could
// differ from what the game was given.
engine::LocalMoment RecordingLocalClock::Now() const {
    const engine::LocalMoment now = m_inner->Now();
    m_recorder.RecordClockReading(now);
    return now;
}

// The first call replaces the wrapped clock and destroys it; later calls return the same fake.
// m_fake does not own it, m_inner does, so readings of the fake are still recorded through Now().
engine::FakeLocalClock& RecordingLocalClock::Fake() {
    if (!m_fake) {
        auto fake = std::make_unique<engine::FakeLocalClock>();
        m_fake = fake.get();
        m_inner = std::move(fake);
    }
    return *m_fake;
}

// ---- the state ----

std::string ReplayStateText(engine::World& world) {
    // Whatever is printed here decides the hash, so a change of wording or order makes earlier
    // recordings end in another hash. ExactNumber lets a difference of a single bit show.
    const engine::GameClock& clock = world.Clock();
    std::string text =
        fmt::format("frames {}\ntime {} real {} scale {}\n", clock.FrameCount(), ExactNumber(clock.Time()),
                    ExactNumber(clock.RealTime()), ExactNumber(clock.TimeScale()));
    text += fmt::format("scene \"{}\" index {}\n", world.Scenes().ActiveName(),
                        world.Scenes().ActiveBuildIndex());
    const auto* controls = world.Find<engine::DrivingControls>();
    if (engine::CarController* car = controls ? controls->PlayerVehicle().Get() : nullptr) {
        const engine::Transform& t = car->Owner().GetTransform();
        const engine::Vec3 p = t.Position();
        const engine::Quat q = t.Rotation();
        text += fmt::format("vehicle \"{}\" at {} {} {} turned {} {} {} {} speed {}\n", car->Owner().Path(),
                            ExactNumber(p.x), ExactNumber(p.y), ExactNumber(p.z), ExactNumber(q.w),
                            ExactNumber(q.x), ExactNumber(q.y), ExactNumber(q.z),
                            ExactNumber(car->CurrentSpeed()));
    } else {
        text += "no vehicle\n";
    }
    if (auto* store = world.Find<engine::ProgressStore>()) {
        for (const engine::ProgressEntry& entry : store->ListEntries()) {
            std::string value;
            if (const int* i = std::get_if<int>(&entry.value)) {
                value = std::to_string(*i);
            } else if (const float* f = std::get_if<float>(&entry.value)) {
                value = ExactNumber(*f);
            } else {
                value = QuoteWord(std::get<std::string>(entry.value));
            }
            // The type stands beside the value, so the same digits kept as an int and as a string
            // give different text. The order is that of ListEntries, and it counts towards the
            // hash.
            text += fmt::format("store {} {} {}\n", QuoteWord(entry.key),
                                engine::ProgressTypeName(engine::TypeOf(entry.value)), value);
        }
    }
    return text;
}

std::string ReplayStateHash(engine::World& world) {
    return Hex64(Fnv1a64(ReplayStateText(world)));
}

} // namespace busgame
