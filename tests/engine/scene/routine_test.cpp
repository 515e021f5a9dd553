#include "tests/support/engine_test.h"

#include <map>
#include <stdexcept>
#include <string>
#include <utility>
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

// A routine that waits a frame at a time and journals each step into a list shared with its
// peers; a local's destructor marks `gone` (owned by the test), so a test can tell when the
// routine's frame was destroyed, even after its component has been.
class Stepper : public engine::Component {
public:
    static constexpr const char* kTypeName = "Stepper";
    static void Describe(engine::TypeBuilder<Stepper>& t) { t.Operation("Ping", &Stepper::Ping); }

    struct Probe {
        bool* gone;
        ~Probe() { *gone = true; }
    };
    std::vector<std::string>* journal = nullptr;
    bool* gone = nullptr;
    std::string name;
    engine::RoutineId self;

    void Ping() { journal->push_back(name + ":ping"); }
    engine::Routine Frames(int frames) {
        Probe probe{gone};
        for (int i = 0; i < frames; ++i) {
            co_await engine::NextFrame{};
            journal->push_back(name + std::to_string(i));
        }
    }
    engine::Routine Timed(float seconds) {
        co_await engine::WaitForSeconds(seconds);
        journal->push_back(name + ":timed");
    }
    // Inside a sequence step, starts `other`'s routine (which runs to its first wait at once).
    engine::Routine Starter(Stepper& other) {
        co_await engine::NextFrame{};
        other.StartRoutine(other.Frames(1));
        journal->push_back(name + ":started " + other.name);
        co_await engine::NextFrame{};
        journal->push_back(name + ":after");
    }
    // Stops `other`'s routine at its own first step.
    engine::Routine Stopper(Stepper& other) {
        co_await engine::NextFrame{};
        other.StopRoutine(other.self);
        journal->push_back(name + ":stopped " + other.name);
    }
    // Ends its own sequence in one of three ways, goes on to its next wait and never passes it.
    enum class End { StopById, DestroyComponent, DeactivateObject };
    // nextWait < 0: a NextFrame; 0: a wait of 0 (the same queue by another awaitable); more: timed.
    engine::Routine EndsItself(End how, float nextWait) {
        Probe probe{gone};
        co_await engine::NextFrame{};
        switch (how) {
        case End::StopById:
            StopRoutine(self);
            break;
        case End::DestroyComponent:
            GetWorld().Destroy(*this);
            break;
        case End::DeactivateObject:
            Owner().SetActive(false);
            break;
        }
        journal->push_back(name + (GetWorld().Sequences().IsRunning(self) ? ":running" : ":ended"));
        if (nextWait < 0.0f) {
            co_await engine::NextFrame{};
        } else {
            co_await engine::WaitForSeconds(nextWait);
        }
        journal->push_back(name + ":never");
    }
    engine::Routine ThrowsAfterAFrame() {
        co_await engine::NextFrame{};
        throw std::runtime_error("late failure");
    }
    // Starts a frame-waiting routine from its first Update: before that frame's sequence step.
    bool startInUpdate = false;
    void Update() override {
        if (std::exchange(startInUpdate, false)) {
            journal->push_back(name + ":update");
            StartRoutine(Frames(1));
        }
    }
};

class NextFrameTest : public EngineTest {
protected:
    Stepper& Make(const std::string& name) {
        auto& s = world().CreateObject(name).AddComponent<Stepper>();
        s.journal = &journal;
        s.gone = &gone[name];
        s.name = name;
        return s;
    }
    std::vector<std::string> journal;
    std::map<std::string, bool> gone; // nodes stay put as entries are added
};

TEST_F(NextFrameTest, OneStepPerFrameInTheOrderDue) {
    Stepper& a = Make("a");
    Stepper& b = Make("b");
    Stepper& c = Make("c");
    // Due later than the frame that queued the others, so it runs after them though started first.
    c.StartRoutine(c.Timed(0.001f));
    a.StartRoutine(a.Frames(3));
    a.Invoke("Ping", 0.0f);
    b.StartRoutine(b.Timed(0.0f)); // a wait of 0 is a frame's wait, queued with the others
    b.StartRoutine(b.Frames(2));
    StepFrames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"a0", "a:ping", "b:timed", "b0", "c:timed"}));
    StepFrames(2);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"a0", "a:ping", "b:timed", "b0", "c:timed", "a1", "b1", "a2"}));
    EXPECT_TRUE(gone["a"]);
    EXPECT_EQ(world().Sequences().LiveRoutineCount(), 0u);
}

TEST_F(NextFrameTest, SequenceStartedInsideAStepWaitsForTheNextFrame) {
    Stepper& a = Make("a");
    Stepper& b = Make("b");
    a.StartRoutine(a.Starter(b));
    StepFrames(1);
    // b ran to its wait inside the step and queued before a's own wait: not resumed in that step.
    EXPECT_EQ(journal, (std::vector<std::string>{"a:started b"}));
    StepFrames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:started b", "b0", "a:after"}));

    // Started in an Update, before the frame's sequence step: not resumed in that step either.
    Stepper& c = Make("c");
    StepFrames(1); // c has started
    c.startInUpdate = true;
    journal.clear();
    StepFrames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"c:update"}));
    StepFrames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"c:update", "c0"}));
}

