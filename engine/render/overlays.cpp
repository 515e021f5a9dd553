// Section index: the frame; the UI and the GUI; screen effects; platform overlays; the ad card.

#include "engine/render/overlays.h"

#include "engine/gui/gui.h"
#include "engine/media/camera.h"
#include "engine/media/display_settings.h"
#include "engine/media/screen_effects.h"
#include "engine/platform/ad_service.h"
#include "engine/platform/desktop_ad_service.h"
#include "engine/platform/loading_screen.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_layout.h"
#include "engine/vehicle/driving_controls.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

PixelRect Pixels(const Rect& r) {
    return {r.x, r.y, r.width, r.height};
}

void DrawTextIn(Renderer& renderer, const PixelRect& rect, const std::string& text, Color color, float size,
                TextAlign alignment) {
    if (text.empty() || size <= 0.0f) {
        return;
    }
    Vec2 measured = renderer.MeasureText(text, size);
    // Larger text grows as far as its box allows, never smaller than the screen made it.
    if (const float scale = renderer.TextScale(); scale > 1.0f) {
        const float wider = rect.width > 0.0f && measured.x > 0.0f ? rect.width / measured.x : scale;
        const float grown = size * std::clamp(std::min(scale, wider), 1.0f, scale);
        if (grown != size) {
            size = grown;
            measured = renderer.MeasureText(text, size);
        }
    }
    float x = rect.x;
    if (alignment == TextAlign::Center) {
        x = rect.x + (rect.width - measured.x) * 0.5f;
    } else if (alignment == TextAlign::Right) {
        x = rect.x + rect.width - measured.x;
    }
    const float y = rect.y + (rect.height - measured.y) * 0.5f;
    renderer.DrawText({x, y}, text, color, size);
}

// Sizes on the overlays count in points of a 720-pixel-high screen, so they read alike at every size.
float Dp(int height) {
    return static_cast<float>(height) / 720.0f;
}

// The ad card's points count on the short side, so that on a portrait screen it stays a corner's card.
float CardDp(int width, int height) {
    return static_cast<float>(std::min(width, height)) / 720.0f;
}

// ---- the UI and the GUI ----

void DrawUi(World& world, Renderer& renderer) {
    for (const UiDrawItem& item : BuildUiDrawList(world)) {
        switch (item.kind) {
        case UiDrawKind::Fill:
        case UiDrawKind::Image:
            renderer.DrawRect(Pixels(item.rect), item.color, item.kind == UiDrawKind::Image ? 6.0f : 0.0f);
            break;
        case UiDrawKind::Text:
            DrawTextIn(renderer, Pixels(item.rect), item.text, item.color, item.fontSizePx, item.alignment);
            break;
        }
    }
}

void DrawGui(World& world, Renderer& renderer) {
    const Gui* gui = world.Find<Gui>();
    if (!gui) {
        return;
    }
    for (const GuiDrawItem& item : gui->DrawList()) {
        Color fill = item.look.background;
        if (fill.a <= 0.0f && !item.look.backgroundImage.empty()) {
            // The classic screens are drawn by their images alone; a tinted plate stands for one.
            fill = item.isButton ? Color{0.18f, 0.36f, 0.62f, 0.85f} : Color{0.05f, 0.07f, 0.1f, 0.55f};
            if (item.state == GuiState::Hover) {
                fill = {0.25f, 0.46f, 0.76f, 0.9f};
            } else if (item.state == GuiState::Active) {
                fill = {0.12f, 0.26f, 0.48f, 0.95f};
            }
        }
        if (fill.a > 0.0f) {
            renderer.DrawRect(Pixels(item.screenRect), fill, 6.0f);
        }
        DrawTextIn(renderer, Pixels(item.screenRect), item.caption, item.look.textColor, item.fontSizePx,
                   item.alignment);
    }
}

// ---- screen effects ----

