#pragma once
// Uniform random integers. SeededRandom draws from a Mersenne Twister (std::mt19937) with its
// own unbiased mapping to the range, so a seed gives the same numbers on every platform and
// standard library. ScriptedRandom hands out the numbers a test queued.

#include "engine/scene/service.h"

#include <cstdint>
#include <deque>
#include <random>

namespace engine {

class Random : public Service {
public:
    // A uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty
    // (maxExclusive <= minInclusive), as the usual engines do.
    virtual int RandomRange(int minInclusive, int maxExclusive) = 0;
};

class SeededRandom final : public Random {
public:
    // A seed from the system's entropy source.
    SeededRandom();
    explicit SeededRandom(std::uint32_t seed) : m_engine(seed), m_seed(seed) {}

    int RandomRange(int minInclusive, int maxExclusive) override;
    std::uint32_t Seed() const { return m_seed; }

private:
    std::mt19937 m_engine;
    std::uint32_t m_seed;
};

// Returns the queued numbers in order, each clamped into the asked range (so a test cannot hand
// out an impossible index); with the queue empty, minInclusive. Records every range asked for.
class ScriptedRandom final : public Random {
public:
    struct Request {
        int minInclusive;
        int maxExclusive;
    };

    void Queue(int value) { m_queue.push_back(value); }
    int RandomRange(int minInclusive, int maxExclusive) override;
    const std::deque<Request>& Requests() const { return m_requests; }

private:
    std::deque<int> m_queue;
    std::deque<Request> m_requests;
};

} // namespace engine
