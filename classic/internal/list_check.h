#pragma once
// Editor-filled lists shorter than the level set needs are an error of the call that meets them:
// it is logged (once per component, not every frame) and the call touches nothing.

#include "engine/scene/component.h"

#include <cstddef>
#include <string_view>

namespace classic_internal {

// True when `size` is at least `needed`; otherwise logs, once through `reported`, which field of
// which object is short, and returns false.
bool HasEntries(engine::Component& component, std::string_view field, std::size_t size, std::size_t needed,
                bool& reported);

} // namespace classic_internal
