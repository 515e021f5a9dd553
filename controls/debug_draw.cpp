/*
 * Holds the debug view's on/off state and one frame's lines, and gathers gizmo cubes on request.
 * OnFrameBegin must run before components add lines, since it empties the list. Cubes are not
 * stored: CollectCubes walks the object trees afresh into the caller's vector.
 */
#include "controls/debug_draw.h"

#include "controls/DrawGizmose.h"
#include "engine/input/input.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace {

// Goes depth first, an object before its children. An inactive object ends the walk of its whole
// branch, since nothing below it can be active in the hierarchy.
void Visit(const engine::SceneObject& object, std::vector<DebugCube>& out) {
    if (!object.ActiveInHierarchy()) {
        return;
    }
    for (const auto& component : object.Components()) {
        const auto* gizmo = dynamic_cast<const DrawGizmose*>(component.get());
        // A destroyed component can stay in memory until the running pass ends, so being found
        // here does not prove it is live.
        if (gizmo && !gizmo->IsDestroyed() && gizmo->IsEnabled()) {
            out.push_back(gizmo->Cube());
        }
    }
    for (const engine::Transform* child : object.GetTransform().Children()) {
        Visit(child->Owner(), out);
    }
}

} // namespace

void DebugDraw::Line(engine::Vec3 from, engine::Vec3 to, engine::Color color) {
    if (m_shown) {
        m_lines.push_back(DebugLine{from, to, color});
    }
}

void DebugDraw::CollectCubes(engine::World& world, std::vector<DebugCube>& out) const {
    // Cleared before the test, so a hidden view leaves no cubes from an earlier call.
    out.clear();
    if (!m_shown) {
        return;
    }
    for (const engine::Scene* scene : {&world.ActiveScene(), &world.PersistentScene()}) {
        for (const engine::SceneObject* root : scene->Roots()) {
            Visit(*root, out);
        }
    }
}

void DebugDraw::OnFrameBegin(engine::World& world) {
    m_lines.clear();
    if (auto* input = world.Find<engine::Input>()) {
        // Input samples itself on first use in a frame, so the order of provision does not matter.
        input->SampleFrame(world.Clock().FrameCount());
        if (input->GetKeyDown(kToggleKey)) {
            m_shown = !m_shown;
        }
    }
}

DebugDraw* DebugDraw::Of(engine::World& world) {
    return world.Find<DebugDraw>();
}
