/*
 * Polls the scene's hit feedback each frame and drives the label's text, colour and size and the
 * plate's opacity from one fade value, scaled from the look Awake saved so that changes never add
 * up.
 */
#include "play/HitWord.h"

#include "engine/scene/world.h"
#include "play/GameManager.h"

void HitWord::Describe(engine::TypeBuilder<HitWord>& t) {
    t.Field("label", &HitWord::label);
    t.Field("plate", &HitWord::plate);
}

void HitWord::Awake() {
    if (label) {
        m_colour = label->color;
        m_size = label->fontSize;
    }
    if (plate) {
        m_plateColour = plate->color;
        plate->color.a = 0.0f;
    }
}

void HitWord::Update() {
    if (!label) {
        return;
    }
    const GameManager* manager = GameManager::instance.Get();
    const double now = GetWorld().Clock().Time();
    label->text = manager ? manager->Hits().WordNow(now) : std::string();
    // Out at once, then held, then gone: the last third fades.
    const float fade = manager && !label->text.empty() ? manager->Hits().WordFade(now) : 1.0f;
    const float alpha = fade < 0.66f ? 1.0f : 1.0f - (fade - 0.66f) / 0.34f;
    // With no word, fade is 1 and alpha works out at 0, which hides the plate before the return
    // below.
    if (plate) {
        plate->color.a = m_plateColour.a * alpha;
    }
    if (label->text.empty()) {
        return;
    }
    label->color = {m_colour.r, m_colour.g, m_colour.b, m_colour.a * alpha};
    // Full growth is reached once fade is 0.25: a size of 50 becomes 57, from 57.5 cut down.
    label->fontSize =
        static_cast<int>(static_cast<float>(m_size) * (1.0f + 0.15f * std::min(fade * 4.0f, 1.0f)));
}
