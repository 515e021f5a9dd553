/*
 * Runs the menu scene from start-up to the loading of a level. Start restores the volume, opens
 * the reached levels and shows the coins; after that the bound operations do the work. The way to
 * a level leads through three panels: MissionSelection stores the level number and opens the
 * showroom, ActivateCar puts the bus at m_currentCar on show, and SelectOrBuy either buys that bus
 * or stores it and loads the gameplay scene. The showroom methods share m_currentCar and m_offer,
 * and both must be up to date before ShowBuyLook judges the button.
 */
#include "frontend/MainMenuScript.h"

#include "engine/log/log.h"
#include "engine/media/audio.h"
#include "engine/platform/application.h"
#include "engine/platform/links.h"
#include "engine/platform/loading_screen.h"
#include "engine/scene/world.h"
#include "engine/store/progress_store.h"
#include "engine/ui/button.h"
#include "progress/progress_keys.h"
#include "services/GoogleAdMobController.h"

#include <array>
#include <cstddef>
#include <utility>

namespace {

// Price of each bus in coins, by bus number; bus 0 is free. The row of bus 5 stays although the
// showroom keeps five buses: its purchase flag "Buy5" is part of the save format.
constexpr std::array<int, 6> kPrices = {0, 5000, 7000, 12000, 15000, 20000};

} // namespace

// Ties members to the names under which the engine knows them. The strings are independent of the
// C++ identifiers, so renaming a member leaves its registered name, and any scene data that uses
// it, as it was.
void MainMenuScript::Describe(engine::TypeBuilder<MainMenuScript>& t) {
    t.Field("menuPanel", &MainMenuScript::menuPanel);
    t.Field("levelSelectionPanel", &MainMenuScript::levelSelectionPanel);
    t.Field("carSelectionPanel", &MainMenuScript::carSelectionPanel);
    t.Field("m_Cars", &MainMenuScript::m_Cars);
    t.Field("m_currentPanel", &MainMenuScript::m_currentPanel);
    t.Field("m_currentCar", &MainMenuScript::m_currentCar);
    t.Field("m_CLick", &MainMenuScript::m_CLick);
    // The numbers repeat the values of ModeSelect; the two lists have to be changed together.
    t.Field("m_currentMode", &MainMenuScript::m_currentMode,
            {{"FreeMode", 0}, {"CareerMode", 1}, {"StuntMode", 2}});
    t.Field("m_VolumeSlider", &MainMenuScript::m_VolumeSlider);
    t.Field("exitButton", &MainMenuScript::exitButton);
    t.Field("m_BtnText", &MainMenuScript::m_BtnText);
    t.Field("m_Price", &MainMenuScript::m_Price);
    t.Field("actionButton", &MainMenuScript::actionButton);
    t.Field("m_Coins", &MainMenuScript::m_Coins);
    t.Field("m_Levels", &MainMenuScript::m_Levels);
    t.Field("soundOn", &MainMenuScript::soundOn);
    t.Field("soundOff", &MainMenuScript::soundOff);
    t.Field("musicOn", &MainMenuScript::musicOn);
    t.Field("musicOff", &MainMenuScript::musicOff);
    t.Field("bgMusic", &MainMenuScript::bgMusic);

    t.Operation("MainStartBtn", &MainMenuScript::MainStartBtn);
    t.Operation("BackLevel", &MainMenuScript::BackLevel);
    t.Operation("BackCar", &MainMenuScript::BackCar);
    t.Operation("MissionSelection", &MainMenuScript::MissionSelection);
    t.Operation("SettingButton", &MainMenuScript::SettingButton);
    t.Operation("ExitBtn", &MainMenuScript::ExitBtn);
    t.Operation("ExitNoBtn", &MainMenuScript::ExitNoBtn);
    t.Operation("ExitYesBtn", &MainMenuScript::ExitYesBtn);
    t.Operation("OnVolumeChange", &MainMenuScript::OnVolumeChange);
    t.Operation("MusioOnOff", &MainMenuScript::MusioOnOff);
    t.Operation("AudioOnOff", &MainMenuScript::AudioOnOff);
    t.Operation("RateUsButton", &MainMenuScript::RateUsButton);
    t.Operation("MoreAppsButton", &MainMenuScript::MoreAppsButton);
    t.Operation("UpdateCoins", &MainMenuScript::UpdateCoins);
    t.Operation("SelectOrBuy", &MainMenuScript::SelectOrBuy);
    t.Operation("CarNext", &MainMenuScript::CarNext);
    t.Operation("CarPre", &MainMenuScript::CarPre);
}

