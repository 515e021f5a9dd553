// The window's start-up where no window can be opened. In a binary of its own: SDL's D-Bus
// connection keeps memory that leak checking would report.

#include "engine/render/window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Sets an environment variable for the scope and restores what was there.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name)) {
            m_old = old;
        }
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (m_old) {
            setenv(m_name, m_old->c_str(), 1);
        } else {
            unsetenv(m_name);
        }
    }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

// Without a display the program must be able to tell so and play headless: X11 pointed at a
// server that does not exist is that case on every machine.
TEST(Window, NoDisplayIsReportedAsSuch) {
    ScopedEnv driver("SDL_VIDEODRIVER", "x11");
    ScopedEnv display("DISPLAY", ":4093");
    engine::WindowOpenResult result = engine::Window::Open(engine::WindowSettings{});
    EXPECT_EQ(result.status, engine::WindowStatus::NoDisplay);
    EXPECT_EQ(result.window, nullptr);
    EXPECT_NE(result.error.find("window: no display"), std::string::npos) << result.error;
}

} // namespace