TEST_F(NextFrameTest, StoppedWhileQueuedNeverResumesAndItsFrameGoesAtOnce) {
    // From outside a frame, while it waits in the next frame's queue.
    Stepper& a = Make("a");
    a.self = a.StartRoutine(a.Frames(100));
    StepFrames(1);
    a.StopRoutine(a.self);
    EXPECT_TRUE(gone["a"]);

    // By deactivating its object.
    Stepper& b = Make("b");
    b.self = b.StartRoutine(b.Frames(100));
    StepFrames(1);
    b.Owner().SetActive(false);
    EXPECT_TRUE(gone["b"]);

    // By a routine ahead of it in the same step: it is due in that step and must be skipped.
    Stepper& c = Make("c");
    Stepper& d = Make("d");
    c.StartRoutine(c.Stopper(d));
    d.self = d.StartRoutine(d.Frames(100));
    // By a routine behind it: it has run in that step and waits for the next one again.
    Stepper& e = Make("e");
    Stepper& f = Make("f");
    e.self = e.StartRoutine(e.Frames(100));
    f.StartRoutine(f.Stopper(e));
    journal.clear();
    StepFrames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"c:stopped d", "e0", "f:stopped e"}));
    EXPECT_TRUE(gone["d"]);
    EXPECT_TRUE(gone["e"]);

    StepFrames(3);
    EXPECT_EQ(journal.size(), 3u);
    EXPECT_EQ(world().Sequences().LiveRoutineCount(), 0u);
}

TEST_F(NextFrameTest, SequenceThatEndsItselfStopsAtItsNextWait) {
    struct Case {
        Stepper::End how;
        float nextWait; // as EndsItself takes it
        const char* why;
    };
    const Case cases[] = {
        {Stepper::End::StopById, -1.0f, "stopped by its own id, then a frame's wait"},
        {Stepper::End::StopById, 0.5f, "stopped by its own id, then a timed wait"},
        {Stepper::End::DestroyComponent, -1.0f, "its component destroyed by the sequence it runs"},
        {Stepper::End::DestroyComponent, 0.0f, "the same, then a wait of 0"},
        {Stepper::End::DeactivateObject, -1.0f, "its object deactivated by the sequence it runs"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const std::string name = "s" + std::to_string(n++);
        Stepper& s = Make(name);
        engine::Ref<Stepper> ref(s);
        s.self = s.StartRoutine(s.EndsItself(c.how, c.nextWait));
        journal.clear();
        StepFrames(1);
        // The rest of the step ran up to the wait, with the routine no longer running; then the
        // frame went, inside the same step, while the component's memory was still there.
        EXPECT_EQ(journal, (std::vector<std::string>{name + ":ended"}));
        EXPECT_TRUE(gone[name]);
        EXPECT_EQ(world().Sequences().LiveRoutineCount(), 0u);
        StepSeconds(1.0);
        EXPECT_EQ(journal.size(), 1u);
        EXPECT_EQ(static_cast<bool>(ref), c.how != Stepper::End::DestroyComponent);
    }
}

TEST_F(NextFrameTest, ExceptionAfterAFrameIsLoggedAndEndsThatRoutineOnly) {
    Stepper& a = Make("a");
    Stepper& b = Make("b");
    a.StartRoutine(a.ThrowsAfterAFrame());
    b.StartRoutine(b.Frames(2));
    StepFrames(2);
    EXPECT_TRUE(LogContains("exception in Stepper.routine on \"a\": late failure"));
    EXPECT_EQ(journal, (std::vector<std::string>{"b0", "b1"}));
    EXPECT_EQ(world().Sequences().LiveRoutineCount(), 0u);
}

// A clock stepped by hand skips sequence steps: what was queued in the skipped frames waits,
// in order, for the next step, and can still be stopped there.
TEST_F(NextFrameTest, SkippedStepsKeepTheirQueueInOrder) {
    Stepper& a = Make("a");
    Stepper& b = Make("b");
    Stepper& c = Make("c");
    a.self = a.StartRoutine(a.Frames(1));
    world().Clock().BeginFrame(1.0 / 60.0);
    b.StartRoutine(b.Frames(1)); // queued a frame later than a
    c.self = c.StartRoutine(c.Frames(1));
    a.StopRoutine(a.self);
    world().Clock().BeginFrame(1.0 / 60.0);
    c.StopRoutine(c.self);
    world().Sequences().RunDue();
    EXPECT_EQ(journal, (std::vector<std::string>{"b0"}));
    EXPECT_TRUE(gone["a"]);
    EXPECT_TRUE(gone["c"]);
    EXPECT_EQ(world().Sequences().LiveRoutineCount(), 0u);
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
