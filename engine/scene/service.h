#pragma once
// Services plug subsystems (input, physics, the GUI, drawing, platform services) into the frame.
// A world holds each service under the interface type it was provided as, so a test can provide
// a double in place of the desktop implementation.
//
// Each service says where it runs (Slot): the frame's phases whose hooks it implements and its rank
// among the services of each (engine/scene/frame.h has the table). The world calls a hook only in
// a phase the service names.

#include "engine/scene/frame.h"

namespace engine {

class World;

class Service {
public:
    virtual ~Service() = default;

    // Where it runs in the frame; none by default (a service only asked for what it knows).
    virtual FrameSlot Slot() const { return {}; }

    // FramePhase::Input: input is sampled.
    virtual void OnFrameBegin(World&) {}
    // FramePhase::FixedSteps: after the components' FixedUpdate of one fixed step; `stepSeconds`
    // is 0.02.
    virtual void OnFixedStep(World&, float stepSeconds) { (void)stepSeconds; }
    // FramePhase::Gui: around the components' OnGUI calls.
    virtual void OnGuiBegin(World&) {}
    virtual void OnGuiEnd(World&) {}
    // FramePhase::Late: the frame's state is final (drawing, sound).
    virtual void OnLate(World&) {}
    // FramePhase::End: after the frame, including any scene switch.
    virtual void OnFrameEnd(World&) {}

    // Outside the frame's phases, every service in the order of provision:
    // the active scene is about to be unloaded / a new one has just been loaded.
    virtual void OnSceneUnloading(World&) {}
    virtual void OnSceneLoaded(World&) {}
    // The world is being destroyed: called before any object is destroyed, while every service
    // still exists. A service that runs threads stops and joins them here, so that no callback
    // reaches an object or a service that is already gone.
    virtual void OnWorldShutdown(World&) {}
};

} // namespace engine
