#pragma once
// Names kept as the game has always had them (`m_CLick`, `MusioOnOff` included).
//
// The menu scene's controller: the main panel, the level selection with its locks, the volume
// slider and the music and sound toggles, the external links, exit, and the bus showroom where a
// bus is bought with coins or selected to start the gameplay scene. Every public operation but
// UpdateCoins is bound to a button or to the slider in the menu scene.
//
// It reaches the progress store, the audio service (master volume), the links, the application
// and the loading-screen loader through its world. The progress store must be provided; without
// the others the volume or a link is only logged, exit ends the world's loop, and "Select" loads
// the gameplay scene without a loading screen.
//
// Editor data the component relies on: `m_Levels` in level order, position j passing j to
// MissionSelection, each locked button not interactable with its lock marker as its first child;
// `m_Cars` holding one display object per bus, at least kBusCount of them.
//
// The showroom's action button (`actionButton`) looks unavailable while it offers "Buy" and the
// balance is short of the price; a press then still plays the click and leaves the price line up.
// What it offers is the showroom's state (Offer(), set as the bus on show changes or is bought),
// which the label `m_BtnText` shows in the design's words: the caption never decides.

#include "engine/base/ref.h"
#include "engine/media/audio_source.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/type_info.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "progress/scenes.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {
class ProgressStore;
}

enum class ModeSelect { FreeMode = 0, CareerMode = 1, StuntMode = 2 };

// What the showroom's action button offers for the bus on show: to start the level with it (an
// owned bus), or to buy it.
enum class ShowroomOffer { Select, Buy };

class MainMenuScript : public engine::Component {
public:
    static constexpr const char* kTypeName = "MainMenuScript";
    static void Describe(engine::TypeBuilder<MainMenuScript>& t);

    // The scene the showroom's "Select" starts, behind the loading screen.
    static constexpr const char* kGameplayScene = scenes::kGameplay;
    // Buses on show, 0 to kBusCount - 1; browsing wraps there.
    static constexpr int kBusCount = 5;
    // Colours of the showroom's action label: owned (white) and for sale (yellow).
    static constexpr engine::Color kOwnedColor = engine::Color::White();
    static constexpr engine::Color kForSaleColor = {1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
    // The action label's words for each offer.
    static constexpr const char* kSelectCaption = "Select";
    static constexpr const char* kBuyCaption = "Buy";

    // Price of `bus` in coins: 5000, 7000, 12000, 15000 for buses 1 to 4, 20000 for bus 5, which
    // browsing never reaches; 0 for bus 0 (free) and for a number outside the table.
    static int BusPrice(int bus);
    // "Need to Buy for price of 5000$" and so on; empty for bus 0 and outside the table.
    static std::string PriceLine(int bus);

    // Taken by the first menu controller that starts while none is alive.
    static inline engine::Ref<MainMenuScript> instance;

    engine::Ref<engine::SceneObject> menuPanel;
    engine::Ref<engine::SceneObject> levelSelectionPanel;
    engine::Ref<engine::SceneObject> carSelectionPanel;
    std::vector<engine::Ref<engine::SceneObject>> m_Cars;   // display object of each bus, index 0 first
    int m_currentPanel = 0;                                 // set to 0 at start; nothing reads it
    int m_currentCar = 0;                                   // the bus on show; lives with the scene
    engine::Ref<engine::AudioSource> m_CLick;               // the click most buttons play first
    ModeSelect m_currentMode = ModeSelect::FreeMode;        // CareerMode at start; nothing reads it
    engine::Ref<engine::Slider> m_VolumeSlider;             // 0 to 1, the master volume
    engine::Ref<engine::Text> m_BtnText;                    // the showroom's action label: "Select" or "Buy"
    engine::Ref<engine::Text> m_Price;                      // the showroom's price line
    engine::Ref<engine::Text> m_Coins;                      // the coin balance
    std::vector<engine::Ref<engine::SceneObject>> m_Levels; // the level buttons, in level order
    engine::Ref<engine::SceneObject> soundOn;               // shown while the sound is off: switches it on
    engine::Ref<engine::SceneObject> soundOff;              // shown while the sound is on
    engine::Ref<engine::SceneObject> musicOn;               // shown while the music is off
    engine::Ref<engine::SceneObject> musicOff;              // shown while the music plays
    engine::Ref<engine::SceneObject> bgMusic;               // the music plays while it is active
    engine::Ref<engine::Button> actionButton;               // the showroom's "Select" / "Buy" button
    engine::Ref<engine::SceneObject> exitButton; // hidden where the game cannot end itself (a page)

    void Start() override;
    // Stores a volume still unsaved from a drag that never ended (a scene switch, quitting).
    void OnDisable() override;

    // Panels and exit; each plays the click first.
    void MainStartBtn();
    void BackLevel();
    void BackCar();
    void MissionSelection(int Number);
    void SettingButton();
    void ExitBtn();
    void ExitNoBtn();
    void ExitYesBtn();
    // Settings and links; no click.
    void OnVolumeChange();
    void MusioOnOff();
    void AudioOnOff();
    void RateUsButton();
    void MoreAppsButton();
    void UpdateCoins();
    // The showroom.
    void SelectOrBuy();
    void CarNext();
    void CarPre();

    // Whether the bus on show is for sale at more than the balance.
    bool IsBuyShort();
    // What the action button offers for the bus on show.
    ShowroomOffer Offer() const { return m_offer; }

    // The toggles' states (tests and tools): true while switched off.
    bool IsMusicOff() const { return ismusic; }
    bool IsSoundOff() const { return isaudio; }

private:
    void LevelLocking();
    void ShowBuyLook();
    void ActivateCar();
    void PlayClick();
    void SetMasterVolume(float volume);
    void SaveVolume();
    void WatchDragEnd(engine::Slider& slider);
    void OpenLink(const std::string& url, const char* what);
    engine::ProgressStore& Store() const;

    void ShowOffer(ShowroomOffer offer);

    ShowroomOffer m_offer = ShowroomOffer::Select; // bus 0, which every player owns, is shown first
    bool ismusic = false;                          // true while the music toggle has it off
    bool isaudio = false;                          // true while the sound toggle has it off
    // "Volume" is stored once per drag of the slider, when the drag ends: every write is a
    // durable commit, and a drag makes a step in each frame it moves.
    std::optional<float> m_unsavedVolume;
    engine::Ref<engine::Slider> m_watchedSlider; // whose drag ends call SaveVolume
};
