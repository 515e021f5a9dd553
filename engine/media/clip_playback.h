#pragma once
// The clock of something that plays for a length of game time: a sound, a clip animation, a
// particle burst. It runs on game time, so a paused game holds it; a loop wraps at its end, anything
// else stops there.

#include <cmath>

namespace engine {

class ClipPlayback {
public:
    // From the beginning (again).
    void Start() {
        m_playing = true;
        m_time = 0.0f;
        ++m_starts;
    }
    void Stop() {
        m_playing = false;
        m_time = 0.0f;
    }
    // Moves on by `seconds` of a clip `lengthSeconds` long; a length of 0 or less ends at once, also
    // when looping.
    void Advance(float seconds, float lengthSeconds, bool loop) {
        if (!m_playing) {
            return;
        }
        m_time += seconds;
        if (m_time < lengthSeconds) {
            return;
        }
        if (loop && lengthSeconds > 0.0f) {
            m_time = std::fmod(m_time, lengthSeconds);
        } else {
            m_playing = false;
        }
    }

    bool IsPlaying() const { return m_playing; }
    float Time() const { return m_time; } // game seconds since it (re)started
    int Starts() const { return m_starts; }

private:
    bool m_playing = false;
    float m_time = 0.0f;
    int m_starts = 0;
};

} // namespace engine
