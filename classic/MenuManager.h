#pragma once
// The classic level set's list menu: a main panel, a level-selection panel with 24 level buttons,
// and a loading overlay with its caption. Names kept as the game has always had them.
//
// Before its first frame it sets the game clock to 1 and reads "Next": 0 shows the overlay for 4 s,
// 1 hides the main panel, shows the overlay for 1 s and stores 0; any other value does neither and
// stays stored. Every frame each button BL2 ... BL24 is made interactable exactly while its key
// "Level2" ... "Level24" holds 1, so a key changed elsewhere shows on the next frame. A level
// operation stores its number under "Level" before it asks for build index 1 asynchronously, so the
// gameplay scene always sees the new level.
//
// Fields that the scene leaves unset are reported once, at start, and the operations that need them
// skip that step; nothing else changes.

#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "engine/scene/type_info.h"
#include "engine/ui/button.h"
#include "progress/scenes.h"

#include <array>
#include <string_view>

class MenuManager : public engine::Component {
public:
    static constexpr const char* kTypeName = "MenuManager";
    static void Describe(engine::TypeBuilder<MenuManager>& t);

    static constexpr float kLongOverlaySeconds = 4.0f;  // "Next" = 0
    static constexpr float kShortOverlaySeconds = 1.0f; // "Next" = 1
    static constexpr float kLevelOverlaySeconds = 8.0f; // after a level is chosen
    static constexpr int kGameplayBuildIndex = scenes::kClassicGameplayBuildIndex;
    static constexpr int kLevelCount = 24;

    void Start() override;
    void Update() override;

    // Operations bound to the menu's buttons.
    void Play();
    void Back();
    void RateUs();
    void More();
    void Exit();
    void Level1();
    void Level2();
    void Level3();
    void Level4();
    void Level5();
    void Level6();
    void Level7();
    void Level8();
    void Level9();
    void Level10();
    void Level11();
    void Level12();
    void Level13();
    void Level14();
    void Level15();
    void Level16();
    void Level17();
    void Level18();
    void Level19();
    void Level20();
    void Level21();
    void Level22();
    void Level23();
    void Level24();

    engine::Ref<engine::SceneObject> MainPanel;
    engine::Ref<engine::SceneObject> LevelSelection;
    engine::Ref<engine::Button> BL2, BL3, BL4, BL5, BL6, BL7, BL8, BL9, BL10, BL11, BL12, BL13, BL14, BL15,
        BL16, BL17, BL18, BL19, BL20, BL21, BL22, BL23, BL24;
    engine::Ref<engine::SceneObject> Loading;
    engine::Ref<engine::SceneObject> Levelstext; // carries the Text whose text becomes "Level N"

private:
    // The level button fields BL2 ... BL24, in level order.
    std::array<engine::Ref<engine::Button>*, kLevelCount - 1> LevelButtons();
    // Level N of the family Level1 ... Level24; level 1 needs no unlock flag.
    void StartLevel(int level);
    void ShowOverlay(bool shown);
    void SetPanelActive(engine::Ref<engine::SceneObject>& panel, bool active);

    engine::Routine Awake_loadingScreen();
    engine::Routine Next_loadingScreen();
    engine::Routine loadingScreen();
};
