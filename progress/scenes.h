#pragma once
// The scenes the game's code switches to, named once. The builds (data/builds/current.json and
// classic.json) list the scenes in order; the current game starts from build index 0 (the services
// scene, which the ad controller's restart goes back to) and expects its front-end menu at build
// index 1; the classic set expects its gameplay scene at build index 1 and reaches its other
// screens by name.

namespace scenes {

// The current game.
inline constexpr int kStartBuildIndex = 0;
inline constexpr int kFrontEndBuildIndex = 1;
inline constexpr const char* kGameplay = "MySceneMobile";

// The classic level set.
inline constexpr int kClassicMenuBuildIndex = 0;
inline constexpr int kClassicGameplayBuildIndex = 1;
inline constexpr const char* kClassicMainMenu = "MainMenu";
inline constexpr const char* kClassicLevels = "Levels";
inline constexpr const char* kClassicGameOver = "GameOver";

} // namespace scenes
