#pragma once
// Swings a figure's arms and legs while its object moves across the ground, and lets them hang
// still while it stands. The movement is read from the object itself (whatever moves it: the
// animator's walk, a path, a script), so a figure never walks on the spot or glides with its limbs
// still. Poses the `Arm_L`, `Arm_R`, `Leg_L` and `Leg_R` nodes of the ModelRenderer on the same
// object (tools/art/README.md names them); a model without them is left alone.

#include "engine/math/math.h"
#include "engine/scene/component.h"
#include "engine/scene/type_info.h"

#include <array>

namespace engine {

class WalkCycle final : public Component {
public:
    static constexpr const char* kTypeName = "WalkCycle";
    static void Describe(TypeBuilder<WalkCycle>& t) {
        t.Field("strideLength", &WalkCycle::strideLength);
        t.Field("legSwing", &WalkCycle::legSwing);
        t.Field("armSwing", &WalkCycle::armSwing);
    }

    void OnEnable() override;
    void Update() override;

    float strideLength = 1.3f; // metres covered by one full cycle (two steps)
    float legSwing = 28.0f;    // degrees forward and back at the hips at full stride
    float armSwing = 22.0f;    // degrees at the shoulders, against the legs

    // How far into the swing the figure is: 0 standing, 1 walking; it eases between the two.
    float SwingWeight() const { return m_weight; }
    // The figure's speed across the ground, metres per second, smoothed over a few frames.
    float GroundSpeed() const { return m_speed; }

private:
    std::array<int, 4> m_nodes{-1, -1, -1, -1}; // Arm_L, Arm_R, Leg_L, Leg_R
    const void* m_model = nullptr;              // the model the nodes were found in
    Vec3 m_last{0.0f};
    bool m_hasLast = false;
    float m_speed = 0.0f;
    float m_weight = 0.0f;
    float m_phase = 0.0f; // radians
};

} // namespace engine
