#include "engine/platform/links.h"

#include "engine/log/log.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <sys/wait.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// In the browser the page opens the link in a new tab. The link goes over as a string and is
// never evaluated. The game asks a frame after the tap, when a popup blocker no longer counts it as
// the player's; the game's page (web/pre.js) keeps it for the next release of a finger or button
// instead. 0 where there is no page (node).
// clang-format off
EM_JS(int, busgame_open_in_tab, (const char* url), {
    if (typeof window === 'undefined' || !window.open) {
        return 0;
    }
    const link = UTF8ToString(url);
    if (Module['busgameLinks']) {
        Module['busgameLinks'].open(link);
    } else {
        window.open(link, '_blank', 'noopener,noreferrer');
    }
    return 1;
});
// clang-format on
#else
#include <spawn.h>

extern char** environ;
#endif

namespace engine {

namespace {
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

bool Refuse(std::string* reason, const char* why) {
    if (reason) {
        *reason = why;
    }
    return false;
}
} // namespace

bool IsOpenableUrl(std::string_view url, std::string* reason) {
    for (char c : url) {
        auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f) {
            return Refuse(reason, "it contains spaces or control characters");
        }
    }
    std::size_t colon = url.find(':');
    if (colon == std::string_view::npos) {
        return Refuse(reason, "it has no scheme; only http and https links are opened");
    }
    std::string scheme = Lower(url.substr(0, colon));
    if (scheme != "http" && scheme != "https") {
        return Refuse(reason, "only http and https links are opened");
    }
    std::string_view rest = url.substr(colon + 1);
    if (rest.substr(0, 2) != "//" || rest.size() == 2 || rest[2] == '/') {
        return Refuse(reason, "it has no host");
    }
    return true;
}

DesktopLinks::DesktopLinks(Log& log, Launcher launcher) : m_log(log), m_launcher(std::move(launcher)) {
    if (!m_launcher) {
        m_launcher = [this](const std::string& url) { return LaunchXdgOpen(url); };
    }
}

DesktopLinks::~DesktopLinks() {
    ReapChildren();
}

bool DesktopLinks::OpenUrl(std::string_view url) {
    std::string reason;
    if (!IsOpenableUrl(url, &reason)) {
        m_log.Warning("links: refused to open \"{}\": {}", url, reason);
        return false;
    }
    ReapChildren();
    return m_launcher(std::string(url));
}

bool DesktopLinks::LaunchXdgOpen(const std::string& url) {
#ifdef __EMSCRIPTEN__
    if (!busgame_open_in_tab(url.c_str())) {
        m_log.Info("links: no page; would open {}", url);
    }
    return true;
#else
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        m_log.Info("links: no display; would open {}", url);
        return true;
    }
    // posix_spawnp rather than fork: the ad service's worker thread may be running, and no shell
    // ever sees the link, so nothing in it can become a command.
    const char* argv[] = {"xdg-open", url.c_str(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ);
    if (rc != 0) {
        m_log.Warning("links: cannot start xdg-open for {}: {}", url, std::strerror(rc));
        return false;
    }
    m_children.push_back(pid);
    return true;
#endif
}

void DesktopLinks::ReapChildren() {
    std::erase_if(m_children, [](int pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

bool FakeLinks::OpenUrl(std::string_view url) {
    std::string reason;
    if (!IsOpenableUrl(url, &reason)) {
        m_log.Warning("links: refused to open \"{}\": {}", url, reason);
        m_refused.emplace_back(url);
        return false;
    }
    m_opened.emplace_back(url);
    return true;
}

} // namespace engine
