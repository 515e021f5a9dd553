/*
 * Toggles the pause by key or direct call, keeping the flag, the world clock's scale and two
 * optional objects in step.
 */
#include "classic/ClassicPause.h"

#include "engine/input/input.h"
#include "engine/scene/world.h"

void ClassicPause::Update() {
    const auto* input = GetWorld().Find<engine::Input>();
    // With no Input in the world the keys do nothing, but the operations still work.
    if (input &&
        (input->GetKeyDown(engine::Key::Escape) || input->GetPadButtonDown(engine::PadButton::Start))) {
        if (m_paused) {
            Resume();
        } else {
            Pause();
        }
    }
}

void ClassicPause::Pause() {
    m_paused = true;
    GetWorld().Clock().SetTimeScale(kPausedTimeScale);
    if (pausePanel) {
        pausePanel->SetActive(true);
    }
    if (pauseButton) {
        pauseButton->SetActive(false);
    }
}

void ClassicPause::Resume() {
    m_paused = false;
    GetWorld().Clock().SetTimeScale(1.0f);
    if (pausePanel) {
        pausePanel->SetActive(false);
    }
    if (pauseButton) {
        pauseButton->SetActive(true);
    }
}

void ClassicPause::Home() {
    m_paused = false;
    // The scale sits on the world's clock, not in this component, so it is put back before
    // leaving.
    GetWorld().Clock().SetTimeScale(1.0f);
    GetWorld().Scenes().LoadScene(homeScene);
}
