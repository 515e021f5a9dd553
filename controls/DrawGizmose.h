#pragma once
// Names kept as the game has always had them.
//
// Marks its object with a solid red cube of edge 1 at half opacity, seen only in the window's
// debug view (DebugDraw). It has no hooks: in play it does nothing at all.

#include "controls/debug_shapes.h"
#include "engine/scene/component.h"
#include "engine/scene/type_info.h"

class DrawGizmose : public engine::Component {
public:
    static constexpr const char* kTypeName = "DrawGizmose";

    // The cube centred on the object's world position.
    DebugCube Cube() const;
};
