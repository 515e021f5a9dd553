#pragma once
// Playing a replay back: `busgame replay FILE` in the window, `busgame replay FILE --headless`
// without one. The game boots as the recording did (its build, seed and progress, on a fresh
// temporary save folder that is removed afterwards, so the player's own save is never touched),
// and is given again, frame by frame, what the recording saw: the frames' durations and the
// screen's size, the input events, the local clock's readings and the actions taken between
// frames. At the end it prints the state hash and says whether it is the one the recording ended
// in.
//
// A replay is refused whole before anything boots when it is damaged or foreign (replay_file.h),
// was recorded on another build, other data or another version of the program, or names an action
// this program does not take. While playing, the replay stops as soon as the game takes another
// way than the recording (the driving input of a frame, a clock reading too many or too few, an
// action that finds nothing to act on), saying at which frame.

#include "apps/game_boot.h"
#include "apps/replay_file.h"

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

namespace busgame {

class ReplayedLocalClock;

class ReplayPlayer {
public:
    // `boot` gives the data folder and the program's log; the rest comes from the replay.
    ReplayPlayer(const Replay& replay, BootOptions boot);
    ~ReplayPlayer();
    ReplayPlayer(const ReplayPlayer&) = delete;
    ReplayPlayer& operator=(const ReplayPlayer&) = delete;

    // False with the reason: the game did not boot, or its temporary save folder could not be made.
    bool Boot(std::string& error);
    BootedGame& Game() { return *m_game; }

    // Gives the game what came before the next frame and runs that frame; false once nothing is
    // left (the items after the last frame applied) or the game went another way (Divergence).
    bool StepFrame();
    bool IsFinished() const { return m_next >= m_replay.items.size() && m_runLeft == 0; }
    // Where the game left the recording's way; empty while it follows it.
    const std::string& Divergence() const { return m_divergence; }
    std::int64_t FramesPlayed() const { return m_played; }

private:
    bool Apply(const ReplayItem& item);
    bool RunAction(const ReplayItem& item);
    bool CheckDriving();
    bool Diverge(const std::string& what);

    const Replay& m_replay;
    BootOptions m_boot;
    std::filesystem::path m_saveFolder;
    std::optional<BootedGame> m_game;
    ReplayedLocalClock* m_clock = nullptr; // owned by the world
    std::size_t m_next = 0;                // the next item
    std::int64_t m_runLeft = 0;            // frames left of the Frames item at m_next
    double m_seconds = 1.0 / 60.0;
    engine::DrivingInput m_expected;
    std::int64_t m_played = 0;
    std::string m_divergence;
};

// Why `replay` cannot be played by this program on `dataDir` ("" when it can): another build,
// other data, another version of the program, or an action this program does not take.
std::string ReplayMismatch(const Replay& replay, const std::string& file, const std::string& dataDir);

// The outcome line: "replay FILE: N frames, state hash H, as recorded" (and the exit code 0), or
// what went otherwise (exit code 1).
int ReportReplay(const std::string& file, ReplayPlayer& player, const Replay& replay, std::ostream& out,
                 std::ostream& err);

// `busgame replay FILE --headless`: 0 when it ends in the recorded state, 1 when it does not or
// the game did not boot, 2 for a file that is refused.
int RunReplayHeadless(const std::string& file, const BootOptions& boot, std::ostream& out, std::ostream& err);

// Reads and checks a replay for playing (the file, then ReplayMismatch); false with the message.
bool LoadReplayToPlay(const std::string& file, const std::string& dataDir, Replay& replay,
                      std::string& error);

} // namespace busgame
