// The desktop's ad card: it closes by itself after a second and a half of frames, or at the first
// click, touch or Escape, and while it shows the game gets none of the presses.

#include "apps/ad_card.h"
#include "engine/input/input.h"
#include "engine/platform/fake_ad_service.h"
#include "engine/scene/world.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class AdCardTest : public ::testing::Test {
protected:
    AdCardTest() {
        m_world.Provide<engine::Input>(std::make_unique<engine::Input>());
        m_ads = &static_cast<engine::FakeAdService&>(
            m_world.Provide<engine::AdService>(std::make_unique<engine::FakeAdService>()));
        m_world.Provide<busgame::DesktopAdCard>(std::make_unique<busgame::DesktopAdCard>(m_world));
    }
    void ShowAd() { m_ads->SetShowingAd(engine::AdService::ShownAd{engine::AdFormat::Rewarded, "unit"}); }
    engine::Input& Input() { return m_world.Get<engine::Input>(); }

    engine::World m_world;
    engine::FakeAdService* m_ads = nullptr;
};

TEST_F(AdCardTest, ClosesByItselfAfterASecondAndAHalfOfFrames) {
    ShowAd();
    m_world.StepFrames(85);
    EXPECT_EQ(m_ads->CloseCount(), 0) << "up for 1.4 s of frames";
    m_world.StepFrames(10);
    EXPECT_EQ(m_ads->CloseCount(), 1);
    EXPECT_FALSE(m_ads->ShowingAd());
}

TEST_F(AdCardTest, TheFirstPressClosesItAndNeverReachesTheGame) {
    struct Case {
        const char* name;
        std::function<void(engine::ScriptedInput&)> press;
        std::function<bool(const engine::Input&)> gameSawIt;
    };
    const Case cases[] = {
        {"a click", [](engine::ScriptedInput& in) { in.PointerDown(0); },
         [](const engine::Input& in) { return in.GetMouseButton(0); }},
        // Any button: a player clicks where they like on a card with no close box.
        {"a right click", [](engine::ScriptedInput& in) { in.PointerDown(1); },
         [](const engine::Input& in) { return in.GetMouseButton(1); }},
        {"a touch",
         [](engine::ScriptedInput& in) {
             in.TouchBegin(0, {10.0f, 10.0f});
         },
         [](const engine::Input& in) { return in.TouchCount() > 0; }},
        {"Escape", [](engine::ScriptedInput& in) { in.KeyDown(engine::Key::Escape); },
         [](const engine::Input& in) { return in.GetKey(engine::Key::Escape); }},
    };
    for (const Case& c : cases) {
        ShowAd();
        const int closedBefore = m_ads->CloseCount();
        c.press(Input().Script());
        m_world.Step();
        EXPECT_EQ(m_ads->CloseCount(), closedBefore + 1) << c.name;
        EXPECT_FALSE(c.gameSawIt(Input())) << c.name;
    }
}

TEST_F(AdCardTest, ReleasesAndOtherKeysStillReachTheGame) {
    Input().Script().PointerDown(0);
    Input().Script().KeyDown(engine::Key::W);
    m_world.Step();
    ShowAd();
    // The throttle held under the card stays the game's; the button pressed before it is let go.
    Input().Script().PointerUp(0);
    Input().Script().KeyDown(engine::Key::Space);
    m_world.Step();
    EXPECT_FALSE(Input().GetMouseButton(0));
    EXPECT_TRUE(Input().GetKey(engine::Key::W));
    EXPECT_TRUE(Input().GetKey(engine::Key::Space));
    EXPECT_EQ(m_ads->CloseCount(), 0);
}

TEST_F(AdCardTest, WithNoAdShowingEveryPressIsTheGames) {
    Input().Script().PointerDown(0);
    Input().Script().KeyDown(engine::Key::Escape);
    m_world.Step();
    EXPECT_TRUE(Input().GetMouseButton(0));
    EXPECT_TRUE(Input().GetKey(engine::Key::Escape));
    EXPECT_EQ(m_ads->CloseCount(), 0);
}

} // namespace
