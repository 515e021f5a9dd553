/*
 * Finds objects, components, buttons and editor fields in a running world by walking its scenes,
 * and reads or compares field values as text. ForEachObject and ForEachObjectBelow do the walking
 * for the searches by component type and by bound operation. Fields are reached through the
 * component's type information: a name gives a FieldInfo, whose kind must be checked before its
 * untyped address is cast. For text access FindField comes first: it resolves a path to a
 * FieldView, which FieldText prints and FieldHolds compares. No state is kept between calls, so
 * each call sees the world as it is then.
 */
#include "apps/scene_query.h"

#include "engine/media/camera.h"
#include "engine/media/shape.h"
#include "engine/model/model_renderer.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "engine/ui/button.h"
#include "engine/vehicle/driving_controls.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <sstream>

namespace busgame {

// Parents come before their children, by recursion. The child list is read only after
// `visit(root)` returns, so children the visitor adds to or removes from `root` itself are already
// reflected in the walk.
void ForEachObjectBelow(engine::SceneObject& root, const std::function<void(engine::SceneObject&)>& visit) {
    visit(root);
    // A copy: a visitor may change the hierarchy (a scripted click can).
    const std::vector<engine::Transform*> children = root.GetTransform().Children();
    for (engine::Transform* child : children) {
        ForEachObjectBelow(child->Owner(), visit);
    }
}

void ForEachObject(engine::World& world, const std::function<void(engine::SceneObject&)>& visit) {
    for (engine::Scene* scene : {&world.ActiveScene(), &world.PersistentScene()}) {
        // The roots are held in a local vector for the same reason as the children above: the loop
        // does not run over a list the visitor may change by adding or removing roots.
        const std::vector<engine::SceneObject*> roots = scene->Roots();
        for (engine::SceneObject* root : roots) {
            ForEachObjectBelow(*root, visit);
        }
    }
}

// The walk has no way to stop early, so the remaining objects are still visited after a match; the
// test on `found` keeps the first one. A match in the active scene therefore wins over one in the
// persistent scene.
engine::Component* FindComponentByType(engine::World& world, std::string_view typeName) {
    engine::Component* found = nullptr;
    ForEachObject(world, [&](engine::SceneObject& object) {
        if (!found) {
            found = object.FindComponent(typeName);
        }
    });
    return found;
}

// The kind test is what makes the caller's cast valid: the result is a bare `void*`, so a caller
// must pass the kind that belongs to the type it casts to, as ReadFloatField does with Float and
// `float*`.
void* FieldAddress(engine::Component& component, std::string_view name, engine::FieldKind kind) {
    const engine::FieldInfo* field = component.Type().FindField(name);
    if (!field || field->type.kind != kind) {
        return nullptr;
    }
    return field->address(component);
}

// The kind must match exactly and nothing is converted: an Int field gives nothing here, not its
// value as a float.
std::optional<float> ReadFloatField(engine::Component& component, std::string_view name) {
    if (auto* value = static_cast<float*>(FieldAddress(component, name, engine::FieldKind::Float))) {
        return *value;
    }
    return std::nullopt;
}

std::optional<bool> ReadBoolField(engine::Component& component, std::string_view name) {
    if (auto* value = static_cast<bool*>(FieldAddress(component, name, engine::FieldKind::Bool))) {
        return *value;
    }
    return std::nullopt;
}

// A nullptr does not tell the cases apart: the field may be missing, be of another kind, or be a
// reference that points at no object now.
engine::SceneObject* ReadObjectField(engine::Component& component, std::string_view name) {
    auto* ref = static_cast<engine::Ref<engine::SceneObject>*>(
        FieldAddress(component, name, engine::FieldKind::ObjectRef));
    return ref ? ref->Get() : nullptr;
}

engine::Component* ReadComponentField(engine::Component& component, std::string_view name) {
    const engine::FieldInfo* field = component.Type().FindField(name);
    // Unlike an object reference, a component reference is not cast here but read through the
    // `readComponent` function of its field type, so a type without that function cannot be read
    // and counts as no reference.
    if (!field || field->type.kind != engine::FieldKind::ComponentRef || !field->type.readComponent) {
        return nullptr;
    }
    return field->type.readComponent(field->address(component));
}

// Position is kept: entry i of the result is element i of the list, and an absent reference keeps
// its place as nullptr, so callers must check each entry. A missing field or one of another kind
// gives an empty vector, the same as an empty list.
std::vector<engine::Component*> ReadComponentListField(engine::Component& component, std::string_view name) {
    std::vector<engine::Component*> out;
    const engine::FieldInfo* field = component.Type().FindField(name);
    // The order of these tests matters: `element` is looked into only once the field is known to
    // be a list that has an element type.
    if (!field || field->type.kind != engine::FieldKind::List || !field->type.element ||
        field->type.element->kind != engine::FieldKind::ComponentRef || !field->type.element->readComponent) {
        return out;
    }
    void* list = field->address(component);
    const std::size_t size = field->type.listSize(list);
    for (std::size_t i = 0; i < size; ++i) {
        out.push_back(field->type.element->readComponent(field->type.listAt(list, i)));
    }
    return out;
}

// The first listener with this operation decides. When its argument is not an int the answer is
// nothing, even if a later listener of the same operation carries one.
std::optional<int> BoundArgument(const engine::Button& button, std::string_view operation) {
    for (const engine::Binding& binding : button.onClick) {
        if (binding.operation == operation) {
            if (const int* value = std::get_if<int>(&binding.argument)) {
                return *value;
            }
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// Walks the whole world once and keeps two candidates: the first interactable match, and a
// fallback for when no match is interactable. A caller may thus get a button that is shown but
// cannot be pressed now, and has to look at `interactable` if that matters.
engine::Button* FindButtonBoundTo(engine::World& world, std::string_view operation,
                                  std::optional<int> argument) {
    engine::Button* interactable = nullptr;
    engine::Button* shown = nullptr;
    ForEachObject(world, [&](engine::SceneObject& object) {
        if (!object.ActiveInHierarchy()) {
            return;
        }
        for (engine::Button* button : object.GetComponents<engine::Button>()) {
            if (!button->IsActiveAndEnabled()) {
                continue;
            }
            for (const engine::Binding& binding : button->onClick) {
                if (binding.operation != operation) {
                    continue;
                }
                const int* value = std::get_if<int>(&binding.argument);
                // Without a requested argument any listener of the operation matches. With one,
                // the listener must hold an int equal to it; an argument of another type is no
                // match. Asking for 3 skips a listener bound with 2 and one bound with a text.
                if (argument && (!value || *value != *argument)) {
                    continue;
                }
                // Once an interactable button is found, a later one can land in `shown`. That does
                // not change the answer, because the return prefers `interactable`.
                if (button->interactable && !interactable) {
                    interactable = button;
                } else if (!shown) {
                    shown = button;
                }
            }
        }
    });
    return interactable ? interactable : shown;
}

std::string DescribePlayerVehicle(engine::World& world) {
    const auto* controls = world.Find<engine::DrivingControls>();
    // Missing controls and a vehicle reference that points at nothing are treated alike, so `car`
    // is known to be set from the check below onwards.
    engine::CarController* car = controls ? controls->PlayerVehicle().Get() : nullptr;
    if (!car) {
        return "no bus in play";
    }
    // The colour it reads as: the livery of its largest model, else its largest shape's colour.
    std::optional<engine::Color> colour;
    // Starts below zero so that even a model with zero volume, such as a flat one, is accepted as
    // the first candidate.
    float volume = -1.0f;
    ForEachObjectBelow(car->Owner(), [&](engine::SceneObject& object) {
        if (!object.ActiveInHierarchy()) {
            return;
        }
        for (const engine::ModelRenderer* renderer : object.GetComponents<engine::ModelRenderer>()) {
            const engine::Model* model = renderer->IsEnabled() ? renderer->GetModel() : nullptr;
            // A disabled renderer, a renderer without a model and a model without a material named
            // "Livery" all end up as -1 and are passed over.
            const int livery = model ? model->FindMaterial("Livery") : -1;
            if (livery < 0) {
                continue;
            }
            // Measures the part the renderer draws: a negative DrawnNode gives way to the first
            // root of the model. The object's world scale is applied so that models under
            // differently scaled parents compare by the size they have in the scene.
            const engine::Vec3 size =
                model->SubtreeBounds(std::max(renderer->DrawnNode(), model->roots.at(0))).Size() *
                object.GetTransform().LossyScale();
            // The absolute value is needed because a mirrored object has a negative scale: 2 x 3 x
            // 10 scaled by -1 along x gives -60, which would lose to every other model. On a tie
            // the model met first stays.
            if (std::abs(size.x * size.y * size.z) > volume) {
                volume = std::abs(size.x * size.y * size.z);
                colour = renderer->ColorOf(livery);
            }
        }
    });
    ForEachObjectBelow(car->Owner(), [&](engine::SceneObject& object) {
        if (colour || !object.ActiveInHierarchy()) {
            return;
        }
        for (const engine::Shape* shape : object.GetComponents<engine::Shape>()) {
            const engine::Vec3 size = shape->size * object.GetTransform().LossyScale();
            if (shape->IsEnabled() && std::abs(size.x * size.y * size.z) > volume) {
                volume = std::abs(size.x * size.y * size.z);
                colour = shape->color;
            }
        }
    });
    if (!colour) {
        return "bus without shapes";
    }
    // Stays false when no camera is drawn. Only the position of the vehicle's own transform is
    // tested, not its extent, so a bus partly in the picture can still be reported as out of view.
    bool inView = false;
    if (engine::Camera* camera = engine::Camera::Drawn(world)) {
        const engine::Vec3 p = camera->WorldToScreenPoint(car->Owner().GetTransform().Position());
        // A point behind the camera can also project to coordinates inside the picture, hence the
        // test on z. The left and top limits belong to the picture, the width and height no longer
        // do: at width 1280, x = 1279.5 is in and 1280 is out.
        inView = p.z > 0.0f && p.x >= 0.0f && p.y >= 0.0f && p.x < static_cast<float>(world.Screen().width) &&
                 p.y < static_cast<float>(world.Screen().height);
    }
    // Clamping before the conversion keeps each channel within two hex digits, so the text is
    // always seven characters and fits the buffer. 0.5 gives 127.5, rounded to 128, printed as 80.
    // Alpha is not printed.
    const auto byte = [](float c) {
        return static_cast<int>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f));
    };
    char hex[16];
    std::snprintf(hex, sizeof hex, "#%02x%02x%02x", byte(colour->r), byte(colour->g), byte(colour->b));
    return std::string("bus colour ") + hex + (inView ? ", in view" : ", out of view");
}

namespace {

// Each name carries its article because the messages put it straight into a sentence, as in "X" is
// a list.
const char* KindName(engine::FieldKind kind) {
    switch (kind) {
    case engine::FieldKind::Int:
        return "an integer";
    case engine::FieldKind::Float:
        return "a number";
    case engine::FieldKind::Bool:
        return "a flag";
    case engine::FieldKind::String:
        return "a text";
    case engine::FieldKind::Vector2:
        return "a 2D vector";
    case engine::FieldKind::Vector3:
        return "a 3D vector";
    case engine::FieldKind::Quaternion:
        return "a rotation";
    case engine::FieldKind::Color:
        return "a colour";
    case engine::FieldKind::Enum:
        return "an enumeration";
    case engine::FieldKind::List:
        return "a list";
    case engine::FieldKind::ObjectRef:
        return "an object reference";
    case engine::FieldKind::ComponentRef:
        return "a component reference";
    case engine::FieldKind::Binding:
        return "a bound operation";
    case engine::FieldKind::Struct:
        return "a plain struct";
    }
    return "a field";
}

// The shortest text that reads back as the same float.
std::string NumberText(float value) {
    // Large enough for the shortest form of any float. `to_chars` writes no terminating zero, so
    // the string is built from the start and the returned end.
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

std::string NumbersText(std::initializer_list<float> values) {
    std::string text;
    for (float v : values) {
        text += (text.empty() ? "" : ",") + NumberText(v);
    }
    return text;
}

// "1,2,3", "1 2 3" or "[1, 2, 3]": the numbers, or nothing when one does not read.
std::optional<std::vector<double>> ParseNumbers(const std::string& text) {
    // Separators become spaces and the rest is split on whitespace: "[1, 2, 3]" yields the words
    // 1, 2 and 3. Empty places are not noticed, so "1,,2" is two numbers, and an empty text gives
    // an empty list, not a failure. Callers therefore check the count.
    std::string spaced = text;
    for (char& c : spaced) {
        if (c == ',' || c == '[' || c == ']') {
            c = ' ';
        }
    }
    std::vector<double> numbers;
    std::istringstream in(spaced);
    for (std::string word; in >> word;) {
        double value = 0.0;
        const auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
        // The whole word has to be used up: for "1.5m" the conversion succeeds but stops at the m,
        // and the text is refused.
        if (ec != std::errc() || ptr != word.data() + word.size()) {
            return std::nullopt;
        }
        numbers.push_back(value);
    }
    return numbers;
}

// The limit itself counts as near, so a tolerance of 0 asks for equality. A NaN on either side is
// never near.
bool Near(double a, double b, double tolerance) {
    return std::fabs(a - b) <= tolerance;
}

} // namespace

// Resolves the path from left to right, keeping in `view` the type and address reached so far and
// in `rest` the text still to read. "Levels.Lev1S.fontSize" gives the type name Levels, the field
// Lev1S, and leaves ".fontSize" for the loop. The address leads into the live component, so the
// view must not be used after the component is gone or a list on the path has changed its storage.
std::optional<FieldView> FindField(engine::SceneObject& object, std::string_view path, std::string& problem) {
    const std::size_t dot = path.find('.');
    if (dot == std::string_view::npos || dot == 0) {
        problem = "expected a field as Type.field, found \"" + std::string(path) + "\"";
        return std::nullopt;
    }
    const std::string_view typeName = path.substr(0, dot);
    engine::Component* component = object.FindComponent(typeName);
    if (!component) {
        problem = "\"" + object.Path() + "\" has no " + std::string(typeName) + " component";
        return std::nullopt;
    }
    std::string_view rest = path.substr(dot + 1);
    // `npos` is the largest value of its type, so `min` picks whichever separator exists: for
    // "levelButtons[2]" it is 12, and `npos` only when neither is there, in which case the whole
    // rest is the field name.
    const std::size_t fieldEnd = std::min(rest.find('.'), rest.find('['));
    const std::string_view fieldName = rest.substr(0, fieldEnd);
    const engine::FieldInfo* info = component->Type().FindField(fieldName);
    if (!info) {
        problem = std::string(typeName) + " has no field \"" + std::string(fieldName) + "\"";
        return std::nullopt;
    }
    FieldView view{&info->type, info->address(*component), std::string(path)};
    rest = fieldEnd == std::string_view::npos ? std::string_view() : rest.substr(fieldEnd);
    // The steps inside: ".member" of a plain struct, "[index]" of a list.
    while (!rest.empty()) {
        if (rest[0] == '.') {
            // The search starts at 1 to skip the dot that opens this step. `end` counts from that
            // dot, so the member's length is one less: in ".a.b" `end` is 2 and the member is "a".
            const std::size_t end = std::min(rest.find('.', 1), rest.find('[', 1));
            const std::string_view member = rest.substr(1, end == std::string_view::npos ? end : end - 1);
            const auto& members = view.type->members;
            auto it = std::find_if(members.begin(), members.end(),
                                   [&](const engine::FieldMember& m) { return m.name == member; });
            if (view.type->kind != engine::FieldKind::Struct || it == members.end()) {
                problem = "\"" + std::string(path) + "\": " + KindName(view.type->kind) +
                          " has no member \"" + std::string(member) + "\"";
                return std::nullopt;
            }
            // The address must move before the type does: `it` points into the members of the
            // current type, and the member's accessor expects the address of the struct that holds
            // it.
            view.address = it->address(view.address);
            view.type = it->type.get();
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
        } else if (rest[0] == '[') {
            const std::size_t close = rest.find(']');
            std::size_t index = 0;
            const char* first = rest.data() + 1;
            // Without a closing bracket the range is made empty, so the conversion has valid
            // bounds and simply fails. "[]", "[-1]" and "[2x]" are refused by the same test: no
            // digits, a sign an unsigned index does not take, and text left over.
            const char* last = close == std::string_view::npos ? first : rest.data() + close;
            const auto [ptr, ec] = std::from_chars(first, last, index);
            if (close == std::string_view::npos || ec != std::errc() || ptr != last) {
                problem = "\"" + std::string(path) + "\": expected [index] after a list";
                return std::nullopt;
            }
            if (view.type->kind != engine::FieldKind::List) {
                problem = "\"" + std::string(path) + "\": " + KindName(view.type->kind) + " has no elements";
                return std::nullopt;
            }
            const std::size_t size = view.type->listSize(view.address);
            // Checked before `listAt` is called; the index counts from 0, so a list of 3 takes 0
            // to 2.
            if (index >= size) {
                problem = "\"" + std::string(path) + "\": the list has " + std::to_string(size) + " elements";
                return std::nullopt;
            }
            view.address = view.type->listAt(view.address, index);
            view.type = view.type->element.get();
            rest = rest.substr(close + 1);
        } else {
            // Reached only when something other than "." or "[" follows a closing bracket, as in
            // "Type.list[2]x"; the earlier cuts all leave `rest` empty or at one of the two.
            problem = "expected a field as Type.field, found \"" + std::string(path) + "\"";
            return std::nullopt;
        }
    }
    return view;
}

std::string ColourText(const engine::Color& c) {
    return NumbersText({c.r, c.g, c.b, c.a});
}

// A text with "#" and any other length, such as "#fff", falls through to the number form and fails
// there, since no number starts with "#". Values in the number form are taken as given, without
// clamping to 0..1.
std::optional<engine::Color> ParseColour(const std::string& text) {
    if (!text.empty() && text[0] == '#' && (text.size() == 7 || text.size() == 9)) {
        // Alpha starts at 255, so a colour with six digits is opaque. The loop below runs (7 - 1)
        // / 2 = 3 times for "#rrggbb" and 4 times for "#rrggbbaa"; "#f2bf1a" gives 242, 191 and
        // 26.
        int channels[4] = {0, 0, 0, 255};
        for (std::size_t i = 0; i < (text.size() - 1) / 2; ++i) {
            const char* first = text.data() + 1 + 2 * i;
            const auto [ptr, ec] = std::from_chars(first, first + 2, channels[i], 16);
            // The end test catches a pair with one good digit: "1g" converts to 1 but stops before
            // the g.
            if (ec != std::errc() || ptr != first + 2) {
                return std::nullopt;
            }
        }
        return engine::Color::FromBytes(channels[0], channels[1], channels[2], channels[3]);
    }
    const auto numbers = ParseNumbers(text);
    if (!numbers || (numbers->size() != 3 && numbers->size() != 4)) {
        return std::nullopt;
    }
    const auto& n = *numbers;
    return engine::Color{static_cast<float>(n[0]), static_cast<float>(n[1]), static_cast<float>(n[2]),
                         n.size() == 4 ? static_cast<float>(n[3]) : 1.0f};
}

// The kind selects the cast, so `type` and `address` must belong together, as FindField returns
// them. A bound operation or plain struct has no value text and gives the name of its kind
// instead.
std::string FieldText(const FieldView& field) {
    const void* at = field.address;
    switch (field.type->kind) {
    case engine::FieldKind::Int:
        return std::to_string(*static_cast<const int*>(at));
    case engine::FieldKind::Float:
        return NumberText(*static_cast<const float*>(at));
    case engine::FieldKind::Bool:
        return *static_cast<const bool*>(at) ? "true" : "false";
    case engine::FieldKind::String:
        return *static_cast<const std::string*>(at);
    case engine::FieldKind::Vector2: {
        const auto& v = *static_cast<const engine::Vec2*>(at);
        return NumbersText({v.x, v.y});
    }
    case engine::FieldKind::Vector3: {
        const auto& v = *static_cast<const engine::Vec3*>(at);
        return NumbersText({v.x, v.y, v.z});
    }
    case engine::FieldKind::Quaternion: {
        const auto& q = *static_cast<const engine::Quat*>(at);
        return NumbersText({q.x, q.y, q.z, q.w});
    }
    case engine::FieldKind::Color:
        return ColourText(*static_cast<const engine::Color*>(at));
    case engine::FieldKind::Enum: {
        const int value = field.type->enumGet(at);
        for (const engine::EnumValue& e : field.type->enumValues) {
            if (e.value == value) {
                return e.name;
            }
        }
        // A value that matches no listed name is still shown, as its number.
        return std::to_string(value);
    }
    case engine::FieldKind::List:
        return std::to_string(field.type->listSize(at));
    case engine::FieldKind::ObjectRef: {
        const auto* target = static_cast<const engine::Ref<engine::SceneObject>*>(at)->Get();
        return target ? target->Path() : "none";
    }
    case engine::FieldKind::ComponentRef: {
        const engine::Component* target = field.type->readComponent(at);
        return target ? target->Owner().Path() + "#" + target->Type().name : "none";
    }
    case engine::FieldKind::Binding:
    case engine::FieldKind::Struct:
        break;
    }
    return KindName(field.type->kind);
}

// Has three outcomes that callers must keep apart: true, false for a proper value that differs,
// and nothing with `problem` set for a text that cannot be compared with this field. `problem` is
// left untouched in the first two.
std::optional<bool> FieldHolds(const FieldView& field, const std::string& expected, double tolerance,
                               std::string& problem) {
    // Fills in `problem` and returns the empty result, so that a case can refuse in one return
    // statement.
    const auto refuse = [&](const char* what) -> std::optional<bool> {
        problem = "\"" + field.name + "\" is " + KindName(field.type->kind) + "; \"" + expected +
                  "\" is not " + what;
        return std::nullopt;
    };
    const auto numbers = ParseNumbers(expected);
    // A wrong count of numbers gives nothing, which the vector cases turn into a refusal; a number
    // out of tolerance gives false.
    const auto near = [&](std::initializer_list<float> values) -> std::optional<bool> {
        if (!numbers || numbers->size() != values.size()) {
            return std::nullopt;
        }
        std::size_t i = 0;
        for (float v : values) {
            if (!Near(v, (*numbers)[i++], tolerance)) {
                return false;
            }
        }
        return true;
    };
    const void* at = field.address;
    std::optional<bool> result;
    switch (field.type->kind) {
    case engine::FieldKind::Int:
    case engine::FieldKind::List: {
        // The text only has to be one number, not a whole one: "1.5" against an int is compared
        // and, at tolerance 0, is false and not refused. A list is compared by its number of
        // elements.
        if (!numbers || numbers->size() != 1) {
            return refuse(field.type->kind == engine::FieldKind::Int ? "an integer" : "a number of elements");
        }
        // Compared as doubles: every int is exact there, where a float would round past 2^24.
        const double seen = field.type->kind == engine::FieldKind::Int
                                ? static_cast<double>(*static_cast<const int*>(at))
                                : static_cast<double>(field.type->listSize(at));
        return Near(seen, (*numbers)[0], tolerance);
    }
    case engine::FieldKind::Float:
        if (numbers && numbers->size() == 1) {
            // Written as the field holds it ("0.1" is the float 0.1f), exactly unless a tolerance says.
            const float seen = *static_cast<const float*>(at);
            const float wanted = static_cast<float>((*numbers)[0]);
            // The plain equality also covers infinities: two equal ones subtract to NaN, which
            // Near would reject.
            return seen == wanted || Near(seen, wanted, tolerance);
        }
        return refuse("a number");
    case engine::FieldKind::Bool:
        if (expected != "true" && expected != "false") {
            return refuse("true or false");
        }
        return FieldText(field) == expected;
    case engine::FieldKind::String:
    case engine::FieldKind::Enum:
    case engine::FieldKind::ObjectRef:
    case engine::FieldKind::ComponentRef:
        if (field.type->kind == engine::FieldKind::Enum) {
            // An unknown name is refused and not just unequal, so a misspelt name shows up as a
            // problem instead of looking like a state the game is not in.
            const auto& values = field.type->enumValues;
            if (std::none_of(values.begin(), values.end(),
                             [&](const engine::EnumValue& e) { return e.name == expected; })) {
                return refuse("one of its names");
            }
        }
        // These kinds are compared as exact text, case included, and the tolerance plays no part.
        // A reference that points at nothing matches "none".
        return FieldText(field) == expected;
    case engine::FieldKind::Vector2: {
        const auto& v = *static_cast<const engine::Vec2*>(at);
        result = near({v.x, v.y});
        // This tests whether `result` holds an answer, not whether the answer is true: a false
        // passes through as false, and only a missing one is refused.
        return result ? result : refuse("two numbers");
    }
    case engine::FieldKind::Vector3: {
        const auto& v = *static_cast<const engine::Vec3*>(at);
        result = near({v.x, v.y, v.z});
        return result ? result : refuse("three numbers");
    }
    case engine::FieldKind::Quaternion: {
        const auto& q = *static_cast<const engine::Quat*>(at);
        result = near({q.x, q.y, q.z, q.w});
        return result ? result : refuse("four numbers (x, y, z, w)");
    }
    case engine::FieldKind::Color: {
        const auto wanted = ParseColour(expected);
        if (!wanted) {
            return refuse("a colour (\"#rrggbb\", \"#rrggbbaa\" or r,g,b[,a] from 0 to 1)");
        }
        const auto& c = *static_cast<const engine::Color*>(at);
        return Near(c.r, wanted->r, tolerance) && Near(c.g, wanted->g, tolerance) &&
               Near(c.b, wanted->b, tolerance) && Near(c.a, wanted->a, tolerance);
    }
    case engine::FieldKind::Binding:
    case engine::FieldKind::Struct:
        break;
    }
    problem = "\"" + field.name + "\" is " + KindName(field.type->kind) +
              ", which a playtest does not compare (name one of its members)";
    return std::nullopt;
}

} // namespace busgame