// Pieces fall from the top, each on its own seed, and sway as they fall.
void DrawConfetti(const ScreenConfetti& confetti, Renderer& renderer, int width, int height) {
    static const Color kColours[5] = {{0.95f, 0.26f, 0.21f, 1.0f},
                                      {1.0f, 0.76f, 0.03f, 1.0f},
                                      {0.3f, 0.69f, 0.31f, 1.0f},
                                      {0.13f, 0.59f, 0.95f, 1.0f},
                                      {0.61f, 0.15f, 0.69f, 1.0f}};
    const float t = confetti.Seconds();
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    const float dp = Dp(height);
    for (int i = 0; i < confetti.pieces; ++i) {
        const float seed = static_cast<float>((i * 7919) % 1000) / 1000.0f;
        const float speed = (120.0f + 180.0f * seed) * dp;
        const float y = std::fmod(t * speed + seed * h, h * 1.2f) - h * 0.1f;
        const float x =
            std::fmod(static_cast<float>(i) * 97.0f * dp, w) + std::sin(t * 3.0f + seed * 20.0f) * 18.0f * dp;
        renderer.DrawRect({x, y, 7.0f * dp, 12.0f * dp}, kColours[i % 5], 2.0f * dp);
    }
}

void DrawScreenEffects(World& world, Renderer& renderer, int width, int height) {
    const auto* effects = world.Find<ScreenEffects>();
    if (!effects) {
        return;
    }
    if (const ScreenConfetti* confetti = effects->Confetti()) {
        DrawConfetti(*confetti, renderer, width, height);
    }
    if (const ScreenFade* fade = effects->StrongestFade()) {
        Color color = fade->color;
        color.a *= fade->Opacity();
        renderer.DrawRect({0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)}, color);
    }
}

// ---- platform overlays ----

void DrawLoadingScreen(World& world, Renderer& renderer, int width, int height) {
    const auto* loading = world.Find<LoadingScreenLoader>();
    if (!loading || !loading->IsLoading()) {
        return;
    }
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    const float dp = Dp(height);
    renderer.DrawRect({0.0f, 0.0f, w, h}, Color{0.06f, 0.09f, 0.14f, 1.0f});
    DrawTextIn(renderer, {0.0f, h * 0.5f - 70.0f * dp, w, 50.0f * dp}, "Loading...", Color::White(),
               28.0f * dp, TextAlign::Center);
    const PixelRect bar{w * 0.25f, h * 0.5f + 10.0f * dp, w * 0.5f, 14.0f * dp};
    renderer.DrawRect(bar, Color{0.2f, 0.24f, 0.3f, 1.0f}, 7.0f * dp);
    renderer.DrawRect({bar.x, bar.y, bar.width * std::clamp(loading->Progress(), 0.0f, 1.0f), bar.height},
                      Color{1.0f, 0.76f, 0.03f, 1.0f}, 7.0f * dp);
}

