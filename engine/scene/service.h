#pragma once
// Services plug subsystems (input, physics, the GUI, drawing, platform services) into the frame.
// A world holds each service under the interface type it was provided as, so a test can provide
// a double in place of the desktop implementation. Phase hooks run in the order of provision.

namespace engine {

class World;

class Service {
public:
    virtual ~Service() = default;
    // Step 1: input is sampled.
    virtual void OnFrameBegin(World&) {}
    // Step 2: after the components' FixedUpdate of one fixed step; `stepSeconds` is 0.02.
    virtual void OnFixedStep(World&, float stepSeconds) { (void)stepSeconds; }
    // Step 7: around the components' OnGUI calls.
    virtual void OnGuiBegin(World&) {}
    virtual void OnGuiEnd(World&) {}
    // Step 8: drawing (windowed only).
    virtual void OnDraw(World&) {}
    // After the frame, including any scene switch.
    virtual void OnFrameEnd(World&) {}
    // The active scene is about to be unloaded / a new one has just been loaded.
    virtual void OnSceneUnloading(World&) {}
    virtual void OnSceneLoaded(World&) {}
    // The world is being destroyed: called before any object is destroyed, while every service
    // still exists. A service that runs threads stops and joins them here, so that no callback
    // reaches an object or a service that is already gone.
    virtual void OnWorldShutdown(World&) {}
};

} // namespace engine
