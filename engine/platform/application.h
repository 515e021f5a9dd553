#pragma once
// The application: quitting, the product name, and the settings it was started with.

#include "engine/platform/settings.h"
#include "engine/scene/service.h"

#include <string>

namespace engine {

class World;

class Application : public Service {
public:
    // Ends the program after the current frame (headless runs and the window both stop).
    virtual void Quit() = 0;
    // Whether the game offers to end itself: not in a page, where the browser closes the tab (an
    // Exit there would leave a dead page behind).
    virtual bool CanQuit() const { return true; }
    virtual const std::string& ProductName() const = 0;
    virtual const Settings& GetSettings() const = 0;
};

class DesktopApplication final : public Application {
public:
    DesktopApplication(World& world, Settings settings) : m_world(world), m_settings(std::move(settings)) {}

    void Quit() override;
    bool CanQuit() const override;
    const std::string& ProductName() const override { return m_settings.productName; }
    const Settings& GetSettings() const override { return m_settings; }

private:
    World& m_world;
    Settings m_settings;
};

// Counts quits instead of ending anything.
class FakeApplication final : public Application {
public:
    FakeApplication() = default;
    explicit FakeApplication(Settings settings) : m_settings(std::move(settings)) {}

    void Quit() override { ++m_quitCount; }
    bool CanQuit() const override { return canQuit; }
    const std::string& ProductName() const override { return m_settings.productName; }
    const Settings& GetSettings() const override { return m_settings; }

    int QuitCount() const { return m_quitCount; }
    Settings& MutableSettings() { return m_settings; }
    bool canQuit = true; // false plays a page

private:
    Settings m_settings;
    int m_quitCount = 0;
};

} // namespace engine
