/*
 * Drives the rows of the settings panel, with the progress store as the source of their values;
 * only the demo ads row follows the desktop's ad service when there is one. An operation hands on
 * the new value and then calls Changed, which applies the settings to the world and redraws every
 * label. Labels are thus drawn from what is in force after the change and not from what was
 * pressed. Start and Refresh cope with a missing store, while the operations require it.
 */
#include "frontend/SettingsMenu.h"

#include "engine/platform/desktop_ad_service.h"
#include "engine/scene/world.h"
#include "engine/store/progress_store.h"
#include "engine/ui/button.h"
#include "engine/ui/theme.h"
#include "progress/progress_keys.h"
#include "services/GoogleAdMobController.h"
#include "services/MobileNotificationManager.h"
#include "services/player_settings.h"

#include <spdlog/fmt/fmt.h>

#include <iterator>

namespace {

// An unset label is skipped without a log, so Refresh can call this for each row without checks of
// its own.
void Show(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (engine::Text* t = label.Get()) {
        t->text = text;
    }
}

// An on-off row: its button reads "On" on the theme's toggle blue, or "Off" on slate, as the music
// and sound rows' buttons do.
void ShowSwitch(const engine::Ref<engine::Text>& label, bool on) {
    Show(label, on ? "On" : "Off");
    engine::Text* t = label.Get();
    // Each step up from the label is checked for null: without a label, a parent or a Button on
    // that parent, the colour is left alone.
    engine::Transform* parent = t ? t->Owner().GetTransform().Parent() : nullptr;
    if (auto* button = parent ? parent->Owner().GetComponent<engine::Button>() : nullptr) {
        button->color = on ? engine::theme::kSecondary : engine::theme::kNeutral;
    }
}

// Any value but 0 counts as on, so a stored 2 becomes 0, and 0 becomes 1. Suits only keys that
// hold a plain on-off number.
void Flip(engine::ProgressStore& store, std::string_view key) {
    store.SetInt(key, store.GetInt(key) != 0 ? 0 : 1);
}

// The desktop's ad service, which the demo ads row switches; none where the ads are a network's.
engine::DesktopAdService* DesktopAds(engine::World& world) {
    // The cast gives null both when there is no ad service and when it is of another kind, so one
    // check is enough for callers.
    return dynamic_cast<engine::DesktopAdService*>(world.Find<engine::AdService>());
}

} // namespace

// The strings are the names the engine is given for the labels and operations; they have to match
// whatever scene data refers to them.
void SettingsMenu::Describe(engine::TypeBuilder<SettingsMenu>& t) {
    t.Field("remindersText", &SettingsMenu::remindersText);
    t.Field("vibrationText", &SettingsMenu::vibrationText);
    t.Field("controlsText", &SettingsMenu::controlsText);
    t.Field("cameraDistanceSlider", &SettingsMenu::cameraDistanceSlider);
    t.Field("cameraDistanceText", &SettingsMenu::cameraDistanceText);
    t.Field("relaxedTimerText", &SettingsMenu::relaxedTimerText);
    t.Field("largeTextText", &SettingsMenu::largeTextText);
    t.Field("colourSafeText", &SettingsMenu::colourSafeText);
    t.Field("graphicsText", &SettingsMenu::graphicsText);
    t.Field("demoAdsText", &SettingsMenu::demoAdsText);
    t.Operation("ToggleReminders", &SettingsMenu::ToggleReminders);
    t.Operation("ToggleVibration", &SettingsMenu::ToggleVibration);
    t.Operation("NextControls", &SettingsMenu::NextControls);
    t.Operation("OnCameraDistanceChange", &SettingsMenu::OnCameraDistanceChange);
    t.Operation("ToggleRelaxedTimer", &SettingsMenu::ToggleRelaxedTimer);
    t.Operation("ToggleLargeText", &SettingsMenu::ToggleLargeText);
    t.Operation("ToggleColourSafe", &SettingsMenu::ToggleColourSafe);
    t.Operation("NextGraphicsQuality", &SettingsMenu::NextGraphicsQuality);
    t.Operation("ToggleDemoAds", &SettingsMenu::ToggleDemoAds);
}

void SettingsMenu::Start() {
    // Set without notifying, because OnCameraDistanceChange would store the value just read and
    // apply all settings again.
    if (auto* store = GetWorld().Find<engine::ProgressStore>(); store && cameraDistanceSlider) {
        cameraDistanceSlider->SetValueWithoutNotify(progress::CameraDistance(*store));
    }
    Refresh();
}

