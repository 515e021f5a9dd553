#pragma once
// What a playtest's commands run against (script_commands.h): the game, its world, and the
// playtest's own memory (the marks `expect moved` counts from), with the frames it runs and the
// problem a failed command leaves.

#include "apps/game_boot.h"

#include <functional>
#include <map>
#include <string>

namespace engine {
class CaptureSink;
class ProgressStore;
class ScriptedInput;
class SceneObject;
} // namespace engine

namespace busgame {

class ScriptContext {
public:
    // Each frame is `frame` when given (the window's), else a headless step of 1/60 s.
    ScriptContext(BootedGame& game, std::function<void()> frame);

    engine::World& World() { return m_world; }
    engine::CaptureSink& Log() { return *m_game.log; }
    engine::ScriptedInput& Input();
    std::map<std::string, engine::Vec3>& Marks() { return m_marks; }

    // Always false, having kept `what` as the problem of the command that failed.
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
    BootedGame& m_game;
    engine::World& m_world;
    std::string m_problem;
    std::map<std::string, engine::Vec3> m_marks;
    std::function<void()> m_frame; // the window's frame; a headless step when empty
};

} // namespace busgame
