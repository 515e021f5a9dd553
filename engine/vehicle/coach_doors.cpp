#include "engine/vehicle/coach_doors.h"

#include "engine/media/audio.h"
#include "engine/model/model_renderer.h"
#include "engine/scene/world.h"
#include "engine/vehicle/car_controller.h"

#include <cmath>

namespace engine {

bool CoachDoors::WantsOpen() const {
    const CarController* coach = car.Get() ? car.Get() : GetComponent<CarController>();
    return coach && !coach->canControl && !coach->engineRunning && coach->IsStanding();
}

void CoachDoors::Update() {
    const float dt = GetWorld().Clock().DeltaTime();
    const float step = openSeconds > 0.0f ? dt / openSeconds : 1.0f;
    const bool wants = WantsOpen();
    if (wants != m_opening) {
        m_opening = wants;
        // A door that has not moved yet is not heard closing.
        if (auto* audio = GetWorld().Find<Audio>(); audio && (wants || m_open > 0.0f)) {
            audio->PlayOneShot(wants ? kOpenClip : kCloseClip);
        }
    }
    m_open = std::clamp(m_open + (wants ? step : -step), 0.0f, 1.0f);
    // Eased at both ends, as a door's motor starts and stops it.
    const float t = m_open * m_open * (3.0f - 2.0f * m_open);
    for (const Ref<SceneObject>& ref : doors) {
        SceneObject* door = ref.Get();
        const ModelRenderer* shown = door ? door->GetComponent<ModelRenderer>() : nullptr;
        const Model* model = shown ? shown->GetModel() : nullptr;
        if (!model) {
            continue;
        }
        const int shut = model->FindNode(shown->node);
        const int open = model->FindNode(shown->node + "_Open");
        if (shut < 0 || open < 0) {
            continue;
        }
        // The door object stands where the model's node does, in the coach's own space.
        const Mat4& a = model->nodes[static_cast<std::size_t>(shut)].restToModel;
        const Mat4& b = model->nodes[static_cast<std::size_t>(open)].restToModel;
        Transform& transform = door->GetTransform();
        transform.SetLocalPosition(math::Lerp(Vec3(a[3]), Vec3(b[3]), t));
        transform.SetLocalRotation(
            math::Slerp(glm::quat_cast(glm::mat3(a)), glm::quat_cast(glm::mat3(b)), t));
    }
}

} // namespace engine
