/*
 * Runs the list menu by switching panels, keeping the level buttons in step with the stored flags,
 * and starting levels. Start picks an opening overlay from the stored "Next" value; after that
 * Update refreshes the buttons while the bound operations react to clicks. The numbered level
 * operations all meet in StartLevel, which checks the flag, stores the level and hands over to the
 * loadingScreen routine. Panel changes go through SetPanelActive, so an unset panel does no harm
 * to the flow.
 */
#include "classic/MenuManager.h"

#include "engine/platform/application.h"
#include "engine/platform/links.h"
#include "engine/platform/second_ad_network.h"
#include "engine/scene/world.h"
#include "engine/store/progress_store.h"
#include "engine/ui/text.h"
#include "progress/progress_keys.h"

#include <string>

// Registers the fields and the operations under their names. A further level needs its button
// field and its operation listed here, as well as a larger kLevelCount and a new entry in
// LevelButtons.
void MenuManager::Describe(engine::TypeBuilder<MenuManager>& t) {
    t.Field("MainPanel", &MenuManager::MainPanel);
    t.Field("LevelSelection", &MenuManager::LevelSelection);
    t.Field("BL2", &MenuManager::BL2);
    t.Field("BL3", &MenuManager::BL3);
    t.Field("BL4", &MenuManager::BL4);
    t.Field("BL5", &MenuManager::BL5);
    t.Field("BL6", &MenuManager::BL6);
    t.Field("BL7", &MenuManager::BL7);
    t.Field("BL8", &MenuManager::BL8);
    t.Field("BL9", &MenuManager::BL9);
    t.Field("BL10", &MenuManager::BL10);
    t.Field("BL11", &MenuManager::BL11);
    t.Field("BL12", &MenuManager::BL12);
    t.Field("BL13", &MenuManager::BL13);
    t.Field("BL14", &MenuManager::BL14);
    t.Field("BL15", &MenuManager::BL15);
    t.Field("BL16", &MenuManager::BL16);
    t.Field("BL17", &MenuManager::BL17);
    t.Field("BL18", &MenuManager::BL18);
    t.Field("BL19", &MenuManager::BL19);
    t.Field("BL20", &MenuManager::BL20);
    t.Field("BL21", &MenuManager::BL21);
    t.Field("BL22", &MenuManager::BL22);
    t.Field("BL23", &MenuManager::BL23);
    t.Field("BL24", &MenuManager::BL24);
    t.Field("Loading", &MenuManager::Loading);
    t.Field("Levelstext", &MenuManager::Levelstext);
    t.Operation("Play", &MenuManager::Play);
    t.Operation("Back", &MenuManager::Back);
    t.Operation("RateUs", &MenuManager::RateUs);
    t.Operation("More", &MenuManager::More);
    t.Operation("Exit", &MenuManager::Exit);
    t.Operation("Level1", &MenuManager::Level1);
    t.Operation("Level2", &MenuManager::Level2);
    t.Operation("Level3", &MenuManager::Level3);
    t.Operation("Level4", &MenuManager::Level4);
    t.Operation("Level5", &MenuManager::Level5);
    t.Operation("Level6", &MenuManager::Level6);
    t.Operation("Level7", &MenuManager::Level7);
    t.Operation("Level8", &MenuManager::Level8);
    t.Operation("Level9", &MenuManager::Level9);
    t.Operation("Level10", &MenuManager::Level10);
    t.Operation("Level11", &MenuManager::Level11);
    t.Operation("Level12", &MenuManager::Level12);
    t.Operation("Level13", &MenuManager::Level13);
    t.Operation("Level14", &MenuManager::Level14);
    t.Operation("Level15", &MenuManager::Level15);
    t.Operation("Level16", &MenuManager::Level16);
    t.Operation("Level17", &MenuManager::Level17);
    t.Operation("Level18", &MenuManager::Level18);
    t.Operation("Level19", &MenuManager::Level19);
    t.Operation("Level20", &MenuManager::Level20);
    t.Operation("Level21", &MenuManager::Level21);
    t.Operation("Level22", &MenuManager::Level22);
    t.Operation("Level23", &MenuManager::Level23);
    t.Operation("Level24", &MenuManager::Level24);
}

