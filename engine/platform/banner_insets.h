#pragma once
// Where the ad banners sit on the screen, and the service that keeps the game's controls clear
// of them. Banner sizes are density-independent pixels; a dp is a 720th of the screen's short
// side, so a banner takes the same share of a phone held either way and of a desktop window.
//
// BannerInsets, provided after the ad service, sets the screen's insets (Display::insets) at the
// start of every frame to the strips its shown banners take at the top and the bottom; the UI
// lays its buttons out inside what is left (engine/ui/canvas.h).

#include "engine/platform/ad_service.h"
#include "engine/scene/display.h"
#include "engine/scene/service.h"

namespace engine {

// Pixels per density-independent pixel on `screen`.
float DpScale(const Display& screen);

struct BannerStrip {
    float x = 0.0f; // pixels, top-left origin
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

// The strip `banner` takes on `screen`: centred across, at the top or the bottom as it asks.
BannerStrip BannerStripOn(const AdService::BannerInfo& banner, const Display& screen);

// The insets that keep clear of every strip in `banners`.
ScreenInsets BannerInsetsOn(const std::vector<AdService::BannerInfo>& banners, const Display& screen);

class BannerInsets final : public Service {
public:
    FrameSlot Slot() const override {
        return {"banner insets", FramePhase::Input, frame_rank::kBannerInsets};
    }
    void OnFrameBegin(World& world) override;
};

} // namespace engine
