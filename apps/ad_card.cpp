/*
 * The ad service's ShowingAd is the state that both halves of this code read. An event filter on
 * the input closes the shown ad at a press, and OnFrameBegin closes it once its time is up.
 * Whichever half acts first closes the ad through the service, so the other finds nothing left to
 * close.
 */
#include "apps/ad_card.h"

#include "engine/input/input.h"
#include "engine/platform/ad_service.h"
#include "engine/scene/world.h"

namespace busgame {

namespace {
const char* FormatName(engine::AdFormat format) {
    switch (format) {
    case engine::AdFormat::Banner:
        return "a banner";
    case engine::AdFormat::Interstitial:
        return "an interstitial";
    case engine::AdFormat::Rewarded:
        return "a rewarded ad";
    case engine::AdFormat::RewardedInterstitial:
        return "a rewarded interstitial";
    }
    return "an ad";
}
} // namespace

DesktopAdCard::DesktopAdCard(engine::World& world) {
    // Returning true takes the event away from the game. The filter keeps a reference to `world`,
    // which must outlive it, and looks the ad service up again at each event.
    world.Get<engine::Input>().SetEventFilter([&world](const engine::InputEvent& event) {
        auto* ads = world.Find<engine::AdService>();
        if (!ads || !ads->ShowingAd()) {
            return false;
        }
        using Type = engine::InputEvent::Type;
        switch (event.type) {
        case Type::PointerDown:
        case Type::TouchDown:
            ads->CloseShownAd();
            return true;
        case Type::KeyDown:
            if (event.key != engine::Key::Escape) {
                return false;
            }
            ads->CloseShownAd();
            return true;
        case Type::TouchMove:
        case Type::PointerMove:
            return true;
        default:
            return false; // releases, the other keys, the pad and the tilt are the game's
        }
    });
}

void DesktopAdCard::OnFrameBegin(engine::World& world) {
    auto* ads = world.Find<engine::AdService>();
    const bool showing = ads && ads->ShowingAd();
    if (showing && !m_showing) {
        m_shownAt = world.Clock().RealTime();
        world.Logger().Info("ad card: {} shown", FormatName(ads->ShowingAd()->format));
    }
    // Stored before the time check, which clears it again on closing, so that an ad showing at the
    // next frame counts as new and gets its own start time.
    m_showing = showing;
    if (showing && world.Clock().RealTime() - m_shownAt >= kShowSeconds) {
        ads->CloseShownAd();
        m_showing = false;
    }
}

} // namespace busgame