// Returns pointers to the fields themselves, so callers see their current state. The button of
// level n is at index n - 2: BL2 at 0, BL13 at 11, BL24 at 22. If kLevelCount grows without a new
// entry, the array still compiles but ends in a null pointer, which Start and Update would
// dereference.
std::array<engine::Ref<engine::Button>*, MenuManager::kLevelCount - 1> MenuManager::LevelButtons() {
    return {&BL2,  &BL3,  &BL4,  &BL5,  &BL6,  &BL7,  &BL8,  &BL9,  &BL10, &BL11, &BL12, &BL13,
            &BL14, &BL15, &BL16, &BL17, &BL18, &BL19, &BL20, &BL21, &BL22, &BL23, &BL24};
}

void MenuManager::Start() {
    // A menu the scene left half wired still runs; what is missing is said once, here.
    const std::string where = Owner().Path();
    for (int level = 2; level <= kLevelCount; ++level) {
        // The array holds pointers to Refs: the star reaches the Ref, and the negation asks
        // whether it is set.
        if (!*LevelButtons()[static_cast<std::size_t>(level - 2)]) {
            Logger().Error("MenuManager on \"{}\": BL{} is not set; level {}'s button stays as it is", where,
                           level, level);
        }
    }
    if (!Loading) {
        Logger().Error("MenuManager on \"{}\": Loading is not set; no loading overlay is shown", where);
    }

    // Comes before the overlay routines start. Their waits count game time, so a clock left at 0
    // would keep the overlay up.
    GetWorld().Clock().SetTimeScale(1.0f);
    engine::ProgressStore& store = GetWorld().Get<engine::ProgressStore>();
    if (progress::Next(store) == 0) {
        StartRoutine(Awake_loadingScreen());
    } else if (progress::Next(store) == 1) {
        SetPanelActive(MainPanel, false);
        StartRoutine(Next_loadingScreen());
        // Uses up the 1, so the next start of the menu takes the long overlay unless 1 is stored
        // again.
        progress::SetNext(store, 0);
    }
}

// Polls the store instead of waiting for a change. Level 1 has no field here because it needs no
// flag, so the loop begins at 2.
void MenuManager::Update() {
    engine::ProgressStore& store = GetWorld().Get<engine::ProgressStore>();
    auto buttons = LevelButtons();
    for (int level = 2; level <= kLevelCount; ++level) {
        const bool unlocked = progress::LevelFlag(store, level) == 1;
        // An unset button gives null and is skipped quietly, as Start has already reported it.
        if (engine::Button* button = buttons[static_cast<std::size_t>(level - 2)]->Get()) {
            button->interactable = unlocked;
        }
    }
}

// Hides one panel before showing the other; Back makes the opposite change.
void MenuManager::Play() {
    SetPanelActive(MainPanel, false);
    Logger().Info("yeaj");
    SetPanelActive(LevelSelection, true);
}

void MenuManager::Back() {
    // Shown without asking whether one is ready: the network shows nothing when it has none.
    if (auto* ads = GetWorld().Find<engine::SecondAdNetwork>()) {
        ads->ShowInterstitial();
        // Requested after the show, so that a later use of Back can have an advert ready.
        ads->LoadInterstitial();
    } else {
        Logger().Warning("MenuManager: no second ad network; no interstitial shown");
    }
    // Clears the value that Start reads, whether or not an advert service was found.
    progress::SetNext(GetWorld().Get<engine::ProgressStore>(), 0);
    SetPanelActive(LevelSelection, false);
    SetPanelActive(MainPanel, true);
}

namespace {

// The link argument is a pointer to member: it names which string of LinkSettings to open, so
// RateUs and More share one path. The name argument serves the warning only.
void OpenLink(engine::World& world, const std::string engine::LinkSettings::*link, std::string_view name) {
    auto* app = world.Find<engine::Application>();
    auto* links = world.Find<engine::Links>();
    // Both services are needed, one for the configured address and one to open it. If either is
    // absent, the click ends with a warning.
    if (!app || !links) {
        world.Logger().Warning("MenuManager: no link service; {} not opened", name);
        return;
    }
    // The dots bind tighter than the pointer-to-member operator, so links is reached first and
    // link then selects the string inside it.
    links->OpenUrl(app->GetSettings().links.*link);
}

} // namespace

void MenuManager::RateUs() {
    OpenLink(GetWorld(), &engine::LinkSettings::otherGameStorePage, "otherGameStorePage");
}

void MenuManager::More() {
    OpenLink(GetWorld(), &engine::LinkSettings::developerPage, "developerPage");
}

