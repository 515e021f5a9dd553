/*
 * Hooks a click listener onto the button beside it at start, and the listener plays one haptic
 * through the world's service.
 */
#include "services/DOVibration.h"

#include "engine/platform/haptics.h"
#include "engine/scene/world.h"

void DOVibration::Describe(engine::TypeBuilder<DOVibration>& t) {
    t.Operation("myMethod", &DOVibration::myMethod);
}

void DOVibration::Start() {
    btn = engine::Ref<engine::Button>(GetComponent<engine::Button>());
    if (!btn) {
        return;
    }
    // The button may outlive this component: the listener reaches it through a reference.
    btn->AddListener([self = engine::Ref<DOVibration>(*this)] {
        if (DOVibration* vibration = self.Get()) {
            vibration->myMethod();
        }
    });
}

void DOVibration::myMethod() {
    // Looked up afresh on each click; without a haptics service the click plays nothing.
    if (auto* haptics = GetWorld().Find<engine::Haptics>()) {
        haptics->Play(engine::HapticPreset::MediumImpact);
    }
}
