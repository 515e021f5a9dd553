#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

namespace engine {

float Canvas::ScaleFactor(const Display& screen) const {
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screen.width <= 0 ||
        screen.height <= 0) {
        return 1.0f;
    }
    float logWidth = std::log2(static_cast<float>(screen.width) / referenceResolution.x);
    float logHeight = std::log2(static_cast<float>(screen.height) / referenceResolution.y);
    float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

} // namespace engine
