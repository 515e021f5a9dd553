/*
 * Maps 32-bit draws onto a half-open range without bias, or replays queued numbers.
 */
#include "engine/platform/random.h"

#include <algorithm>

namespace engine {

SeededRandom::SeededRandom() : SeededRandom(std::random_device{}()) {}

int SeededRandom::RandomRange(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    // Widened before subtracting: INT_MIN to INT_MAX spans 4294967295, which overflows int.
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Rejection of the top partial bucket keeps every value equally likely.
    constexpr std::uint64_t kRange = std::uint64_t{1} << 32;
    // For span 3, 2^32 leaves remainder 1, so only the draw 4294967295 is repeated.
    const std::uint64_t limit = kRange - kRange % span;
    std::uint64_t draw = 0;
    do {
        draw = m_engine();
    } while (draw >= limit);
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(draw % span));
}

int ScriptedRandom::RandomRange(int minInclusive, int maxExclusive) {
    m_requests.push_back(Request{minInclusive, maxExclusive});
    if (m_queue.empty() || maxExclusive <= minInclusive) {
        // An empty range still uses up one queued number, as a normal request does.
        if (!m_queue.empty()) {
            m_queue.pop_front();
        }
        return minInclusive;
    }
    int value = m_queue.front();
    m_queue.pop_front();
    return std::clamp(value, minInclusive, maxExclusive - 1);
}

} // namespace engine
