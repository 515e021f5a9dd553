#include "tests/support/engine_test.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using enginetest::EngineTest;

class Sequencer : public engine::Component {
public:
    static constexpr const char* kTypeName = "Sequencer";
    static void Describe(engine::TypeBuilder<Sequencer>& t) {
        t.Operation("Ping", &Sequencer::Ping);
        t.Operation("Unlock", &Sequencer::Unlock);
    }

    std::vector<std::string> steps;
    int pings = 0;
    bool unlocked = false;

    engine::Routine Wait(float seconds, std::string label) {
        steps.push_back(label + ":begin");
        co_await engine::WaitForSeconds(seconds);
        steps.push_back(label + ":end");
    }
    engine::Routine TwoWaits() {
        co_await engine::WaitForSeconds(0.5f);
        steps.push_back("half");
        co_await engine::WaitForSeconds(1.0f);
        steps.push_back("done");
    }
    engine::Routine Throws() {
        co_await engine::WaitForSeconds(0.1f);
        throw std::runtime_error("bad step");
    }
    engine::Routine DeactivatesItself() {
        co_await engine::WaitForSeconds(0.1f);
        Owner().SetActive(false);
        steps.push_back("after deactivate");
        co_await engine::WaitForSeconds(0.1f);
        steps.push_back("never");
    }
    void Ping() { ++pings; }
    void Unlock() { unlocked = true; }
};

class RoutineTest : public EngineTest {
protected:
    Sequencer& seq() {
        if (!m_seq) {
            m_seq = &world().CreateObject("Seq").AddComponent<Sequencer>();
        }
        return *m_seq;
    }
    Sequencer* m_seq = nullptr;
};

TEST_F(RoutineTest, RunsAtOnceToFirstWaitThenResumesWhenDue) {
    seq().StartRoutine(seq().Wait(2.0f, "w"));
    EXPECT_EQ(seq().steps, (std::vector<std::string>{"w:begin"}));
    StepFrames(118); // 1.97 s
    EXPECT_EQ(seq().steps.size(), 1u);
    StepFrames(4);
    EXPECT_EQ(seq().steps, (std::vector<std::string>{"w:begin", "w:end"}));
}

TEST_F(RoutineTest, ZeroWaitResumesNextFrameNotSameFrame) {
    seq().StartRoutine(seq().Wait(0.0f, "z"));
    EXPECT_EQ(seq().steps.size(), 1u);
    StepFrames(1);
    EXPECT_EQ(seq().steps.size(), 2u);
}

TEST_F(RoutineTest, PauseHoldsTwoSecondWaitUntilResumed) {
    seq().StartRoutine(seq().Wait(2.0f, "w"));
    StepFrames(60);
    world().Clock().SetTimeScale(0.0000001f);
    // Ten thousand paused frames (about 167 real seconds) add only 1.7e-5 s of game time.
    StepFrames(10000);
    EXPECT_EQ(seq().steps.size(), 1u);
    world().Clock().SetTimeScale(1.0f);
    StepFrames(58);
    EXPECT_EQ(seq().steps.size(), 1u);
    StepFrames(4);
    EXPECT_EQ(seq().steps.back(), "w:end");
}

TEST_F(RoutineTest, SequentialWaitsAddUp) {
    seq().StartRoutine(seq().TwoWaits());
    int frames = 0;
    while (seq().steps.size() < 2 && frames < 1000) {
        StepFrames(1);
        ++frames;
    }
    // 1.5 s at 60 frames per second: frame 90, and each wait may end up to one frame later,
    // since it counts from the frame in which the routine resumed.
    EXPECT_GE(frames, 90);
    EXPECT_LE(frames, 92);
}

TEST_F(RoutineTest, DeactivationEndsSequencesOfObjectAndChildren) {
    auto& parent = world().CreateObject("Parent");
    auto& child = world().CreateObject("Child", &parent);
    auto& s = child.AddComponent<Sequencer>();
    s.StartRoutine(s.Wait(1.0f, "c"));
    parent.SetActive(false);
    parent.SetActive(true);
    StepSeconds(2.0);
    EXPECT_EQ(s.steps, (std::vector<std::string>{"c:begin"}));
    EXPECT_EQ(world().Sequences().LiveRoutineCount(), 0u);
}

TEST_F(RoutineTest, RoutineThatDeactivatesItsOwnObjectEndsSafely) {
    seq().StartRoutine(seq().DeactivatesItself());
    StepSeconds(0.5);
    EXPECT_EQ(seq().steps, (std::vector<std::string>{"after deactivate"}));
    EXPECT_EQ(world().Sequences().LiveRoutineCount(), 0u);
}

TEST_F(RoutineTest, DestroyedComponentEndsItsSequences) {
    seq().StartRoutine(seq().Wait(1.0f, "d"));
    world().Destroy(seq().Owner());
    StepSeconds(2.0);
    EXPECT_EQ(world().Sequences().LiveRoutineCount(), 0u);
}

TEST_F(RoutineTest, StartOnInactiveObjectLogsAndStartsNothing) {
    seq().Owner().SetActive(false);
    auto id = seq().StartRoutine(seq().Wait(1.0f, "x"));
    EXPECT_FALSE(world().Sequences().IsRunning(id));
    EXPECT_TRUE(seq().steps.empty());
    EXPECT_EQ(ErrorCount(), 1);
}

TEST_F(RoutineTest, ExceptionInsideRoutineIsLoggedAndOthersGoOn) {
    seq().StartRoutine(seq().Throws());
    seq().StartRoutine(seq().Wait(0.2f, "ok"));
    StepSeconds(0.5);
    EXPECT_EQ(seq().steps.back(), "ok:end");
    EXPECT_TRUE(LogContains("exception in Sequencer.routine on \"Seq\": bad step"));
}

TEST_F(RoutineTest, ResumesInDueOrder) {
    seq().StartRoutine(seq().Wait(0.3f, "late"));
    seq().StartRoutine(seq().Wait(0.1f, "early"));
    StepSeconds(1.0);
    EXPECT_EQ(seq().steps, (std::vector<std::string>{"late:begin", "early:begin", "early:end", "late:end"}));
}

TEST_F(RoutineTest, DelayedCallByNameRunsOnceAfterDelay) {
    seq().Invoke("Unlock", 1.0f);
    EXPECT_TRUE(seq().IsInvoking("Unlock"));
    StepFrames(58);
    EXPECT_FALSE(seq().unlocked);
    StepFrames(4);
    EXPECT_TRUE(seq().unlocked);
    EXPECT_FALSE(seq().IsInvoking("Unlock"));
}

TEST_F(RoutineTest, DelayedCallsAreCancelledWithTheirComponent) {
    seq().Invoke("Ping", 0.5f);
    engine::Ref<Sequencer> ref(seq());
    world().Destroy(seq());
    StepSeconds(1.0);
    EXPECT_FALSE(ref);
}

TEST_F(RoutineTest, DelayedCallSurvivesDeactivation) {
    seq().Invoke("Ping", 0.5f);
    seq().Owner().SetActive(false);
    StepSeconds(1.0);
    EXPECT_EQ(seq().pings, 1);
}

TEST_F(RoutineTest, ManyLiveSequencesComplete) {
    for (int i = 0; i < 5000; ++i) {
        seq().StartRoutine(seq().Wait(0.001f * static_cast<float>(i % 100), "m"));
    }
    StepSeconds(0.2);
    EXPECT_EQ(world().Sequences().LiveRoutineCount(), 0u);
    EXPECT_EQ(seq().steps.size(), 10000u);
}

} // namespace
