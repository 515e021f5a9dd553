// Section index: the frame; the UI and the GUI; screen effects; platform overlays; the ad card.

#include "engine/render/overlays.h"

#include "engine/gui/gui.h"
#include "engine/media/camera.h"
#include "engine/media/display_settings.h"
#include "engine/media/screen_effects.h"
#include "engine/platform/ad_service.h"
#include "engine/platform/banner_insets.h"
#include "engine/platform/desktop_ad_service.h"
#include "engine/platform/loading_screen.h"
#include "engine/render/internal/overlay_icons.h"
#include "engine/scene/world.h"
#include "engine/ui/icon.h"
#include "engine/ui/theme.h"
#include "engine/ui/ui_layout.h"
#include "engine/vehicle/driving_controls.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

#ifdef __EMSCRIPTEN__
constexpr bool kInBrowser = true;
#else
constexpr bool kInBrowser = false;
#endif

PixelRect Pixels(const Rect& r) {
    return {r.x, r.y, r.width, r.height};
}

// A line that is wider than its rectangle is drawn smaller until it fits: a caption is never cut.
void DrawTextIn(Renderer& renderer, const PixelRect& rect, const std::string& text, Color color, float size,
                TextAlign alignment, bool bold = false) {
    if (text.empty() || size <= 0.0f) {
        return;
    }
    Vec2 measured = renderer.MeasureText(text, size, bold);
    // Larger text grows as far as its box allows, across and up (a line never spills onto its
    // neighbours), and never below the size the screen made it.
    if (const float scale = renderer.TextScale(); scale > 1.0f) {
        const float wider = rect.width > 0.0f && measured.x > 0.0f ? rect.width / measured.x : scale;
        const float taller = rect.height > 0.0f && measured.y > 0.0f ? rect.height / measured.y : scale;
        const float grown = size * std::clamp(std::min({scale, wider, taller}), 1.0f, scale);
        if (grown != size) {
            size = grown;
            measured = renderer.MeasureText(text, size, bold);
        }
    }
    if (measured.x > rect.width && rect.width > 0.0f) {
        size *= rect.width / measured.x;
        measured = renderer.MeasureText(text, size, bold);
    }
    float x = rect.x;
    if (alignment == TextAlign::Center) {
        x = rect.x + (rect.width - measured.x) * 0.5f;
    } else if (alignment == TextAlign::Right) {
        x = rect.x + rect.width - measured.x;
    }
    const float y = rect.y + (rect.height - measured.y) * 0.5f;
    renderer.DrawText({x, y}, text, color, size, bold);
}

// Sizes on the overlays count in density-independent pixels (a 720th of the screen's short side),
// so they read alike at every size and either way up.
float Dp(int width, int height) {
    return DpScale(Display(width, height));
}

// A dial over the lower three quarters of a circle, from bottom-left round the top to bottom-right.
void DrawGauge(Renderer& renderer, const UiDrawItem& item) {
    constexpr float kFrom = 0.75f * 3.14159265f;
    constexpr float kSweep = 1.5f * 3.14159265f;
    const float radius = std::min(item.rect.width, item.rect.height) * 0.5f - item.thickness * 0.5f;
    const Vec2 centre{item.rect.x + item.rect.width * 0.5f, item.rect.y + item.rect.height * 0.5f};
    renderer.DrawArc(centre, radius, kFrom, kFrom + kSweep, item.color, item.thickness);
    const float value = std::clamp(item.value, 0.0f, 1.0f);
    if (value > 0.0f) {
        renderer.DrawArc(centre, radius, kFrom, kFrom + kSweep * value, item.accent, item.thickness);
    }
}

// ---- the UI and the GUI ----

void DrawUi(World& world, Renderer& renderer) {
    for (const UiDrawItem& item : BuildUiDrawList(world)) {
        switch (item.kind) {
        case UiDrawKind::Fill:
        case UiDrawKind::Image:
            renderer.DrawRect(Pixels(item.rect), item.color, item.radius);
            break;
        case UiDrawKind::Text:
            DrawTextIn(renderer, Pixels(item.rect), item.text, item.color, item.fontSizePx, item.alignment,
                       item.bold);
            break;
        case UiDrawKind::Icon:
            render_internal::DrawIcon(renderer, item.icon, Pixels(item.rect), item.color, item.angle);
            break;
        case UiDrawKind::Ring:
            renderer.DrawRectOutline(Pixels(item.rect), item.color, item.radius, item.thickness);
            break;
        case UiDrawKind::Gauge:
            DrawGauge(renderer, item);
            break;
        }
    }
}

