#pragma once
// Full-screen effects that scenes put on their objects and the window draws over the view:
//   ScreenFade: on an object with an Animator; while that animator is in `state` ("Fade"), the
//     screen fades to `color` over `fadeInSeconds`, holds for `holdSeconds`, and clears over
//     `fadeOutSeconds` (game time in the state, so a paused game holds its fade).
//   ScreenConfetti: confetti falls over the screen while its object is active, counted from the
//     moment it was switched on (real time, so it keeps falling over a paused game).
// Both register with the world's ScreenEffects service while enabled, so the window finds them
// without walking the scene; without the service they show nothing.

#include "engine/base/ref.h"
#include "engine/math/math.h"
#include "engine/scene/component.h"
#include "engine/scene/service.h"
#include "engine/scene/type_info.h"

#include <string>
#include <vector>

namespace engine {

class ScreenFade final : public Component {
public:
    static constexpr const char* kTypeName = "ScreenFade";
    static void Describe(TypeBuilder<ScreenFade>& t) {
        t.Field("state", &ScreenFade::state);
        t.Field("fadeInSeconds", &ScreenFade::fadeInSeconds);
        t.Field("holdSeconds", &ScreenFade::holdSeconds);
        t.Field("fadeOutSeconds", &ScreenFade::fadeOutSeconds);
        t.Field("color", &ScreenFade::color);
    }

    void OnEnable() override;
    void OnDisable() override;

    // 0 (clear) .. 1 (covered) now; 0 without an Animator on the object or outside `state`.
    float Opacity() const;

    std::string state = "Fade";  // the animator state that shows the fade
    float fadeInSeconds = 0.25f; // from clear to covered
    float holdSeconds = 0.35f;   // covered
    float fadeOutSeconds = 0.4f; // from covered to clear
    Color color = Color::Black();
};

class ScreenConfetti final : public Component {
public:
    static constexpr const char* kTypeName = "ScreenConfetti";
    static void Describe(TypeBuilder<ScreenConfetti>& t) { t.Field("pieces", &ScreenConfetti::pieces); }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Real seconds since it was switched on.
    float Seconds() const { return m_seconds; }

    int pieces = 140; // pieces on the screen at once

private:
    float m_seconds = 0.0f;
};

class ScreenEffects final : public Service {
public:
    // The fade that covers the screen most now (nullptr when none shows).
    const ScreenFade* StrongestFade() const;
    // The confetti switched on first among those showing (nullptr when none).
    const ScreenConfetti* Confetti() const;

    // The components' side: enabled ones are added, disabled ones removed.
    void Add(ScreenFade& fade);
    void Remove(ScreenFade& fade);
    void Add(ScreenConfetti& confetti);
    void Remove(ScreenConfetti& confetti);

private:
    std::vector<Ref<ScreenFade>> m_fades;
    std::vector<Ref<ScreenConfetti>> m_confetti;
};

} // namespace engine
