#pragma once
// Scripted playtests: `busgame --headless --script FILE`. A script (script_reader.h) is run
// against a freshly booted game (build index 0 loaded, no frame run yet), one command after
// another from the table of commands (script_commands.h).

#include "apps/game_boot.h"
#include "apps/script_commands.h"
#include "apps/script_reader.h"

#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

namespace engine {
class CaptureSink;
class ProgressStore;
class ScriptedInput;
class SceneObject;
} // namespace engine

namespace busgame {

// What the commands run against: the game, its world, and the playtest's own memory (marks).
class ScriptRunner {
public:
    ScriptRunner(const Script& script, BootedGame& game, std::ostream& out, std::function<void()> frame);

    // Every command of the script in turn; false with "FILE:LINE: ..." at the first that failed.
    bool Run(std::string& error);

    engine::World& World() { return m_world; }
    engine::CaptureSink& Log() { return *m_game.log; }
    engine::ScriptedInput& Input();
    std::map<std::string, engine::Vec3>& Marks() { return m_marks; }

    bool Fail(std::string what) {
        m_problem = std::move(what);
        return false;
    }
    const std::string& Problem() const { return m_problem; }
    // One frame, unless the game has asked to quit: a quit game runs no more frames, and the
    // playtest ends after the command that saw it. In the window the frame is the window's.
    void Frame();
    bool HasQuit() const { return m_world.IsQuitRequested(); }
    // Runs frames until `done` holds; fails after `realSeconds` of frame time.
    bool StepUntil(const std::function<bool()>& done, double realSeconds, const std::string& what);
    // The object at `path`, or nullptr having failed with what is missing.
    engine::SceneObject* Object(const std::string& path);
    // The progress store, or nullptr having failed.
    engine::ProgressStore* Store();
    // The middle of the UI object at `path` in input positions (bottom-left, y up); false having
    // failed when it is not laid out.
    bool CentreOf(const std::string& path, engine::Vec2& out);

private:
    const Script& m_script;
    BootedGame& m_game;
    engine::World& m_world;
    std::ostream& m_out;
    std::string m_problem;
    std::map<std::string, engine::Vec3> m_marks;
    std::function<void()> m_frame; // the window's frame; a headless step when empty
};

// Runs `script` on `game`. Returns true when every expectation held; otherwise false with
// "FILE:LINE: expected ..., found ..." in `error`. Progress lines go to `out`. Each of the script's
// frames is `frame` when given (the window's: input, the world's step, drawing), else a headless
// step of 1/60 s.
bool RunScript(const Script& script, BootedGame& game, std::ostream& out, std::string& error,
               const std::function<void()>& frame = {});

// Runs a command a replay takes again (CheckReplayedCommand first); false with the reason.
bool RunReplayedCommand(const std::vector<std::string>& words, BootedGame& game, std::string& problem);

// `busgame --headless --script FILE`: 0 when the playtest passed, 1 when an expectation failed or
// the game did not boot, 2 for a bad script.
int RunScriptCommand(const std::string& file, const BootOptions& boot, std::ostream& out, std::ostream& err);

} // namespace busgame
