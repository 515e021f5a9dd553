#pragma once
// The debug view of the window: lines that components draw for the developer (MouseMove's path to
// its target) and the cubes of DrawGizmose. Nothing here draws or changes play; the window reads
// the lists while the view is shown and draws them over the scene.
//
// Provide DebugDraw after Input: each frame it clears the last frame's lines and flips the view
// when kToggleKey goes down. Components add lines only while the view is shown, so the view costs
// nothing in play.

#include "controls/debug_shapes.h"
#include "engine/input/keys.h"
#include "engine/math/math.h"
#include "engine/scene/service.h"

#include <vector>

namespace engine {
class World;
} // namespace engine

class DebugDraw : public engine::Service {
public:
    static constexpr engine::Key kToggleKey = engine::Key::F3;

    bool IsShown() const { return m_shown; }
    void SetShown(bool shown) { m_shown = shown; }

    // Adds a line to this frame's list; ignored while the view is hidden.
    void Line(engine::Vec3 from, engine::Vec3 to, engine::Color color);
    const std::vector<DebugLine>& Lines() const { return m_lines; }

    // Replaces `out` with the cubes of every active and enabled DrawGizmose, in the active scene
    // and then the scene of objects that survive loads. Empty while the view is hidden.
    void CollectCubes(engine::World& world, std::vector<DebugCube>& out) const;

    // Step 1: the toggle key, and a fresh list of lines for the frame.
    // After the input, whose keys it reads.
    engine::FrameSlot Slot() const override {
        return {"debug draw", engine::FramePhase::Input, engine::frame_rank::kInput + 10};
    }
    void OnFrameBegin(engine::World& world) override;

    // The debug view of `world`, or nullptr where the program provides none (tests, headless play).
    static DebugDraw* Of(engine::World& world);

private:
    bool m_shown = false;
    std::vector<DebugLine> m_lines;
};