// The range is checked before the cast, because a negative number would become a huge index as
// std::size_t. Bus 3 costs 12000, while -1 and 6 both give 0, the same answer as the free bus 0; a
// caller that must tell these apart has to look at the number itself.
int MainMenuScript::BusPrice(int bus) {
    if (bus < 0 || bus >= static_cast<int>(kPrices.size())) {
        return 0;
    }
    return kPrices[static_cast<std::size_t>(bus)];
}

std::string MainMenuScript::PriceLine(int bus) {
    const int price = BusPrice(bus);
    if (price == 0) {
        return {};
    }
    return "Need to Buy for price of " + std::to_string(price) + "$";
}

// ---- Start-up -------------------------------------------------------------------------------

void MainMenuScript::Start() {
    // Whatever rate the previous scene left (a paused level that went home) is undone here.
    GetWorld().Clock().SetTimeScale(1.0f);
    engine::TakeSharedInstance(instance, *this);
    m_currentPanel = 0;
    // A page is closed by the browser: an Exit there would only leave a dead page.
    if (const auto* app = GetWorld().Find<engine::Application>(); app && !app->CanQuit()) {
        // With no application service the button stays, since ExitYesBtn can then still end the
        // world's loop.
        engine::SetActiveIfSet(exitButton, false);
    }

    // The master volume is applied in either case; the slider takes it only when setSlider says
    // so, and otherwise keeps the position it has.
    const progress::VolumeAtStart volume = progress::RestoreMasterVolume(Store());
    SetMasterVolume(volume.masterVolume);
    if (volume.setSlider) {
        if (m_VolumeSlider) {
            // Without notifying: the listener would only write the value just read back.
            m_VolumeSlider->SetValueWithoutNotify(volume.masterVolume);
        } else {
            Logger().Error("MainMenuScript: m_VolumeSlider is not set; the stored volume is not shown");
        }
    }

    m_currentMode = ModeSelect::CareerMode;
    LevelLocking();
    // Also sets the action button's look. The offer is still the initial Select here, so the
    // button is not marked unavailable before the showroom has been opened.
    UpdateCoins();
    GoogleAdMobController::RequestBannerOnInstance();
}

// Only unlocks: nothing here locks a button, so the scene must deliver the levels locked. A faulty
// entry is logged and the loop goes on, so it does not keep later levels shut.
void MainMenuScript::LevelLocking() {
    engine::Log& log = Logger();
    log.Info("obj");
    // Starts at 1, so the first entry is never touched and must be usable as the scene sets it up.
    for (std::size_t j = 1; j < m_Levels.size(); ++j) {
        log.Info(std::to_string(progress::LevelUnlocked(Store())));
        if (!progress::IsLevelButtonUnlocked(static_cast<int>(j), progress::LevelUnlocked(Store()))) {
            continue;
        }
        engine::SceneObject* level = m_Levels[j].Get();
        if (!level) {
            log.Error("MainMenuScript: m_Levels[{}] names no object; that level stays locked", j);
            continue;
        }
        if (auto* button = level->GetComponent<engine::Button>()) {
            button->interactable = true;
        } else {
            log.Error("MainMenuScript: m_Levels[{}] (\"{}\") has no Button", j, level->Path());
        }
        // Independent of the Button check above: a level without a Button still loses its lock
        // marker. The list is tested first so that child 0 is only asked for when there is one.
        if (!level->GetTransform().Children().empty()) {
            level->ChildObject(0).SetActive(false);
        } else {
            log.Error("MainMenuScript: m_Levels[{}] (\"{}\") has no lock marker (first child)", j,
                      level->Path());
        }
    }
}