void DrawGui(World& world, Renderer& renderer) {
    const Gui* gui = world.Find<Gui>();
    if (!gui) {
        return;
    }
    const float dp = Dp(world.Screen().width, world.Screen().height);
    for (const GuiDrawItem& item : gui->DrawList()) {
        Color fill = item.look.background;
        // Held down: pressed in as the UI's buttons are.
        const PixelRect r = Pixels(item.isButton && item.state == GuiState::Active
                                       ? theme::PressedRect(item.screenRect, item.screenRect, 1.0f, dp)
                                       : item.screenRect);
        const bool wholeScreen = r.x <= 0.0f && r.y <= 0.0f &&
                                 r.x + r.width >= static_cast<float>(world.Screen().width) &&
                                 r.y + r.height >= static_cast<float>(world.Screen().height);
        const float radius = wholeScreen ? 0.0f : std::min(std::min(r.width, r.height) * 0.18f, 22.0f * dp);
        if (fill.a <= 0.0f && !item.look.backgroundImage.empty()) {
            // The classic screens are drawn by their images alone; the theme's plates stand for them.
            fill = item.isButton ? theme::kSecondary : theme::kPanel;
            if (item.state == GuiState::Hover) {
                fill = theme::ButtonFace(fill, theme::ButtonState::Hover);
            } else if (item.state == GuiState::Active) {
                fill = theme::ButtonFace(fill, theme::ButtonState::Pressed);
            }
        }
        if (fill.a > 0.0f && item.isButton) {
            // Raised like the UI's buttons: a darker lip under the face.
            renderer.DrawRect(r, theme::Darken(fill, 0.38f), radius);
            PixelRect face = r;
            face.height -= std::min(face.height * 0.08f, 6.0f * dp);
            renderer.DrawRect(face, fill, radius);
        } else if (fill.a > 0.0f) {
            renderer.DrawRect(r, fill, radius);
        }
        if (item.focused) {
            const float gap = 4.0f * dp;
            renderer.DrawRectOutline({r.x - gap, r.y - gap, r.width + 2.0f * gap, r.height + 2.0f * gap},
                                     theme::kFocus, radius + gap, 1.6f * gap);
        }
        // The classic screens leave their captions empty and name each element by its image: the
        // name stands in for the picture as its label.
        const std::string& caption = item.caption.empty() ? item.look.backgroundImage : item.caption;
        if (item.isButton) {
            const float pad = r.width * 0.08f;
            DrawTextIn(renderer, {r.x + pad, r.y, r.width - 2.0f * pad, r.height}, caption,
                       item.look.textColor, item.fontSizePx, item.alignment, true);
        } else if (item.caption.empty()) {
            // A box's name heads it, clear of the buttons inside.
            const float band = std::min(r.height, item.fontSizePx * 2.2f);
            DrawTextIn(renderer, {r.x, r.y + band * 0.2f, r.width, band}, caption, item.look.textColor,
                       item.fontSizePx * 1.2f, TextAlign::Center, true);
        } else {
            DrawTextIn(renderer, Pixels(item.screenRect), caption, item.look.textColor, item.fontSizePx,
                       item.alignment, false);
        }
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
    const float dp = Dp(width, height);
    for (int i = 0; i < confetti.pieces; ++i) {
        const float seed = static_cast<float>((i * 7919) % 1000) / 1000.0f;
        const float speed = (120.0f + 180.0f * seed) * dp;
        const float y = std::fmod(t * speed + seed * h, h * 1.2f) - h * 0.1f;
        // Across from a second seed: steps of a fixed width fall into visible diagonal rows on a
        // narrow (upright) screen.
        const float across = static_cast<float>((i * 104729 + 7) % 997) / 997.0f;
        const float x = across * w + std::sin(t * 3.0f + seed * 20.0f) * 18.0f * dp;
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
    const float dp = Dp(width, height);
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
    const float dp = Dp(width, height);
    const Display screen(width, height);
    for (const AdService::BannerInfo& banner : ads->VisibleBanners()) {
        const BannerStrip b = BannerStripOn(banner, screen);
        const PixelRect strip{b.x, b.y, b.width, b.height};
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
    Display drawn = world.Screen();
    drawn.width = width;
    drawn.height = height;
    const PixelRect card = AdCardRect(drawn);
    const float pad = 14.0f * dp;
    // A dialog box of the theme, raised off the game by a shadow, with its badge and caption in the
    // accent and bold face, the way to close it, and the time it has left as a bar.
    renderer.DrawRect({card.x + 3.0f * dp, card.y + 5.0f * dp, card.width, card.height},
                      Color{0, 0, 0, 0.35f}, theme::kPanelRadius * 0.6f * dp);
    renderer.DrawRect(card, theme::kPanel, theme::kPanelRadius * 0.6f * dp);
    renderer.DrawRectOutline(card, theme::Lighten(theme::kPanel, 0.18f), theme::kPanelRadius * 0.6f * dp,
                             1.5f * dp);
    const PixelRect badge{card.x + pad, card.y + pad, 46.0f * dp, 28.0f * dp};
    renderer.DrawRect(badge, theme::kAccent, 8.0f * dp);
    DrawTextIn(renderer, badge, "AD", Color::FromBytes(27, 27, 27), 19.0f * dp, TextAlign::Center, true);
    const PixelRect close{card.x + card.width - pad - 26.0f * dp, card.y + pad + 1.0f * dp, 26.0f * dp,
                          26.0f * dp};
    render_internal::DrawIcon(renderer, UiIcon::Close, close, theme::kMutedText);
    const char* kind = shown->format == AdFormat::Rewarded               ? "Rewarded ad"
                       : shown->format == AdFormat::RewardedInterstitial ? "Rewarded interstitial"
                                                                         : "Interstitial ad";
    const float captionX = badge.x + badge.width + 10.0f * dp;
    DrawTextIn(renderer, {captionX, badge.y, close.x - 8.0f * dp - captionX, badge.height}, kind,
               theme::kText, 21.0f * dp, TextAlign::Left, true);
    DrawTextIn(renderer, {card.x + pad, card.y + 50.0f * dp, card.width - 2 * pad, 26.0f * dp},
               "Click or Esc to close", theme::kMutedText, 18.0f * dp, TextAlign::Left);
    const PixelRect bar{card.x + pad, card.y + card.height - pad - 8.0f * dp, card.width - 2 * pad,
                        8.0f * dp};
    renderer.DrawRect(bar, theme::Lighten(theme::kPanel, 0.12f), 4.0f * dp);
    renderer.DrawRect({bar.x, bar.y, bar.width * left, bar.height}, theme::kAccent, 4.0f * dp);
}

} // namespace

// ---- the frame ----

bool IsSoftwareRasteriser(std::string_view driverName) {
    for (const std::string_view software : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer"}) {
        if (driverName.find(software) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

RenderSettings SettingsForDriver(std::string_view driverName) {
    RenderSettings settings;
    if (IsSoftwareRasteriser(driverName)) {
        settings.pixelBudget = kSoftwarePixelBudget;
    } else if (kInBrowser) {
        settings.pixelBudget = kBrowserPixelBudget;
    }
    return settings;
}

float ViewScale(const RenderSettings& settings, int width, int height) {
    constexpr float kSmallest = 0.25f; // below this a stretched view is mush
    float scale = std::clamp(settings.resolutionScale, kSmallest, 1.0f);
    const double pixels = static_cast<double>(std::max(width, 0)) * std::max(height, 0);
    if (settings.pixelBudget > 0 && pixels > settings.pixelBudget) {
        scale = std::min(scale, static_cast<float>(std::sqrt(settings.pixelBudget / pixels)));
    }
    return std::clamp(scale, kSmallest, 1.0f);
}

RenderSettings WithPlayersChoice(RenderSettings settings, const DisplaySettings* display) {
    if (display) {
        settings.shadows = settings.shadows && display->shadows;
        settings.smoothEdges = settings.smoothEdges && display->antiAliasing;
    }
    return settings;
}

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
    const RenderSettings own = m_settings;
    m_settings = WithPlayersChoice(own, display);
    const bool smoothing = m_settings.smoothEdges;
    Draw(world, view, width, height);
    // A driver that cannot smooth the edges turned that off for good in the Draw.
    const bool smoothingFailed = smoothing && !m_settings.smoothEdges;
    m_settings = own;
    m_settings.smoothEdges = own.smoothEdges && !smoothingFailed;

    m_textScale = display ? std::max(display->textScale, 1.0f) : 1.0f;
    DrawUi(world, *this);
    DrawGui(world, *this);
    DrawScreenEffects(world, *this, width, height);
    DrawLoadingScreen(world, *this, width, height);
    DrawAds(world, *this, width, height, m_adShownAt);
    m_textScale = 1.0f;
}

// ---- the ad card ----

PixelRect AdCardRect(const Display& screen) {
    // Inside the insets, so a banner at the foot of the screen keeps the card above it.
    const float dp = Dp(screen.width, screen.height);
    const float w = 300.0f * dp;
    const float h = 106.0f * dp;
    const float margin = 20.0f * dp;
    return {static_cast<float>(screen.width) - screen.insets.right - w - margin,
            static_cast<float>(screen.height) - screen.insets.bottom - h - margin, w, h};
}

} // namespace engine