void DrawAds(World& world, Renderer& renderer, int width, int height, double& adShownAt) {
    const auto* ads = world.Find<AdService>();
    if (!ads) {
        return;
    }
    const float w = static_cast<float>(width);
    const float dp = Dp(height);
    for (const AdService::BannerInfo& banner : ads->VisibleBanners()) {
        const float bw = banner.size.fullWidth ? w : std::min(static_cast<float>(banner.size.width) * dp, w);
        const float bh = static_cast<float>(banner.size.height) * dp;
        const PixelRect strip{(w - bw) * 0.5f, 0.0f, bw, bh};
        renderer.DrawRect(strip, Color{0.93f, 0.93f, 0.9f, 0.95f});
        DrawTextIn(renderer, strip, "Ad banner", Color{0.2f, 0.2f, 0.2f, 1.0f}, 18.0f * dp,
                   TextAlign::Center);
    }
    const auto shown = ads->ShowingAd();
    if (!shown) {
        adShownAt = -1.0;
        return;
    }
    const double now = world.Clock().RealTime();
    if (adShownAt < 0.0) {
        adShownAt = now;
    }
    const float left =
        std::clamp(1.0f - static_cast<float>((now - adShownAt) / kDesktopAdCardSeconds), 0.0f, 1.0f);
    const PixelRect card = AdCardRect(width, height);
    const float cardDp = CardDp(width, height);
    const float pad = 12.0f * cardDp;
    renderer.DrawRect(card, Color{0.07f, 0.1f, 0.16f, 0.94f}, 14.0f * cardDp);
    const PixelRect badge{card.x + pad, card.y + pad, 44.0f * cardDp, 26.0f * cardDp};
    renderer.DrawRect(badge, Color{1.0f, 0.76f, 0.03f, 1.0f}, 6.0f * cardDp);
    DrawTextIn(renderer, badge, "AD", Color{0.1f, 0.1f, 0.1f, 1.0f}, 18.0f * cardDp, TextAlign::Center);
    const char* kind = shown->format == AdFormat::Rewarded               ? "Rewarded ad"
                       : shown->format == AdFormat::RewardedInterstitial ? "Rewarded interstitial"
                                                                         : "Interstitial ad";
    DrawTextIn(renderer,
               {badge.x + badge.width + pad, badge.y, card.width - badge.width - 3 * pad, badge.height}, kind,
               Color::White(), 22.0f * cardDp, TextAlign::Left);
    DrawTextIn(renderer, {card.x + pad, card.y + 50.0f * cardDp, card.width - 2 * pad, 26.0f * cardDp},
               "Click or Esc to close", Color{0.75f, 0.8f, 0.87f, 1.0f}, 18.0f * cardDp, TextAlign::Left);
    const PixelRect bar{card.x + pad, card.y + card.height - pad - 8.0f * cardDp, card.width - 2 * pad,
                        8.0f * cardDp};
    renderer.DrawRect(bar, Color{0.2f, 0.24f, 0.3f, 1.0f}, 4.0f * cardDp);
    renderer.DrawRect({bar.x, bar.y, bar.width * left, bar.height}, Color{1.0f, 0.76f, 0.03f, 1.0f},
                      4.0f * cardDp);
}

} // namespace

// ---- the frame ----

void Renderer::DrawFrame(World& world, int width, int height) {
    const float aspect = static_cast<float>(width) / static_cast<float>(std::max(height, 1));
    RenderView view;
    if (Camera* camera = Camera::Drawn(world)) {
        view = MakeRenderView(camera->Owner().GetTransform(), camera->fieldOfView, aspect,
                              camera->nearClipPlane, camera->farClipPlane);
    } else {
        // No camera on: a view over the origin, so the scene's shapes still show.
        view = MakeRenderView(Vec3(0.0f, 12.0f, -24.0f), math::LookRotation(Vec3(0.0f, -0.45f, 1.0f)), 60.0f,
                              aspect);
    }
    if (const auto* controls = world.Find<DrivingControls>()) {
        if (const CarController* car = controls->PlayerVehicle().Get()) {
            view.focus = car->Owner().GetTransform().Position();
        }
    }
    // The player's choices hold for this frame only: the renderer's own settings stay as set.
    const DisplaySettings* display = world.Find<DisplaySettings>();
    const bool shadows = m_settings.shadows;
    m_settings.shadows = shadows && (!display || display->shadows);
    Draw(world, view, width, height);
    m_settings.shadows = shadows;

    m_textScale = display ? std::max(display->textScale, 1.0f) : 1.0f;
    DrawUi(world, *this);
    DrawGui(world, *this);
    DrawScreenEffects(world, *this, width, height);
    DrawLoadingScreen(world, *this, width, height);
    DrawAds(world, *this, width, height, m_adShownAt);
    m_textScale = 1.0f;
}

// ---- the ad card ----

PixelRect AdCardRect(int width, int height) {
    const float dp = CardDp(width, height);
    const float w = 300.0f * dp;
    const float h = 104.0f * dp;
    return {static_cast<float>(width) - w - 20.0f * dp, static_cast<float>(height) - h - 20.0f * dp, w, h};
}

} // namespace engine