// Reads the balance from the store each time and keeps no copy, so it has to be called after a
// change of coins for the label to follow.
void MainMenuScript::UpdateCoins() {
    if (!m_Coins) {
        Logger().Error("MainMenuScript: m_Coins is not set; the coin balance is not shown");
        return;
    }
    m_Coins->text = std::to_string(progress::TotalCoins(Store()));
    // The balance decides whether the offered bus can be paid for, so the button's look follows
    // it.
    ShowBuyLook();
}

// A balance equal to the price is enough: for bus 2, 7000 coins are not short and 6999 are. While
// the offer is Select the answer is false at any balance.
bool MainMenuScript::IsBuyShort() {
    return m_offer == ShowroomOffer::Buy && progress::TotalCoins(Store()) < BusPrice(m_currentCar);
}

// Changes the look only and does not decide whether a purchase succeeds; that is left to TryBuyBus
// in SelectOrBuy.
void MainMenuScript::ShowBuyLook() {
    if (engine::Button* button = actionButton.Get()) {
        button->unavailable = IsBuyShort();
    }
}

// ---- Panels and exit ------------------------------------------------------------------------

void MainMenuScript::MainStartBtn() {
    PlayClick();
    engine::SetActiveIfSet(menuPanel, false);
    engine::SetActiveIfSet(levelSelectionPanel, true);
}

void MainMenuScript::BackLevel() {
    PlayClick();
    engine::SetActiveIfSet(levelSelectionPanel, false);
    engine::SetActiveIfSet(menuPanel, true);
}

// Goes back one step, to the levels and not to the main panel. m_currentCar is kept, so the
// showroom opens again on the same bus.
void MainMenuScript::BackCar() {
    PlayClick();
    engine::SetActiveIfSet(levelSelectionPanel, true);
    engine::SetActiveIfSet(carSelectionPanel, false);
}

// The level is stored at once, before a bus is chosen; coming back and picking another level
// stores the new number.
void MainMenuScript::MissionSelection(int Number) {
    PlayClick();
    progress::SetLevelSelected(Store(), Number);
    engine::SetActiveIfSet(levelSelectionPanel, false);
    engine::SetActiveIfSet(carSelectionPanel, true);
    // Opening the panel does not fill it: the bus, the label and the price are brought up to date
    // here on each entry.
    ActivateCar();
}

// The settings and exit dialogs are shown and hidden by the scene's own wiring; these only click.
void MainMenuScript::SettingButton() {
    PlayClick();
}
void MainMenuScript::ExitBtn() {
    PlayClick();
}
void MainMenuScript::ExitNoBtn() {
    PlayClick();
}

void MainMenuScript::ExitYesBtn() {
    PlayClick();
    if (auto* app = GetWorld().Find<engine::Application>()) {
        app->Quit();
    } else {
        GetWorld().RequestQuit();
    }
}

// ---- Settings and links ---------------------------------------------------------------------

void MainMenuScript::OnVolumeChange() {
    if (!m_VolumeSlider) {
        Logger().Error("MainMenuScript: m_VolumeSlider is not set; the volume is unchanged");
        return;
    }
    const float value = m_VolumeSlider->Value();
    SetMasterVolume(value); // the sound follows every step
    // During a drag each step only replaces the value held in m_unsavedVolume. A drag over 0.4,
    // 0.5 and 0.6 is heard at each step, but only 0.6 is stored.
    if (m_VolumeSlider->IsDragged()) {
        m_unsavedVolume = value;
        WatchDragEnd(*m_VolumeSlider);
        return;
    }
    // A value held from an earlier drag must be dropped, or a later SaveVolume would write it over
    // this newer one.
    m_unsavedVolume.reset();
    progress::SetVolume(Store(), value); // a change in one step (code, a script, a tap)
}

// Runs on every step of a drag, so the slider already watched is remembered; without that check
// each step would add one more listener.
void MainMenuScript::WatchDragEnd(engine::Slider& slider) {
    if (m_watchedSlider.Get() == &slider) {
        return;
    }
    m_watchedSlider = engine::Ref<engine::Slider>(slider);
    // The slider may outlive this component within its scene's unloading: the listener checks.
    slider.AddDragEndListener([self = engine::Ref<MainMenuScript>(*this)](float) {
        // The value handed to the listener goes unused: OnVolumeChange has already put the last
        // step into m_unsavedVolume.
        if (MainMenuScript* script = self.Get()) {
            script->SaveVolume();
        }
    });
}

