#pragma once
// The second ad network of the classic level set: show an interstitial, load the next. Whether
// one is ready is its own business; showing without one shows nothing.

#include "engine/scene/service.h"

#include <string>
#include <vector>

namespace engine {

class Log;

class SecondAdNetwork : public Service {
public:
    virtual void ShowInterstitial() = 0;
    virtual void LoadInterstitial() = 0;
};

// Counts the calls and logs each one ("second ad network: show interstitial").
class DesktopSecondAdNetwork final : public SecondAdNetwork {
public:
    explicit DesktopSecondAdNetwork(Log& log) : m_log(log) {}

    void ShowInterstitial() override;
    void LoadInterstitial() override;
    int ShowCount() const { return m_shows; }
    int LoadCount() const { return m_loads; }

private:
    Log& m_log;
    int m_shows = 0;
    int m_loads = 0;
};

// Records the calls in order: "show", "load".
class FakeSecondAdNetwork final : public SecondAdNetwork {
public:
    void ShowInterstitial() override { m_calls.emplace_back("show"); }
    void LoadInterstitial() override { m_calls.emplace_back("load"); }
    const std::vector<std::string>& Calls() const { return m_calls; }

private:
    std::vector<std::string> m_calls;
};

} // namespace engine
