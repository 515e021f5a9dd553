#pragma once
// How the bus's engine sounds, from how it is driven: the revs follow the road speed and the
// throttle, smoothly (a coach's diesel neither jumps nor stops dead when the speed does), and two
// loops recorded at idle revs play together: the idle loop and the loop under load, cross-faded by
// the throttle, both pitched up with the revs. The model is plain arithmetic; SoundDirector feeds
// it once a frame and hands its mix to the mixer.
//
//   model.Update(frameSeconds, {.speedKmh = 42, .maxSpeedKmh = 80, .throttle = 1, .running = true});
//   mixer.SetPitch(idle, model.Mix().pitch);

namespace engine {

struct EngineSoundSettings {
    float idlePitch = 1.0f;          // the loops' pitch at idle (they are recorded at idle revs)
    float maxPitch = 2.2f;           // at full revs
    float throttleRevs = 0.25f;      // share of the rev range that full throttle adds at a standstill
    float smoothSeconds = 0.8f;      // the revs are 95 % of the way to a new target after this
    float loadSmoothSeconds = 0.15f; // time constant of the idle-to-load cross-fade
    float fadeSeconds = 0.5f;        // the engine's sound coming in when it starts, going when it stops
    float idleVolume = 0.7f;         // volume at idle revs with no throttle, 0..1
};

struct EngineSoundInput {
    float speedKmh = 0.0f;     // road speed, either way
    float maxSpeedKmh = 80.0f; // top speed: full revs
    float throttle = 0.0f;     // 0..1, how hard the engine pulls
    bool running = false;      // false fades the sound out
};

struct EngineSoundMix {
    float idleGain = 0.0f; // of the idle loop, 0..1
    float loadGain = 0.0f; // of the loop under load, 0..1
    float pitch = 1.0f;    // of both loops
};

class EngineSoundModel {
public:
    explicit EngineSoundModel(EngineSoundSettings settings = {});

    // Advances `seconds` (real time: the sound goes on while the game is paused) towards `input`.
    void Update(float seconds, const EngineSoundInput& input);

    // 0 (idle) .. 1 (full revs).
    float Revs() const { return m_revs; }
    // 0 (idle loop only) .. 1 (load loop only).
    float Load() const { return m_load; }
    EngineSoundMix Mix() const;
    // Faded out completely: the loops can stop.
    bool IsSilent() const { return m_level <= 0.0f; }

    // Jumps to a state at once (a bus that appears already moving); otherwise as Update.
    void Reset(const EngineSoundInput& input);

private:
    float TargetRevs(const EngineSoundInput& input) const;

    EngineSoundSettings m_settings;
    float m_revs = 0.0f;
    float m_revsRate = 0.0f; // per second
    float m_load = 0.0f;
    float m_level = 0.0f; // 0..1, the fade in and out
};

} // namespace engine