// Taking the value also empties m_unsavedVolume, so a drag's end followed by OnDisable writes
// once, and a call with nothing pending writes nothing.
void MainMenuScript::SaveVolume() {
    if (m_unsavedVolume) {
        const float volume = *std::exchange(m_unsavedVolume, std::nullopt);
        progress::SetVolume(Store(), volume);
    }
}

void MainMenuScript::OnDisable() {
    SaveVolume();
}

// The flag means "off", so the first press turns it from false to true: musicOn appears, and
// musicOff and bgMusic go. It is not stored; a new controller starts again at false.
void MainMenuScript::MusioOnOff() {
    ismusic = !ismusic;
    // The button shown is the one that switches to the other state.
    engine::SetActiveIfSet(musicOn, ismusic);
    engine::SetActiveIfSet(musicOff, !ismusic);
    engine::SetActiveIfSet(bgMusic, !ismusic);
}

// Mutes through the master volume: the first press sets it to 0, the second to 1. Nothing is
// stored, so the next start of the menu works from the stored volume again.
void MainMenuScript::AudioOnOff() {
    isaudio = !isaudio;
    engine::SetActiveIfSet(soundOn, isaudio);
    engine::SetActiveIfSet(soundOff, !isaudio);
    // Back on is full volume, not the slider's value: neither the slider nor "Volume" changes.
    SetMasterVolume(isaudio ? 0.0f : 1.0f);
}

// Without an application there are no settings to read; the empty string then makes OpenLink log a
// warning and open nothing.
void MainMenuScript::RateUsButton() {
    const auto* app = GetWorld().Find<engine::Application>();
    OpenLink(app ? app->GetSettings().links.storePage : std::string(), "store page");
}

void MainMenuScript::MoreAppsButton() {
    const auto* app = GetWorld().Find<engine::Application>();
    OpenLink(app ? app->GetSettings().links.makerPage : std::string(), "maker page");
}

// ---- The showroom ---------------------------------------------------------------------------

void MainMenuScript::ActivateCar() {
    // Every display object is hidden first, so the previous bus does not stay visible, even when
    // the current one is missing.
    for (const auto& car : m_Cars) {
        engine::SetActiveIfSet(car, false);
    }
    // The range tests must come before the indexing; || stops at the first one that holds.
    if (m_currentCar < 0 || m_currentCar >= static_cast<int>(m_Cars.size()) || !m_Cars[m_currentCar]) {
        Logger().Error("MainMenuScript: m_Cars[{}] names no object ({} buses on show); no bus is shown",
                       m_currentCar, m_Cars.size());
    } else {
        m_Cars[m_currentCar]->SetActive(true);
    }
    // Bus 0 is owned without asking the store. A negative number counts as not owned, and
    // SelectOrBuy then refuses to sell it.
    const bool owned =
        m_currentCar == 0 || (m_currentCar > 0 && progress::IsBusBought(Store(), m_currentCar));
    if (!m_BtnText || !m_Price) {
        Logger().Error(
            "MainMenuScript: m_BtnText or m_Price is not set; the showroom's labels are not shown");
        // The offer is set even without the labels, because SelectOrBuy and IsBuyShort go by
        // m_offer.
        m_offer = owned ? ShowroomOffer::Select : ShowroomOffer::Buy;
        return;
    }
    ShowOffer(owned ? ShowroomOffer::Select : ShowroomOffer::Buy);
    if (owned) {
        m_Price->text.clear();
    } else {
        m_Price->text = PriceLine(m_currentCar);
    }
    // Comes last because it reads the offer just set. With 6000 coins, an unowned bus 1 at 5000
    // looks available and an unowned bus 2 at 7000 does not.
    ShowBuyLook();
}

