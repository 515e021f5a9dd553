/*
 * Caps each real frame, scales it into game time and adds both to running totals; a 0.5 s frame
 * counts as 1/3 s.
 */
#include "engine/time/game_clock.h"

#include <algorithm>

namespace engine {

double GameClock::BeginFrame(double realSeconds) {
    double real = std::clamp(realSeconds, 0.0, kMaxFrameSeconds);
    double game = real * static_cast<double>(m_timeScale);
    m_realFrameSeconds = real;
    m_unscaledDeltaTime = static_cast<float>(real);
    m_deltaTime = static_cast<float>(game);
    m_time += game;
    m_realTime += real;
    ++m_frameCount;
    return game;
}

} // namespace engine