// Redraws all rows whichever setting changed, and stores nothing. The slider is not moved here,
// since its own changes lead here through Changed.
void SettingsMenu::Refresh() {
    auto* store = GetWorld().Find<engine::ProgressStore>();
    if (!store) {
        return;
    }
    ShowSwitch(remindersText, progress::RemindersOn(*store));
    ShowSwitch(vibrationText, progress::VibrationOn(*store));
    switch (progress::GetControlMode(*store)) {
    case progress::ControlMode::OnScreen:
        Show(controlsText, "Buttons");
        break;
    case progress::ControlMode::Wheel:
        Show(controlsText, "Wheel");
        break;
    case progress::ControlMode::Tilt:
        Show(controlsText, "Tilt");
        break;
    case progress::ControlMode::KeysAndPad:
        Show(controlsText, "Keys & pad");
        break;
    }
    // Only the label is rounded: a distance of 1.23 reads "x1.2".
    Show(cameraDistanceText, fmt::format("x{:.1f}", progress::CameraDistance(*store)));
    ShowSwitch(relaxedTimerText, progress::RelaxedTimer(*store));
    ShowSwitch(largeTextText, progress::LargeText(*store));
    ShowSwitch(colourSafeText, progress::ColourSafeMarkers(*store));
    switch (progress::GetGraphicsQuality(*store)) {
    case progress::GraphicsQuality::High:
        Show(graphicsText, "High");
        break;
    case progress::GraphicsQuality::Medium:
        Show(graphicsText, "Medium");
        break;
    case progress::GraphicsQuality::Low:
        Show(graphicsText, "Low");
        break;
    }
    const engine::DesktopAdService* ads = DesktopAds(GetWorld());
    // The store answers only where there is no desktop ad service. ToggleDemoAds uses the same
    // rule and must keep to it, or a press could choose the state the row already shows.
    ShowSwitch(demoAdsText, ads ? ads->Ads() == engine::DesktopAds::Demo : progress::DemoAds(*store));
}

// Call this after the new value is stored: it is handed no value, so Apply and Refresh can only
// find it through the world.
void SettingsMenu::Changed() {
    player_settings::Apply(GetWorld());
    Refresh();
}

// The new state goes to the notification manager and not to a setter of the store, because the
// reminder itself has to change with it.
void SettingsMenu::ToggleReminders() {
    auto& store = GetWorld().Get<engine::ProgressStore>();
    MobileNotificationManager::SwitchReminders(GetWorld(), !progress::RemindersOn(store));
    Changed();
}

void SettingsMenu::ToggleVibration() {
    auto& store = GetWorld().Get<engine::ProgressStore>();
    progress::SetVibrationOn(store, !progress::VibrationOn(store));
    Changed();
}

void SettingsMenu::NextControls() {
    auto& store = GetWorld().Get<engine::ProgressStore>();
    // Round as a player reads them: buttons, the wheel, tilt, keys and pad.
    using progress::ControlMode;
    // The round follows this list and not the numbering of the enum. A new mode needs a place here
    // and a case in Refresh.
    constexpr ControlMode kOrder[] = {ControlMode::OnScreen, ControlMode::Wheel, ControlMode::Tilt,
                                      ControlMode::KeysAndPad};
    const ControlMode now = progress::GetControlMode(store);
    std::size_t at = 0;
    while (at < std::size(kOrder) && kOrder[at] != now) {
        ++at;
    }
    // Tilt, at position 2, leads to position 3, and from there (3 + 1) % 4 goes back to 0. A mode
    // not in the list leaves the search at 4, which gives 1, the wheel.
    progress::SetControlMode(store, kOrder[(at + 1) % std::size(kOrder)]);
    Changed();
}

// The slider's value is stored, applied and shown at once, without waiting for the end of a drag.
void SettingsMenu::OnCameraDistanceChange() {
    if (!cameraDistanceSlider) {
        return;
    }
    progress::SetCameraDistance(GetWorld().Get<engine::ProgressStore>(), cameraDistanceSlider->Value());
    Changed();
}

// This setting and the next two are plain on-off keys, so Flip both reads and writes them.
void SettingsMenu::ToggleRelaxedTimer() {
    Flip(GetWorld().Get<engine::ProgressStore>(), progress::kRelaxedTimer);
    Changed();
}

void SettingsMenu::ToggleLargeText() {
    Flip(GetWorld().Get<engine::ProgressStore>(), progress::kLargeText);
    Changed();
}

void SettingsMenu::ToggleColourSafe() {
    Flip(GetWorld().Get<engine::ProgressStore>(), progress::kColourSafe);
    Changed();
}

void SettingsMenu::NextGraphicsQuality() {
    auto& store = GetWorld().Get<engine::ProgressStore>();
    // Steps through the enum's own numbers, 0 to 2: from 2, (2 + 1) % 3 gives 0. Another quality
    // level needs a new divisor here and a case in Refresh.
    const int next = (static_cast<int>(progress::GetGraphicsQuality(store)) + 1) % 3;
    store.SetInt(progress::kGraphicsQuality, next);
    Changed();
}

void SettingsMenu::ToggleDemoAds() {
    auto& store = GetWorld().Get<engine::ProgressStore>();
    engine::DesktopAdService* ads = DesktopAds(GetWorld());
    // The opposite of what the row shows now, which need not be the opposite of the stored value.
    const bool on = !(ads ? ads->Ads() == engine::DesktopAds::Demo : progress::DemoAds(store));
    progress::SetDemoAds(store, on);
    if (ads) {
        // Switched before the banner is asked for, so that the request meets a service already set
        // to Demo.
        ads->SetAds(on ? engine::DesktopAds::Demo : engine::DesktopAds::None);
        if (on) {
            GoogleAdMobController::RequestBannerOnInstance(); // the strip shows now, not at the next screen
        }
    }
    // Needed with or without an ad service, since the stored choice has changed either way.
    Changed();
}
