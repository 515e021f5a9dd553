#pragma once
// The game clock. `TimeScale` is 1 normally and 0.0000001 while the game is paused, so every wait,
// countdown and physics step is held in effect. A frame's game-clock duration is
// min(real frame duration, 1/3 s) x TimeScale. Headless runs use a fixed real frame duration.

#include <cstdint>

namespace engine {

class GameClock {
public:
    static constexpr double kMaxFrameSeconds = 1.0 / 3.0; // longest real frame the game sees
    static constexpr float kFixedStepSeconds = 0.02f;     // physics step of game time
    static constexpr int kMaxFixedStepsPerFrame = 17;     // covers a capped 1/3 s frame

    float TimeScale() const { return m_timeScale; }
    void SetTimeScale(float scale) { m_timeScale = scale < 0.0f ? 0.0f : scale; }

    // Game-clock duration of this frame in seconds; inside a fixed step, the fixed step.
    float DeltaTime() const { return m_inFixedStep ? kFixedStepSeconds : m_deltaTime; }
    // Real duration of this frame (after the 1/3 s cap), unaffected by the time scale.
    float UnscaledDeltaTime() const { return m_unscaledDeltaTime; }
    float FixedDeltaTime() const { return kFixedStepSeconds; }
    // Elapsed game time at this frame, in seconds.
    double Time() const { return m_time; }
    // Elapsed real time, in seconds (the sum of capped real frame durations).
    double RealTime() const { return m_realTime; }
    // This frame's real duration after the 1/3 s cap, to the bit as it was given: a frame begun
    // again with it advances the clock exactly alike (a replay steps by it).
    double RealFrameSeconds() const { return m_realFrameSeconds; }
    // Frames begun so far; the first frame is frame 1.
    std::int64_t FrameCount() const { return m_frameCount; }
    bool InFixedStep() const { return m_inFixedStep; }

    // Real frame duration of headless runs; 1/60 s unless set.
    double HeadlessFrameSeconds() const { return m_headlessFrameSeconds; }
    void SetHeadlessFrameSeconds(double seconds) { m_headlessFrameSeconds = seconds; }

    // Starts a frame of `realSeconds` and returns its game-clock duration.
    double BeginFrame(double realSeconds);
    void SetInFixedStep(bool inStep) { m_inFixedStep = inStep; }

private:
    float m_timeScale = 1.0f;
    float m_deltaTime = 0.0f;
    float m_unscaledDeltaTime = 0.0f;
    double m_time = 0.0;
    double m_realTime = 0.0;
    double m_realFrameSeconds = 0.0;
    double m_headlessFrameSeconds = 1.0 / 60.0;
    std::int64_t m_frameCount = 0;
    bool m_inFixedStep = false;
};

} // namespace engine
