#pragma once
// Looking at a running game from the outside, as a tester does: objects by walking the scenes,
// components by their registered type name, editor fields by name, buttons by the operation they
// are bound to. The autopilot and the scripted playtests use these instead of the game's headers,
// so that they drive whatever content the build lists.

#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/type_info.h"
#include "engine/scene/world.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Button;
}

namespace busgame {

// Every object of the active scene and then of the scene that survives loads, depth first, inactive
// ones included.
void ForEachObject(engine::World& world, const std::function<void(engine::SceneObject&)>& visit);
// The same below (and including) `root`.
void ForEachObjectBelow(engine::SceneObject& root, const std::function<void(engine::SceneObject&)>& visit);

// The first live component of type `typeName` in the world (inactive objects included), or nullptr.
engine::Component* FindComponentByType(engine::World& world, std::string_view typeName);

// The address of the editor field `name` of `component` when it is of `kind`, else nullptr.
void* FieldAddress(engine::Component& component, std::string_view name, engine::FieldKind kind);

// Typed reads of editor fields; nothing when the field is missing or of another kind.
std::optional<float> ReadFloatField(engine::Component& component, std::string_view name);
std::optional<bool> ReadBoolField(engine::Component& component, std::string_view name);
engine::SceneObject* ReadObjectField(engine::Component& component, std::string_view name);
engine::Component* ReadComponentField(engine::Component& component, std::string_view name);
// The components of a list-of-component-references field, absent entries as nullptr.
std::vector<engine::Component*> ReadComponentListField(engine::Component& component, std::string_view name);

// A shown button (enabled, on an active object) with a click listener bound to `operation`, and,
// when given, that integer argument. Interactable ones first. nullptr when there is none.
engine::Button* FindButtonBoundTo(engine::World& world, std::string_view operation,
                                  std::optional<int> argument = std::nullopt);
// The integer argument of the first listener of `button` bound to `operation`.
std::optional<int> BoundArgument(const engine::Button& button, std::string_view operation);

// An editor field, or a struct member or list element inside one, as a playtest names it:
// "Text.fontSize", "Levels.Lev1S.fontSize", "MainMenuScript.levelButtons[2]".
struct FieldView {
    const engine::FieldType* type = nullptr;
    void* address = nullptr;
    std::string name; // as named, for messages
};

// The field `path` names ("Type.field", then ".member" and "[index]" steps) on the first component
// of that type on `object`; nothing, with why in `problem`.
std::optional<FieldView> FindField(engine::SceneObject& object, std::string_view path, std::string& problem);

// The field's value as a playtest writes it: numbers as they read back exactly, vectors, colours
// and rotations as their numbers joined by commas ("0.5,1,0.25"), enumerations by name, an object
// or component reference by the target's path ("Canvas/Menu", "Levels/Level1#LevelProperties")
// or "none", a list by its number of elements.
std::string FieldText(const FieldView& field);

// Whether the field holds `expected`, written as FieldText writes it (a colour also as
// "#rrggbb[aa]"; commas or spaces between numbers), each number within `tolerance`. Nothing, with
// why in `problem`, when `expected` is no value of the field's kind or the kind cannot be compared
// (a bound operation, a plain struct: name one of its members instead).
std::optional<bool> FieldHolds(const FieldView& field, const std::string& expected, double tolerance,
                               std::string& problem);

// A colour as FieldHolds reads it: "#rrggbb", "#rrggbbaa" or "r,g,b[,a]" from 0 to 1.
std::optional<engine::Color> ParseColour(const std::string& text);
std::string ColourText(const engine::Color& colour);

// For the reader of a screenshot: the colour of the player's vehicle's biggest shape and whether
// For the reader of a screenshot: the colour of the player's vehicle (the livery of its largest
// model, or its biggest shape's colour) and whether
// the drawn camera has it in front of it, inside the picture ("bus colour #f2bf1a, in view");
// "no bus in play" when there is no player's vehicle.
std::string DescribePlayerVehicle(engine::World& world);

} // namespace busgame
