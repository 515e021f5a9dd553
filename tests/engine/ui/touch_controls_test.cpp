// On-screen controls under several fingers: each finger holds the control it is on, sliding off
// lets go, sliding onto another control holds that one, and a finger that went down elsewhere
// never holds one.

#include "engine/ui/hold_button.h"
#include "engine/ui/touch_tracker.h"
#include "engine/ui/ui_layout.h"
#include "tests/engine/ui/ui_test_support.h"

namespace {

using uitest::UiTest;

class TouchControlsTest : public UiTest {
protected:
    TouchControlsTest() : input(ProvideInput()) {
        gas = &Place("Gas", {1700, 700, 200, 300}).AddComponent<engine::HoldButton>();
        brake = &Place("Brake", {1450, 800, 200, 200}).AddComponent<engine::HoldButton>();
        left = &Place("Left", {40, 800, 200, 200}).AddComponent<engine::HoldButton>();
    }

    // One frame: input sampled, then the tracker over the controls as the screen lays them out.
    void Frame() {
        StepFrames(1);
        std::vector<engine::TouchControlRect> shown;
        for (const engine::UiLayoutEntry& e : engine::LayoutUi(world())) {
            if (auto* control = dynamic_cast<engine::HoldButton*>(e.widget)) {
                shown.push_back({control, e.rect});
            }
        }
        tracker.Update(input.Touches(), 1080.0f, shown);
    }
    void Down(int finger, engine::Vec2 p) { input.Script().TouchBegin(finger, FromTop(p)); }
    void Move(int finger, engine::Vec2 p) { input.Script().TouchMove(finger, FromTop(p)); }
    void Up(int finger, engine::Vec2 p) { input.Script().TouchEnd(finger, FromTop(p)); }
    std::string Held() const {
        std::string s;
        for (const auto* c : {left, brake, gas}) {
            s += c->IsHeld() ? c->Owner().Name() + " " : "";
        }
        return s;
    }

    engine::Input& input;
    engine::TouchTracker tracker;
    engine::HoldButton* gas = nullptr;
    engine::HoldButton* brake = nullptr;
    engine::HoldButton* left = nullptr;
};

TEST_F(TouchControlsTest, TwoFingersHoldSteeringAndGasTogether) {
    Down(0, {1800, 850});
    Frame();
    Down(1, {140, 900});
    Frame();
    EXPECT_EQ(Held(), "Left Gas ");
    EXPECT_EQ(gas->Fingers(), std::vector<int>{0});
    EXPECT_EQ(left->Fingers(), std::vector<int>{1});
    EXPECT_TRUE(tracker.IsOnControls(0));

    Up(1, {140, 900}); // the steering thumb lifts; the gas stays held
    Frame();
    EXPECT_EQ(Held(), "Gas ");
    Up(0, {1800, 850});
    Frame();
    EXPECT_EQ(Held(), "");
    EXPECT_FALSE(tracker.IsOnControls(0));
}

TEST_F(TouchControlsTest, AFingerSlidingOffLetsGoAndOntoAnotherHoldsThatOne) {
    Down(0, {1800, 850});
    Frame();
    Move(0, {1800, 500}); // off the top of the gas, onto nothing
    Frame();
    EXPECT_EQ(Held(), "");
    Move(0, {1550, 900}); // onto the brake, still down
    Frame();
    EXPECT_EQ(Held(), "Brake ");
    Move(0, {1800, 850}); // back onto the gas
    Frame();
    EXPECT_EQ(Held(), "Gas ");
}

TEST_F(TouchControlsTest, AFingerThatWentDownElsewhereNeverHoldsAControl) {
    Down(0, {900, 500}); // a swipe of the camera
    Frame();
    Move(0, {1800, 850}); // passes over the gas
    Frame();
    EXPECT_EQ(Held(), "");
    EXPECT_FALSE(tracker.IsOnControls(0));
}

TEST_F(TouchControlsTest, ACancelledTouchOrAHiddenControlLetsGo) {
    Down(0, {1800, 850});
    Down(1, {140, 900});
    Frame();
    input.Script().TouchCancel(0); // the system took the finger (a call)
    Frame();
    EXPECT_EQ(Held(), "Left ");
    left->Owner().SetActive(false); // the controls hide under a held finger
    Frame();
    EXPECT_FALSE(left->IsHeld());
}

TEST_F(TouchControlsTest, AHeldControlLooksHeld) {
    std::vector<engine::UiDrawItem> idle;
    gas->AppendDrawItems({0, 0, 200, 300}, 1.0f, idle);
    Down(0, {1800, 850});
    Frame();
    std::vector<engine::UiDrawItem> held;
    gas->AppendDrawItems({0, 0, 200, 300}, 1.0f, held);
    ASSERT_EQ(idle.size(), held.size());
    EXPECT_NE(idle.front().color, held.front().color) << "the plate brightens under a finger";
}

} // namespace
