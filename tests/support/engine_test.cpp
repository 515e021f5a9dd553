/*
 * Gives a test a new world with its log captured, and steps it by game time.
 */
#include "tests/support/engine_test.h"

namespace enginetest {

EngineTest::EngineTest() {
    ResetWorld();
}

void EngineTest::ResetWorld() {
    // The old world is destroyed before its successor is built.
    m_world.reset();
    m_world = std::make_unique<engine::World>();
    m_capture = std::make_shared<engine::CaptureSink>();
    m_world->Logger().AddSink(m_capture);
}

int EngineTest::StepSeconds(double gameSeconds) {
    double target = m_world->Clock().Time() + gameSeconds;
    int frames = 0;
    // The 1e-9 keeps rounding in the summed time from costing an extra frame.
    while (m_world->Clock().Time() + 1e-9 < target) {
        m_world->Step();
        ++frames;
    }
    return frames;
}

} // namespace enginetest
