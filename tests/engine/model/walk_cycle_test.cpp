// The walk cycle: limbs swing while the figure moves across the ground, hang still while it stands,
// and a figure set down elsewhere in one frame is not taken for a runner.

#include "engine/model/model_library.h"
#include "engine/model/model_renderer.h"
#include "engine/model/walk_cycle.h"
#include "tests/support/engine_test.h"

#include <cmath>

namespace {

using engine::Vec3;

class WalkCycleTest : public enginetest::EngineTest {
protected:
    WalkCycleTest() {
        auto library = engine::ModelLibrary::Open(std::string(BUSGAME_DATA_DIR) + "/models", m_error);
        EXPECT_TRUE(library && library->Load("person", m_error)) << m_error;
        world().Provide<engine::ModelLibrary>(std::move(library));
        engine::SceneObject& figure = world().CreateObject("Figure");
        m_renderer = &figure.AddComponent<engine::ModelRenderer>();
        m_renderer->model = "person";
        m_walk = &figure.AddComponent<engine::WalkCycle>();
        m_leg = m_renderer->GetModel()->FindNode("Leg_L");
    }

    // Frames of 1/60 s, the figure moving `metresPerSecond` along +Z.
    void Walk(float metresPerSecond, float seconds, float* largestLegAngle = nullptr) {
        engine::Transform& t = m_walk->GetTransform();
        for (int i = 0; i < static_cast<int>(std::lround(seconds * 60.0f)); ++i) {
            t.SetPosition(t.Position() + Vec3(0.0f, 0.0f, metresPerSecond / 60.0f));
            StepFrames(1);
            if (largestLegAngle) {
                *largestLegAngle = std::max(*largestLegAngle, LegAngle());
            }
        }
    }
    // Degrees the left leg is turned from its rest pose.
    float LegAngle() {
        std::vector<engine::Mat4> m;
        m_renderer->NodeMatrices(m);
        const Vec3 down =
            glm::normalize(Vec3(m[static_cast<std::size_t>(m_leg)] * engine::Vec4(0, -1, 0, 0)));
        return glm::degrees(std::acos(std::clamp(-down.y, -1.0f, 1.0f)));
    }

    std::string m_error;
    engine::ModelRenderer* m_renderer = nullptr;
    engine::WalkCycle* m_walk = nullptr;
    int m_leg = -1;
};

TEST_F(WalkCycleTest, LimbsSwingWhileMovingAndHangStillStanding) {
    ASSERT_GE(m_leg, 0);
    float standing = 0.0f;
    Walk(0.0f, 1.0f, &standing);
    EXPECT_LT(standing, 0.01f) << "a figure standing from the start never swings";

    float walking = 0.0f;
    Walk(1.4f, 2.0f, &walking);
    EXPECT_GT(m_walk->SwingWeight(), 0.95f);
    EXPECT_NEAR(walking, m_walk->legSwing, 3.0f) << "a full stride reaches the full swing";

    Walk(0.0f, 1.5f);
    EXPECT_EQ(m_walk->SwingWeight(), 0.0f);
    EXPECT_LT(LegAngle(), 0.01f) << "standing again, the legs hang at rest";
}

TEST_F(WalkCycleTest, BeingSetDownElsewhereIsNotWalking) {
    float largest = 0.0f;
    Walk(0.0f, 0.2f);
    m_walk->GetTransform().SetPosition(Vec3(30.0f, 0.0f, 0.0f)); // the boarding pose, in one frame
    Walk(0.0f, 0.5f, &largest);
    EXPECT_LT(largest, 1.0f);
}

} // namespace
