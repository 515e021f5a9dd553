/*
 * Places banners on the screen and, at each frame's start, publishes how far they reach in from
 * the top and bottom edges. Strips are measured from the top left, with y growing downwards.
 */
#include "engine/platform/banner_insets.h"

#include "engine/scene/world.h"

#include <algorithm>

namespace engine {

// The shorter side counts as 720 units, so 1080 x 1920 gives 1.5 in either orientation; the floor
// of 1 keeps the scale above zero on an empty display.
float DpScale(const Display& screen) {
    return static_cast<float>(std::max(1, std::min(screen.width, screen.height))) / 720.0f;
}

BannerStrip BannerStripOn(const AdService::BannerInfo& banner, const Display& screen) {
    const float w = static_cast<float>(screen.width);
    const float h = static_cast<float>(screen.height);
    const float dp = DpScale(screen);
    // A 728-wide banner on a 720-wide screen at scale 1 is cut to 720.
    const float bw = banner.size.fullWidth ? w : std::min(static_cast<float>(banner.size.width) * dp, w);
    const float bh = std::min(static_cast<float>(banner.size.height) * dp, h);
    const bool bottom = banner.position == AdPosition::Bottom || banner.position == AdPosition::BottomLeft ||
                        banner.position == AdPosition::BottomRight;
    float x = (w - bw) * 0.5f;
    if (banner.position == AdPosition::TopLeft || banner.position == AdPosition::BottomLeft) {
        x = 0.0f;
    } else if (banner.position == AdPosition::TopRight || banner.position == AdPosition::BottomRight) {
        x = w - bw;
    }
    float y = bottom ? h - bh : 0.0f;
    if (banner.position == AdPosition::Center) {
        y = (h - bh) * 0.5f;
    }
    return {x, y, bw, bh};
}

ScreenInsets BannerInsetsOn(const std::vector<AdService::BannerInfo>& banners, const Display& screen) {
    ScreenInsets insets;
    const float h = static_cast<float>(screen.height);
    for (const AdService::BannerInfo& banner : banners) {
        const BannerStrip strip = BannerStripOn(banner, screen);
        if (banner.position == AdPosition::Center) {
            continue; // over the middle of the screen: no edge to keep clear
        }
        if (strip.y <= 0.0f) {
            // Banners on one edge overlap rather than stack, so heights 50 and 90 reserve 90, not
            // 140.
            insets.top = std::max(insets.top, strip.height);
        } else {
            insets.bottom = std::max(insets.bottom, h - strip.y);
        }
    }
    return insets;
}

void BannerInsets::OnFrameBegin(World& world) {
    const auto* ads = world.Find<AdService>();
    // Recomputed in full each frame, so the insets return to their defaults once no banner is
    // visible.
    world.Screen().insets = ads ? BannerInsetsOn(ads->VisibleBanners(), world.Screen()) : ScreenInsets{};
}

} // namespace engine
