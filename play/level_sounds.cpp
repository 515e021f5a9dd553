/*
 * Subscribes to the level flow on construction and answers its events with one-shot clips. The
 * only state that changes is the last countdown second played, which keeps a label shown
 * repeatedly from beeping again.
 */
#include "play/level_sounds.h"

#include "engine/media/audio.h"
#include "engine/scene/world.h"

#include <charconv>
#include <string>

LevelSounds::LevelSounds(engine::World& world) : m_world(world) {
    m_listening = LevelFlow::In(world).Listen([this](const LevelEvent& event) { OnFlow(event); });
}

void LevelSounds::Play(const char* clip, float volume) {
    if (auto* audio = m_world.Find<engine::Audio>()) {
        audio->PlayOneShot(clip, volume);
    }
}

void LevelSounds::OnFlow(const LevelEvent& event) {
    switch (event.kind) {
    case LevelEvent::Kind::PassengersAboard:
        Play(kAboardClip);
        return;
    case LevelEvent::Kind::PhaseChanged:
        if (event.phase == LevelPhase::Failed && event.reason == FailReason::KnockedCone) {
            Play(kConeClip);
        }
        if (event.phase == LevelPhase::DrivingToStop) {
            // Forgotten at each start, so a second that was the last one heard before can beep
            // again.
            m_lastSecondHeard = -1;
        }
        return;
    case LevelEvent::Kind::EndScreenDue:
        if (event.phase == LevelPhase::Completed) {
            Play(kCompleteClip);
        }
        return;
    case LevelEvent::Kind::TimeLeftShown: {
        // The label is whole seconds ("09"); each new one of the last ten is heard once, and only
        // while the level is still being driven.
        if (!LevelFlow::In(m_world).IsDriving()) {
            return;
        }
        int seconds = -1;
        const std::string& text = event.timeLeft;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
        // The whole label must be a number: "09" reads as 9, while "0:09" stops at the colon and
        // is ignored.
        if (error != std::errc() || end != text.data() + text.size()) {
            return;
        }
        if (seconds >= 1 && seconds <= kCountdownSeconds && seconds != m_lastSecondHeard) {
            m_lastSecondHeard = seconds;
            // Seconds 10 to 4 play at 0.7, the last three at full volume.
            Play(kCountdownClip, seconds <= 3 ? 1.0f : 0.7f);
        }
        return;
    }
    case LevelEvent::Kind::RunResultSet:
        return;
    }
}
