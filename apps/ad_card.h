#pragma once
// The desktop's stand-in for a full-screen ad. There is no ad network on a desktop, so an ad the
// game shows is a small card (the window draws it from the ad service's ShowingAd) that closes by
// itself after kShowSeconds, or at the player's first press: a click or a touch anywhere, or
// Escape. While it shows, presses and pointer moves are the card's and never reach the game;
// releases still do (a press begun before the card came up must not stay held under it), and so do
// the other keys, the pad and the tilt. Closing goes through the ad service as the close button of
// the phone's ad does, so the game's ad flows and rewards run as they always have.
//
// Each card that comes up logs "ad card: an interstitial shown" (or the format it is).
//
// Counted on the game clock's real time (the frames' durations), not on the wall clock, so a
// headless run and a replay close it at the same frame as the window did.

#include "engine/platform/desktop_ad_service.h"
#include "engine/scene/service.h"

namespace engine {
class World;
}

namespace busgame {

class DesktopAdCard final : public engine::Service {
public:
    static constexpr double kShowSeconds = engine::kDesktopAdCardSeconds;

    // Sets the input's event filter; provide it after Input and the ad service.
    explicit DesktopAdCard(engine::World& world);

    // Right after the banner insets: a press it takes never reaches the game.
    engine::FrameSlot Slot() const override {
        return {"ad card", engine::FramePhase::Input, engine::frame_rank::kBannerInsets + 10};
    }
    void OnFrameBegin(engine::World& world) override;

private:
    bool m_showing = false;
    double m_shownAt = 0.0; // the clock's real time when the card came up
};

} // namespace busgame
