#pragma once
// Every game the program boots is recorded from its first frame (replay_file.h says what a replay
// holds), and each level run is written as one replay file in the save folder's `replays`
// folder, `<UTC time>-level<N>-bus<B>.replay`; the newest kKeptReplays are kept. A level run is
// a stay in a gameplay scene (one whose level flow began loading), from its load to the next load
// (home, restart) or the end of the game; its level is the one the flow started. Its file holds the whole
// session up to its end: a session is deterministic only as a whole, so the frames before the level (the
// menu, earlier levels) are what lead to it; the file says at which frame the level run began.
//
// What the recording sees: each frame's real duration and screen size, every input event the
// sources give (before the ad card's filter), the local clock's readings, the actions playtests
// and the autopilot take on the world between frames (RecordAction), and the driving input after
// each frame (to tell where a replay goes astray). Nothing else reaches a headless-deterministic
// game.
//
// A replay that cannot be written (a full disk, a read-only save, a `replays` that is a link) is
// said once in the log and the game goes on; nothing of the save is touched. A session that runs
// past what a replay holds (kReplayLimits: hours of play) is said once too, and its later level
// runs are not kept: the recording stops growing, and no replay is written that would be refused.

#include "apps/replay_file.h"
#include "engine/platform/local_time.h"
#include "engine/scene/service.h"
#include "play/level_flow.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class World;
class FakeLocalClock;
} // namespace engine

namespace busgame {

class ReplayRecorder final : public engine::Service {
public:
    static constexpr int kKeptReplays = 20;
    static constexpr const char* kFolderName = "replays";

    // Provide it after Input, whose events it taps, and the level flow, which it listens to;
    // `header` holds what the session began with (its level, bus and start frame are filled for
    // each level run).
    ReplayRecorder(engine::World& world, std::filesystem::path saveFolder, ReplayHeader header,
                   ReplayLimits limits = kReplayLimits);
    ~ReplayRecorder() override;
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    // An action on the world before the next frame, in the words of the command that takes it
    // again in a replay (a playtest command, or "autopilot" / "autopilot-route").
    void RecordAction(const std::vector<std::string>& words);
    void RecordClockReading(const engine::LocalMoment& moment);

    // The replay files this session has written, in order.
    const std::vector<std::filesystem::path>& Written() const { return m_written; }
    std::filesystem::path Folder() const { return m_saveFolder / kFolderName; }

    void OnSceneLoaded(engine::World& world) override;
    engine::FrameSlot Slot() const override {
        return {"replay recorder", engine::FramePhase::End, engine::frame_rank::kLast};
    }
    void OnFrameEnd(engine::World& world) override;
    void OnWorldShutdown(engine::World& world) override;

private:
    void OnFrameEvents(const std::vector<engine::InputEvent>& events);
    void NoteScreen();
    void Append(std::string line);
    // Whether the recording is within its limits, stopping it (said once) when it is not.
    bool HasRoom();
    void EndLevelRun();
    bool WriteFile(const std::string& text, std::string& problem);
    void Prune();

    engine::World& m_world;
    std::filesystem::path m_saveFolder;
    ReplayHeader m_header;
    ReplayLimits m_limits;
    std::vector<std::string> m_body;
    std::int64_t m_frames = 0;  // recorded in all
    std::uintmax_t m_bytes = 0; // of the body's lines, their line ends included
    bool m_overflowed = false;  // past m_limits: nothing more is kept
    std::int64_t m_run = 0;     // frames of the open "f" line at the body's end; 0 when none is open
    double m_seconds = -1.0;
    int m_width = 0;
    int m_height = 0;
    engine::DrivingInput m_driving;
    bool m_sceneLoaded = false;
    bool m_inLevel = false;
    LevelFlow::Subscription m_listening;
    bool m_failureLogged = false;
    std::vector<std::filesystem::path> m_written;
};

// The local clock of a recorded game: it reads its inner clock (the system's, or the one a
// playtest sets) and records every reading.
class RecordingLocalClock final : public engine::LocalClock {
public:
    RecordingLocalClock(std::unique_ptr<engine::LocalClock> inner, ReplayRecorder& recorder);
    ~RecordingLocalClock() override;

    engine::LocalMoment Now() const override;
    // The hand-set clock of a playtest, put in place of the inner clock the first time it is asked for.
    engine::FakeLocalClock& Fake();

private:
    std::unique_ptr<engine::LocalClock> m_inner;
    engine::FakeLocalClock* m_fake = nullptr;
    ReplayRecorder& m_recorder;
};

// The state a replay must end in, written so that equal states give equal text: the frame count,
// the clocks, the scene, the player's vehicle (pose and speed to the bit) and every progress value.
std::string ReplayStateText(engine::World& world);
// 16 hex digits of ReplayStateText's FNV-1a.
std::string ReplayStateHash(engine::World& world);

} // namespace busgame
