#pragma once
// Turns the wheels of a vehicle's model as its object rolls along its own +Z, whatever moves it (a
// traffic car pulled along its path, a truck in a cut scene): the nodes named "Wheel_..." of the
// ModelRenderer on the same object, each by the ground it covers over its radius, which is taken
// from the wheel's own size in the model. A vehicle on a car controller has its wheels posed by the
// controller instead.

#include "engine/math/math.h"
#include "engine/scene/component.h"
#include "engine/scene/type_info.h"

#include <vector>

namespace engine {

class RollingWheels final : public Component {
public:
    static constexpr const char* kTypeName = "RollingWheels";
    static void Describe(TypeBuilder<RollingWheels>&) {}

    void OnEnable() override;
    void Update() override;

    // Degrees the wheels have turned so far (the one of radius 1 m; others in proportion).
    float TurnedDegrees() const { return m_turned; }

private:
    struct Wheel {
        int node = -1;
        float radius = 0.5f;
    };
    const void* m_model = nullptr;
    std::vector<Wheel> m_wheels;
    Vec3 m_last{0.0f};
    bool m_hasLast = false;
    float m_turned = 0.0f; // radians over metres: the angle of a wheel of radius 1
};

} // namespace engine