// Changes the offer together with its words and colour, so the label agrees with m_offer. The
// price line and the button's look are left to the caller.
void MainMenuScript::ShowOffer(ShowroomOffer offer) {
    m_offer = offer;
    if (engine::Text* label = m_BtnText.Get()) {
        label->text = offer == ShowroomOffer::Select ? kSelectCaption : kBuyCaption;
        label->color = offer == ShowroomOffer::Select ? kOwnedColor : kForSaleColor;
    }
}

// Acts on the offer that ActivateCar has set for the bus on show. Buying does not start the level:
// it turns the offer to Select, and a second press starts it.
void MainMenuScript::SelectOrBuy() {
    if (!m_BtnText) {
        Logger().Error("MainMenuScript: m_BtnText is not set; the action button does nothing");
        return;
    }
    if (m_offer == ShowroomOffer::Select) {
        PlayClick();
        // The bus on show is the one the level loads: a bought bus is the one you drive.
        progress::SetCarNo(Store(), m_currentCar);
        if (auto* loader = GetWorld().Find<engine::LoadingScreenLoader>()) {
            loader->Load(kGameplayScene);
        } else {
            Logger().Warning(
                "MainMenuScript: no loading-screen loader; \"{}\" loads without a loading screen",
                kGameplayScene);
            GetWorld().Scenes().LoadSceneAsync(kGameplayScene);
        }
        return;
    }
    PlayClick();
    if (m_currentCar <= 0 || BusPrice(m_currentCar) == 0) {
        return; // bus 0 is free, and a number outside the price table is not for sale
    }
    // A press on a button that looks unavailable gets this far and ends here, with the label and
    // price line unchanged.
    if (!progress::TryBuyBus(Store(), m_currentCar, BusPrice(m_currentCar))) {
        return; // already owned, or the balance is short: nothing changes
    }
    // Must precede UpdateCoins, which judges the button by the offer. With Buy still set, a player
    // who paid 7000 out of 8000 coins would see the button as short, 1000 against 7000.
    ShowOffer(ShowroomOffer::Select);
    if (m_Price) {
        m_Price->text.clear();
    }
    UpdateCoins();
}

// Bus 4 is followed by (4 + 1) % 5 = 0. In C++ the remainder keeps the sign, so a negative start
// needs the correction: -3 gives -2, then 3.
void MainMenuScript::CarNext() {
    PlayClick();
    m_currentCar = (m_currentCar + 1) % kBusCount;
    if (m_currentCar < 0) {
        m_currentCar += kBusCount;
    }
    ActivateCar();
}

// From bus 0 the remainder is -1, which becomes 4. The wrap uses kBusCount and not the size of
// m_Cars, so ActivateCar still checks the list.
void MainMenuScript::CarPre() {
    PlayClick();
    m_currentCar = (m_currentCar - 1) % kBusCount;
    if (m_currentCar < 0) {
        m_currentCar += kBusCount;
    }
    ActivateCar();
}

// ---- Helpers --------------------------------------------------------------------------------

void MainMenuScript::PlayClick() {
    // A missing click sound is passed over without a log.
    if (m_CLick) {
        m_CLick->Play();
    }
}

// Changes what is heard and stores nothing; a caller that wants to keep the value calls
// progress::SetVolume itself. AudioOnOff relies on this to mute without losing the stored volume.
void MainMenuScript::SetMasterVolume(float volume) {
    if (auto* audio = GetWorld().Find<engine::Audio>()) {
        audio->SetMasterVolume(volume);
    } else {
        Logger().Warning("MainMenuScript: no audio service; the master volume stays as it is");
    }
}

// The service is checked before the address, so when both are missing only the service is
// reported. The text in what serves the log messages alone.
void MainMenuScript::OpenLink(const std::string& url, const char* what) {
    auto* links = GetWorld().Find<engine::Links>();
    if (!links) {
        Logger().Warning("MainMenuScript: no link service; the {} is not opened", what);
        return;
    }
    if (url.empty()) {
        Logger().Warning("MainMenuScript: the {} link is not set in data/settings.json", what);
        return;
    }
    links->OpenUrl(url);
}

// Get, where the optional services use Find with a null check: the store is required, and callers
// use the reference directly.
engine::ProgressStore& MainMenuScript::Store() const {
    return GetWorld().Get<engine::ProgressStore>();
}
