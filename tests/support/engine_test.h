#pragma once
// The fixture every engine and game test starts from: a fresh world with a capture sink on its
// log, a hand-stepped clock (1/60 s frames unless set), no window and no GL context.

#include "engine/scene/world.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace enginetest {

class EngineTest : public ::testing::Test {
protected:
    EngineTest();

    engine::World& world() { return *m_world; }
    engine::CaptureSink& log() { return *m_capture; }

    void StepFrames(int frames) { m_world->StepFrames(frames); }
    // Steps whole frames until at least `gameSeconds` more of game time have passed; returns the
    // number of frames stepped.
    int StepSeconds(double gameSeconds);
    // Steps frames until `condition` holds or `maxFrames` pass; true if it held.
    template <class F>
    bool StepUntil(F condition, int maxFrames = 100000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (condition()) {
                return true;
            }
            m_world->Step();
        }
        return condition();
    }
    std::vector<std::string> LogTexts() const { return m_capture->Texts(); }
    bool LogContains(const std::string& text) const { return m_capture->Contains(text); }
    int ErrorCount() const { return m_capture->CountLevel(engine::LogLevel::Error); }

    // Replaces the world with a new one (for tests of what survives a restart).
    void ResetWorld();

private:
    std::unique_ptr<engine::World> m_world;
    std::shared_ptr<engine::CaptureSink> m_capture;
};

} // namespace enginetest
