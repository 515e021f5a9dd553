/*
 * Copies the tractor's x, z and rotation onto its own transform each frame, with a constant in
 * place of y.
 */
#include "classic/TractorPoint.h"

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

void TractorPoint::Update() {
    engine::SceneObject* tractor = Tractor.Get();
    if (!tractor) {
        return;
    }
    const engine::Transform& from = tractor->GetTransform();
    const engine::Vec3 at = from.Position();
    engine::Transform& to = GetTransform();
    to.SetPosition(engine::Vec3(at.x, kHeight, at.z));
    to.SetRotation(from.Rotation());
}