void MenuManager::Exit() {
    // Reset before the quit request, so that a 1 is not left behind for a later start of the menu.
    progress::SetNext(GetWorld().Get<engine::ProgressStore>(), 0);
    if (auto* app = GetWorld().Find<engine::Application>()) {
        app->Quit();
    } else {
        GetWorld().RequestQuit();
    }
}

// Checks the flag again even though Update disables locked buttons, so an operation called in
// another way obeys the same rule. Level 5, for example, returns here without storing anything
// unless its own flag is exactly 1.
void MenuManager::StartLevel(int level) {
    engine::ProgressStore& store = GetWorld().Get<engine::ProgressStore>();
    if (level != 1 && progress::LevelFlag(store, level) != 1) {
        return;
    }
    progress::SetLevel(store, level);
    // An unset Levelstext and an object without a Text both give null. The caption is then
    // reported as missing, but the level still starts.
    engine::Text* caption = Levelstext ? Levelstext->GetComponent<engine::Text>() : nullptr;
    if (caption) {
        caption->text = "Level " + std::to_string(level);
    } else {
        Logger().Error("MenuManager on \"{}\": Levelstext has no Text; the caption of level {} is not shown",
                       Owner().Path(), level);
    }
    // Started last, so the number is stored and the caption is set before the overlay appears.
    StartRoutine(loadingScreen());
}

// The bound operations take no argument, so each level has a small method of its own that passes
// its number on.
void MenuManager::Level1() {
    StartLevel(1);
}
void MenuManager::Level2() {
    StartLevel(2);
}
void MenuManager::Level3() {
    StartLevel(3);
}
void MenuManager::Level4() {
    StartLevel(4);
}
void MenuManager::Level5() {
    StartLevel(5);
}
void MenuManager::Level6() {
    StartLevel(6);
}
void MenuManager::Level7() {
    StartLevel(7);
}
void MenuManager::Level8() {
    StartLevel(8);
}
void MenuManager::Level9() {
    StartLevel(9);
}
void MenuManager::Level10() {
    StartLevel(10);
}
void MenuManager::Level11() {
    StartLevel(11);
}
void MenuManager::Level12() {
    StartLevel(12);
}
// Differs from its neighbours only by the extra log line; the level starts in the same way.
void MenuManager::Level13() {
    Logger().Info("whyn");
    StartLevel(13);
}
void MenuManager::Level14() {
    StartLevel(14);
}
void MenuManager::Level15() {
    StartLevel(15);
}
void MenuManager::Level16() {
    StartLevel(16);
}
void MenuManager::Level17() {
    StartLevel(17);
}
void MenuManager::Level18() {
    StartLevel(18);
}
void MenuManager::Level19() {
    StartLevel(19);
}
void MenuManager::Level20() {
    StartLevel(20);
}
void MenuManager::Level21() {
    StartLevel(21);
}
void MenuManager::Level22() {
    StartLevel(22);
}
void MenuManager::Level23() {
    StartLevel(23);
}
void MenuManager::Level24() {
    StartLevel(24);
}

void MenuManager::ShowOverlay(bool shown) {
    SetPanelActive(Loading, shown);
}

// Takes the Ref itself and tests it on each call. An unset panel is passed over without a message,
// which lets the callers switch panels without checks of their own.
void MenuManager::SetPanelActive(engine::Ref<engine::SceneObject>& panel, bool active) {
    if (panel) {
        panel->SetActive(active);
    }
}

// Start returns while this routine waits: the part up to the co_await shows the overlay, and the
// rest resumes once the wait is over.
engine::Routine MenuManager::Awake_loadingScreen() {
    ShowOverlay(true);
    co_await engine::WaitForSeconds{kLongOverlaySeconds};
    ShowOverlay(false);
}

// The same sequence with the short wait, for a menu entered with "Next" at 1.
engine::Routine MenuManager::Next_loadingScreen() {
    ShowOverlay(true);
    co_await engine::WaitForSeconds{kShortOverlaySeconds};
    ShowOverlay(false);
}

// Runs after StartLevel has accepted a level. The scene loads asynchronously, so the wait and the
// loading overlap instead of following each other.
engine::Routine MenuManager::loadingScreen() {
    ShowOverlay(true);
    // Asked before the wait: the overlay stays up until the gameplay scene replaces the menu.
    GetWorld().Scenes().LoadSceneAsync(kGameplayBuildIndex);
    co_await engine::WaitForSeconds{kLevelOverlaySeconds};
    // Takes the overlay down if the menu is still running when the wait ends.
    ShowOverlay(false);
}
