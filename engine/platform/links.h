#pragma once
// External links. Only http and https links are opened; any other scheme (file:, javascript:,
// intent:, a bare path) is refused and logged as a warning, as is a link with spaces or control
// characters in it. The desktop implementation starts `xdg-open` with the link as its one
// argument, never through a shell; without a display it only logs the link.

#include "engine/scene/service.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Log;

// True for an absolute http or https link with a host; otherwise false and `reason` says why.
bool IsOpenableUrl(std::string_view url, std::string* reason = nullptr);

class Links : public Service {
public:
    // True when the link was handed to the system.
    virtual bool OpenUrl(std::string_view url) = 0;
};

class DesktopLinks final : public Links {
public:
    // Starts the system's opener with the link; true when it started.
    using Launcher = std::function<bool(const std::string& url)>;

    // `launcher` defaults to xdg-open (or, with no DISPLAY or WAYLAND_DISPLAY, to logging).
    explicit DesktopLinks(Log& log, Launcher launcher = {});
    ~DesktopLinks() override;

    bool OpenUrl(std::string_view url) override;

private:
    bool LaunchXdgOpen(const std::string& url);
    void ReapChildren();

    Log& m_log;
    Launcher m_launcher;
    std::vector<int> m_children; // started openers not yet reaped
};

// Records the links a test's code opened; refuses and logs what the desktop one refuses.
class FakeLinks final : public Links {
public:
    explicit FakeLinks(Log& log) : m_log(log) {}

    bool OpenUrl(std::string_view url) override;
    const std::vector<std::string>& Opened() const { return m_opened; }
    const std::vector<std::string>& Refused() const { return m_refused; }

private:
    Log& m_log;
    std::vector<std::string> m_opened;
    std::vector<std::string> m_refused;
};

} // namespace engine
