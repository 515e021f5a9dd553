/*
 * Tests the length on each call and holds back just the logging, through a flag the caller owns. A
 * list that has grown long enough passes even after it was reported.
 */
#include "classic/internal/list_check.h"

#include "engine/log/log.h"
#include "engine/scene/scene_object.h"

namespace classic_internal {

bool HasEntries(engine::Component& component, std::string_view field, std::size_t size, std::size_t needed,
                bool& reported) {
    if (size >= needed) {
        return true;
    }
    if (!reported) {
        component.Logger().Error(
            "{} on \"{}\": {} holds {} entries, at least {} are needed; nothing is switched",
            component.TypeName(), component.Owner().Path(), field, size, needed);
        reported = true;
    }
    return false;
}

} // namespace classic_internal
