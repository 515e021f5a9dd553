#pragma once
// The word on the HUD for the coach's last hit ("Bump!", "Crash!", "Kerb!", "Cone!"), from the
// scene's hit feedback, on its own Text over a plate: shown as the hit happens, growing a little and
// fading out over HitFeedback::kWordSeconds; nothing shows between hits.

#include "engine/base/ref.h"
#include "engine/math/math.h"
#include "engine/scene/component.h"
#include "engine/scene/type_info.h"
#include "engine/ui/panel.h"
#include "engine/ui/text.h"

class HitWord : public engine::Component {
public:
    static constexpr const char* kTypeName = "HitWord";
    static void Describe(engine::TypeBuilder<HitWord>& t);

    engine::Ref<engine::Text> label;  // the word; its own colour, faded out
    engine::Ref<engine::Panel> plate; // behind it, so it reads over the town; optional

    void Awake() override;
    void Update() override;

private:
    engine::Color m_colour{1.0f};
    engine::Color m_plateColour{0.0f};
    int m_size = 0;
};
