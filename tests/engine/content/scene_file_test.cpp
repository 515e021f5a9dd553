/*
 * Turns scene and template texts into objects and back, and checks the exact message for each text
 * that is refused. ParseSceneFile checks a text against the world's registered component types and
 * gives a description, from which Instantiate makes the objects; WriteSceneFile turns objects into
 * text again. Because parsing makes nothing in the world, a broken file can be refused while the
 * running scene stays, and a template's fields can be read from the description alone. Types must
 * be registered before a parse, and again after ResetWorld.
 */
#include "engine/content/scene_file.h"
#include "engine/content/scene_wiring.h"
#include "engine/content/scene_writer.h"
#include "engine/media/shape.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "tests/engine/content/content_test_types.h"
#include "tests/support/engine_test.h"

#include <map>
#include <string>
#include <vector>

namespace {

using contenttest::Marker;
using contenttest::Mood;
using contenttest::Probe;
using contenttest::SpecialProbe;
using engine::SceneFileKind;

// Every object form and field kind; "Controller" refers to "Level", which comes after it.
const char* const kRoundTripScene = R"json({"objects": [
  {"name": "Canvas", "tag": "UI", "layer": 5, "children": [
    {"name": "PausePanel", "active": false, "components": [{"type": "Probe", "fields": {"count": 3}}]},
    {"name": "Buttons", "children": [
      {"name": "Play", "components": [{"type": "Marker", "fields": {"note": "play"}}]}]}]},
  {"name": "Controller", "position": [1, 2, 3], "rotation": {"euler": [0, 90, 0]}, "scale": [2, 2, 2],
   "components": [
    {"type": "Probe", "fields": {
      "count": -42, "speed": 0.25, "visible": false, "label": "h\u00e9llo \"bus\"", "offset": [1.5, -2],
      "target": [0, 1, 2], "turn": {"euler": [10, 20, 30]}, "tint": [0.5, 0.25, 1], "mood": "Late",
      "steps": [1, 2, 3], "grid": [[1], [], [2, 3]],
      "stops": ["Canvas/PausePanel", null, "Level/Stop"],
      "other": "Level",
      "partner": "Level/Stop#SpecialProbe",
      "anything": "Canvas/Buttons/Play#Marker",
      "onClick": "Canvas/PausePanel#Probe.Select(3)",
      "onChange": ["Canvas/PausePanel#Probe.Ping()", "Controller#Probe.SetSpeed(2.5)",
                   "Controller#Probe.Toggle(true)", "Canvas/PausePanel#Probe.Say(\"to (town)\")"]}},
    {"type": "Shape", "enabled": false, "fields": {"kind": "Cylinder", "color": "#ff8000", "size": [1, 2, 1]}}]},
  {"name": "Level", "rotation": {"x": 0, "y": 0, "z": 0, "w": 2},
   "children": [{"name": "Stop", "components": [{"type": "SpecialProbe"}]}]}
]})json";

// The tests share one world through this fixture, and gtest builds a new fixture for each test, so
// objects and types from one test do not reach the next.
class SceneFileTest : public enginetest::EngineTest {
protected:
    // Registration comes before any parse because the parser looks up component types and their
    // fields here; a type it does not find makes it refuse the file as having an unknown component
    // type.
    SceneFileTest() { contenttest::RegisterTestTypes(world().Types()); }

    // Parses and instantiates in one step, for texts that are expected to be good. A refused text
    // is reported with its message and gives an empty list, so callers assert the number of roots
    // before they index into it.
    std::vector<engine::SceneObject*> Load(const std::string& text,
                                           SceneFileKind kind = SceneFileKind::Scene) {
        std::string error;
        auto description = engine::ParseSceneFile(text, "test.json", kind, world().Types(), error);
        // This is an EXPECT because gtest's ASSERT macros return without a value, which a function
        // returning a vector cannot do.
        EXPECT_TRUE(description) << error;
        return description ? engine::Instantiate(world(), *description) : std::vector<engine::SceneObject*>{};
    }

    // The path runs from a root object with a slash between names, as in "Canvas/Buttons/Play".
    // The reference belongs to the current world, so fetch it again after ResetWorld.
    template <class T>
    T& Get(const char* path) {
        engine::SceneObject* object = world().FindObject(path);
        EXPECT_NE(object, nullptr) << path;
        T* component = object ? object->GetComponent<T>() : nullptr;
        EXPECT_NE(component, nullptr) << path;
        return *component;
    }
};

// Compares by angle with a small tolerance, since converting from Euler angles and normalising
// leave rounding errors that an exact comparison would trip over.
void ExpectNear(engine::Quat a, engine::Quat b) {
    EXPECT_LT(engine::math::AngleBetween(a, b), 0.01f);
}

TEST_F(SceneFileTest, RoundTripKeepsObjectsFieldsReferencesAndBindings) {
    // The roots come back in the order of the file, and the checks below index them by it: 0 is
    // Canvas, 1 is Controller, 2 is Level.
    auto roots = Load(kRoundTripScene);
    ASSERT_EQ(roots.size(), 3u);
    EXPECT_EQ(roots[0]->Name(), "Canvas");
    EXPECT_EQ(roots[1]->Name(), "Controller");
    EXPECT_EQ(roots[2]->Name(), "Level");
    EXPECT_EQ(roots[0]->Tag(), "UI");
    EXPECT_EQ(roots[0]->Layer(), 5);
    // The file gives Controller no tag, so this is the default an object gets.
    EXPECT_EQ(roots[1]->Tag(), "Untagged");

    engine::Transform& controller = roots[1]->GetTransform();
    EXPECT_EQ(controller.LocalPosition(), engine::Vec3(1, 2, 3));
    ExpectNear(controller.LocalRotation(), engine::math::Euler({0, 90, 0}));
    EXPECT_EQ(controller.LocalScale(), engine::Vec3(2));
    // The file gives this rotation as x, y, z = 0 and w = 2. Divided by its length of 2 it becomes
    // 0, 0, 0, 1, the identity.
    ExpectNear(roots[2]->GetTransform().LocalRotation(), engine::math::Identity()); // normalised

    // A field absent from the file keeps the component's default; an inactive object's component
    // waits for its object to become active.
    Probe& paused = Get<Probe>("Canvas/PausePanel");
    EXPECT_FALSE(paused.Owner().ActiveSelf());
    EXPECT_EQ(paused.count, 3);
    // The file sets only "count" on this Probe, so the speed of 1.5 and the label "probe" are the
    // component's own defaults.
    EXPECT_EQ(paused.speed, 1.5f);
    EXPECT_EQ(paused.label, "probe");
    EXPECT_EQ(paused.awakeCalls, 0);

    Probe& p = Get<Probe>("Controller");
    EXPECT_EQ(p.count, -42);
    EXPECT_EQ(p.speed, 0.25f);
    EXPECT_FALSE(p.visible);
    EXPECT_EQ(p.label, "h\u00e9llo \"bus\"");
    EXPECT_EQ(p.offset, engine::Vec2(1.5f, -2.0f));
    EXPECT_EQ(p.target, engine::Vec3(0, 1, 2));
    ExpectNear(p.turn, engine::math::Euler({10, 20, 30}));
    // The file gives three numbers for the tint, and the missing alpha becomes 1.
    EXPECT_EQ(p.tint, (engine::Color{0.5f, 0.25f, 1.0f, 1.0f}));
    EXPECT_EQ(p.mood, Mood::Late);
    EXPECT_EQ(p.steps, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(p.grid, (std::vector<std::vector<int>>{{1}, {}, {2, 3}}));
    // A null in a list of references keeps its place as an empty reference. Dropping it would
    // shift "Level/Stop" from index 2 to 1.
    ASSERT_EQ(p.stops.size(), 3u);
    EXPECT_EQ(p.stops[0].Get(), world().FindObject("Canvas/PausePanel"));
    EXPECT_FALSE(p.stops[1]);
    EXPECT_EQ(p.stops[2].Get(), world().FindObject("Level/Stop"));
    // Controller comes before Level in the file, so this reference can be filled only once the
    // later object exists.
    EXPECT_EQ(p.other.Get(), roots[2]);
    EXPECT_EQ(p.partner.Get(), &Get<SpecialProbe>("Level/Stop")) << "a Ref<Probe> takes a derived type";
    EXPECT_EQ(p.anything.Get(), &Get<Marker>("Canvas/Buttons/Play"));
    // Awake ran once, after every field and reference was set.
    EXPECT_EQ(p.awakeCalls, 1);
    EXPECT_EQ(p.enableCalls, 1);
    // The Probe notes what it sees during Awake. The file's -42 and a filled partner show that
    // Awake ran after the fields and the references were in place; an earlier call would have seen
    // defaults.
    EXPECT_EQ(p.countAtAwake, -42);
    EXPECT_TRUE(p.partnerAtAwake);

    auto& shape = Get<engine::Shape>("Controller");
    // Disabled on its own while its object stays active, unlike the Probe on PausePanel, whose
    // whole object is inactive.
    EXPECT_FALSE(shape.IsEnabled());
    EXPECT_EQ(shape.kind, engine::ShapeKind::Cylinder);
    // The file writes this as "#ff8000", two hex digits a channel: ff is 255, 80 is 128 and 00 is
    // 0.
    EXPECT_EQ(shape.color, engine::Color::FromBytes(255, 128, 0));
    EXPECT_EQ(shape.size, engine::Vec3(1, 2, 1));
    EXPECT_EQ(Get<Marker>("Canvas/Buttons/Play").note, "play");

    // The bindings are called directly. Their targets include the Probe on the inactive
    // PausePanel, which has not been awakened, so a binding works whether or not its target is
    // active.
    EXPECT_TRUE(engine::InvokeBinding(p.onClick));
    for (const engine::Binding& b : p.onChange) {
        EXPECT_TRUE(engine::InvokeBinding(b));
    }
    // The calls come in the order of the bindings: "Select 3" from onClick, then "Ping" and "Say"
    // from onChange. The brackets in "to (town)" are inside quotes, so they do not end the
    // argument list.
    EXPECT_EQ(paused.calls, (std::vector<std::string>{"Select 3", "Ping", "Say to (town)"}));
    EXPECT_EQ(p.calls, (std::vector<std::string>{"SetSpeed 2.500000", "Toggle on"}));

    // Written back and read again, the objects come out the same, down to the text.
    std::string written = engine::WriteSceneFile(roots, SceneFileKind::Scene);
    // The text in "written" is a string of its own and outlives the world it came from, while the
    // object pointers in "roots" must not be used after this. An empty world is needed because a
    // second copy beside the first would make paths such as "Level" name two objects.
    ResetWorld();
    // The fixture's constructor ran once, for the world that is now gone, so the types are
    // registered again before the next parse.
    contenttest::RegisterTestTypes(world().Types());
    auto again = Load(written);
    ASSERT_EQ(again.size(), 3u);
    // Compares one written text with the next, not with the scene above, because the writer need
    // not keep the author's layout or the unnormalised quaternion.
    EXPECT_EQ(engine::WriteSceneFile(again, SceneFileKind::Scene), written);
    // Looks at the reloaded objects themselves, since equal texts alone would not show that the
    // references reach objects of the new world or that the arguments kept their types.
    Probe& q = Get<Probe>("Controller");
    EXPECT_EQ(q.partner.Get(), &Get<SpecialProbe>("Level/Stop"));
    EXPECT_EQ(q.onClick.target.Get(), &Get<Probe>("Canvas/PausePanel"));
    EXPECT_EQ(q.onClick.argument, engine::OpArg(3));
    EXPECT_EQ(q.onChange[3].argument, engine::OpArg(std::string("to (town)")));
    EXPECT_FALSE(world().FindObject("Canvas/PausePanel")->ActiveSelf());
}

// The listeners of the engine's own widgets, bound in the file, call the named operations.
TEST_F(SceneFileTest, ButtonAndSliderListenersBoundInTheFileRunTheirOperations) {
    // The raw literal needs the ~ delimiter because the text holds a closing bracket followed by a
    // quote, as in Probe.Select(3)", which would end a plain raw literal.
    Load(R"~({"objects": [
        {"name": "Menu", "components": [{"type": "Probe"}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
          {"name": "Level3", "components": [{"type": "UiRect"}, {"type": "Button", "fields": {
            "onClick": ["Menu#Probe.Select(3)", "Menu#Probe.Say(\"go\")"]}}]},
          {"name": "Volume", "components": [{"type": "UiRect"}, {"type": "Slider", "fields": {
            "value": 0.5, "onValueChanged": ["Menu#Probe.Ping()"]}}]}]}]})~");
    Probe& menu = Get<Probe>("Menu");
    Get<engine::Button>("Canvas/Level3").InvokeListeners();
    // The value moves from the file's 0.5 to 0.75, so the listener runs. The list below holds a
    // single Ping, so setting the value while loading must not have called it.
    Get<engine::Slider>("Canvas/Volume").SetValue(0.75f);
    EXPECT_EQ(menu.calls, (std::vector<std::string>{"Select 3", "Say go", "Ping"}));
}

TEST_F(SceneFileTest, TemplateHasOneRootAndWritesBackAsATemplate) {
    // A template file has one "object" where a scene has a list under "objects". The parser is
    // told which to expect and refuses the other form.
    auto roots = Load(R"({"object": {"name": "bus0", "position": [4, 0, -2],
        "children": [{"name": "Seat", "components": [{"type": "Marker"}]}]}})",
                      SceneFileKind::Template);
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_EQ(roots[0]->Parent(), nullptr);
    // The root has no parent, so its world position equals the local position in the file.
    EXPECT_EQ(roots[0]->GetTransform().Position(), engine::Vec3(4, 0, -2));
    std::string written = engine::WriteSceneFile(roots, SceneFileKind::Template);
    std::string error;
    // The text is only parsed here, not instantiated, so the root's name and the object count are
    // read from the description. The count of 2 is bus0 and its child Seat.
    auto reread = engine::ParseSceneFile(written, "t.json", SceneFileKind::Template, world().Types(), error);
    ASSERT_TRUE(reread) << error;
    EXPECT_EQ(reread->RootName(0), "bus0");
    EXPECT_EQ(reread->ObjectCount(), 2u);
}

TEST_F(SceneFileTest, CommentsAreAllowed) {
    // Covers both comment forms, to the end of the line and between markers, before and inside the
    // JSON value.
    auto roots = Load("// the menu\n{\"objects\": [ /* one */ {\"name\": \"A\"}]}");
    ASSERT_EQ(roots.size(), 1u);
}

// ---- malformed files ----

struct Malformed {
    // Also serves as the scene's name and the map key in the test that uses these rows, so it must
    // be different for each row; a repeated one would replace the earlier row in the map.
    const char* why;
    std::string text;
    // Compared in full, so a change of wording in the parser or in the JSON library's errors shows
    // up here.
    std::string message; // after "data/scenes/menu.json: "
    // A row that is not a scene is only parsed, and skips the scene switch.
    SceneFileKind kind = SceneFileKind::Scene;
};

// Builds a chain of depth + 1 objects, each the only child of the one before: Nested(0) is a
// single object and Nested(130) is 131 deep.
std::string Nested(int depth) {
    std::string object = R"({"name": "N"})";
    // Works from the innermost object outwards, wrapping what it has so far as the child of a new
    // one.
    for (int i = 0; i < depth; ++i) {
        object = R"({"name": "N", "children": [)" + object + "]}";
    }
    return R"({"objects": [)" + object + "]}";
}

// Gives a path of "depth" names joined by slashes, so NestedPath(3) is "N/N/N". The loop starts at
// 1 because the first name is already there.
std::string NestedPath(int depth) {
    std::string path = "N";
    for (int i = 1; i < depth; ++i) {
        path += "/N";
    }
    return path;
}

// One object "Canvas/Levels/Level3" carrying a Probe with the given fields, beside a Marker.
std::string WithFields(const std::string& fields) {
    // The other parts of this scene exist for the reference rows: the Marker is a component of the
    // wrong type for a Probe reference, Canvas has no Probe, and the two roots named Twin make a
    // path that names two objects. The argument is the inside of the fields object, without its
    // braces.
    return R"({"objects": [{"name": "Canvas", "children": [{"name": "Levels", "children": [
        {"name": "Level3", "components": [{"type": "Marker"}, {"type": "Probe", "fields": {)" +
           fields + R"(}}]}]}]}, {"name": "Twin"}, {"name": "Twin"}]})";
}

// Opens the expected message of each row built by WithFields, naming the object that carries the
// Probe; the row adds the component, the field and the complaint.
const std::string kL3 = R"(object "Canvas/Levels/Level3", )";

std::vector<Malformed> MalformedFiles() {
    // Several rows sit just past a limit. 2147483648 is one more than a 32-bit int holds. 1e39
    // fits a double but not a float, whose largest value is about 3.4e38, so the field refuses it,
    // while 1e400 is beyond a double too and already fails in the JSON parser. With 128 levels
    // allowed, the nested row fails at the 129th object, so its message gives a path of 128 names.
    return {
        // JSON itself
        {"a syntax error gives line and column", "{\"objects\": [\n  {\"name\": \"A\",}\n]}",
         "line 2, column 16: invalid JSON (syntax error while parsing object key - unexpected '}'; "
         "expected string literal)"},
        {"a truncated file", R"({"objects": [{"name": "A")",
         "line 1, column 26: invalid JSON (syntax error while parsing object - unexpected end of input; "
         "expected '}')"},
        {"an empty file", "",
         "line 1, column 1: invalid JSON (syntax error while parsing value - unexpected end "
         "of input; expected '[', '{', or a literal)"},
        {"ill-formed UTF-8", "{\"objects\": [{\"name\": \"\xff\"}]}",
         "line 1, column 24: invalid JSON (syntax error while parsing value - invalid string: ill-formed "
         "UTF-8 "
         "byte; last read: '\"<FF>')"},
        {"a number no double holds, with where it is",
         "{\"objects\": [\n  {\"name\": \"A\", \"position\": [1e400, 0, 0]}]}",
         "line 2, column 30: invalid JSON (number overflow parsing '1e400')"},
        // the file's shape
        {"not an object", "[]", R"(expected a scene, {"objects": [...]}, found an empty array)"},
        {"an unknown top key", R"({"objects": [], "extra": 1})",
         R"(expected a scene, {"objects": [...]}, found the key "extra")"},
        {"objects not a list", R"({"objects": {}})",
         "objects: expected an array of objects, found an empty object"},
        {"a scene read as a template", R"({"objects": []})",
         R"(expected a template, {"object": {...}}, found the key "objects")", SceneFileKind::Template},
        // objects
        {"an object that is not one", R"({"objects": [7]})",
         "object #0 at the top: expected an object, found 7"},
        {"an object without a name", R"({"objects": [{"name": "Canvas", "children": [{"name": "A"}, {}]}]})",
         R"(object #1 under "Canvas": expected a "name", found none)"},
        {"a name that cannot be a path", R"({"objects": [{"name": "A/B"}]})",
         R"(object #0 at the top: expected a name (a non-empty string without '/'), found "A/B")"},
        {"a misspelt key", R"({"objects": [{"name": "A", "postion": [0, 0, 0]}]})",
         R"(object "A": unknown key "postion" (an object has name, active, tag, layer, position, rotation, scale, )"
         "components, children)"},
        {"a layer out of range", R"({"objects": [{"name": "A", "layer": 32}]})",
         R"(object "A", layer: expected an integer from 0 to 31, found 32)"},
        {"a short position", R"({"objects": [{"name": "A", "position": [1, 2]}]})",
         R"(object "A", position: expected an array of 3 numbers, found an array of 2 values)"},
        {"a rotation of neither form", R"({"objects": [{"name": "A", "rotation": [0, 90, 0]}]})",
         R"(object "A", rotation: expected a rotation ({"euler": [x, y, z]} in degrees, or {"x", "y", "z", "w"}), )"
         "found an array of 3 values"},
        {"a zero quaternion", R"({"objects": [{"name": "A", "rotation": {"x": 0, "y": 0, "z": 0, "w": 0}}]})",
         R"(object "A", rotation: expected a rotation (a quaternion of non-zero length), found an object)"},
        {"an active flag as a number", R"({"objects": [{"name": "A", "active": 1}]})",
         R"(object "A", active: expected true or false, found 1)"},
        {"objects nested beyond any need", Nested(130),
         "object #0 under \"" + NestedPath(128) + "\": objects are nested more than 128 deep"},
        // components
        {"components not a list", R"({"objects": [{"name": "A", "components": {}}]})",
         R"(object "A", components: expected an array of components, found an empty object)"},
        {"an unknown component type", R"({"objects": [{"name": "A", "components": [{"type": "Shap"}]}]})",
         R"(object "A": unknown component type "Shap")"},
        {"a component without a type", R"({"objects": [{"name": "A", "components": [{"fields": {}}]}]})",
         R"(object "A", component #0: expected a "type" naming a component type, found none)"},
        {"an unknown component key",
         R"({"objects": [{"name": "A", "components": [{"type": "Marker", "on": 1}]}]})",
         R"(object "A", Marker: unknown key "on" (a component has type, enabled, fields))"},
        {"enabled as text",
         R"({"objects": [{"name": "A", "components": [{"type": "Marker", "enabled": "no"}]}]})",
         R"(object "A", Marker.enabled: expected true or false, found "no")"},
        {"an unknown field",
         R"({"objects": [{"name": "A", "components": [{"type": "Shape", "fields": {"colour": []}}]}]})",
         R"(object "A", Shape: no field named "colour" (its fields are kind, color, size, offset))"},
        // values of every kind
        {"an integer with a fraction", WithFields(R"("count": 2.5)"),
         kL3 + "Probe.count: expected an integer, found 2.5"},
        {"an integer as text", WithFields(R"("count": "3")"),
         kL3 + R"(Probe.count: expected an integer, found "3")"},
        {"an integer beyond 32 bits", WithFields(R"("count": 2147483648)"),
         kL3 + "Probe.count: expected an integer, found 2147483648"},
        {"a float as text", WithFields(R"("speed": "fast")"),
         kL3 + R"(Probe.speed: expected a number, found "fast")"},
        {"a float beyond its range", WithFields(R"("speed": 1e39)"),
         kL3 + "Probe.speed: expected a number within the range of a float, found 1e+39"},
        {"a flag as a number", WithFields(R"("visible": 0)"),
         kL3 + "Probe.visible: expected true or false, found 0"},
        {"a text as a number", WithFields(R"("label": 3)"), kL3 + "Probe.label: expected a string, found 3"},
        {"a short vector", WithFields(R"("offset": [1])"),
         kL3 + "Probe.offset: expected an array of 2 numbers, found an array of 1 value"},
        {"a vector of text", WithFields(R"("target": [0, "up", 0])"),
         kL3 + "Probe.target: expected an array of 3 numbers, found an array of 3 values"},
        {"a colour in bytes", WithFields(R"("tint": [255, 0, 0])"),
         kL3 +
             R"(Probe.tint: expected a colour ([r, g, b] or [r, g, b, a] from 0 to 1, or "#rrggbb"), found 255)"},
        {"a colour with a bad digit", WithFields(R"("tint": "#12345g")"),
         kL3 +
             R"(Probe.tint: expected a colour ([r, g, b] or [r, g, b, a] from 0 to 1, or "#rrggbb"), found )"
             R"("#12345g")"},
        {"an unknown enum name", WithFields(R"("mood": "Sleepy")"),
         kL3 + R"(Probe.mood: expected one of Calm, Busy, Late, found "Sleepy")"},
        {"an enum by number", WithFields(R"("mood": 1)"),
         kL3 + "Probe.mood: expected one of Calm, Busy, Late, found 1"},
        {"a list as an object", WithFields(R"("steps": {"a": 1})"),
         kL3 + "Probe.steps: expected an array, found an object"},
        {"a bad list element", WithFields(R"("steps": [1, 2, "x"])"),
         kL3 + R"(Probe.steps[2]: expected an integer, found "x")"},
        {"a bad element of a nested list", WithFields(R"("grid": [[1], [2, true]])"),
         kL3 + "Probe.grid[1][1]: expected an integer, found true"},
        // references
        {"a reference as a number", WithFields(R"("stops": ["Canvas", "Canvas", 7])"),
         kL3 + "Probe.stops[2]: expected a reference to an object, found 7"},
        {"a reference to nothing", WithFields(R"("other": "Canvas/PausPanel")"),
         kL3 + R"(Probe.other: no object at "Canvas/PausPanel")"},
        {"an empty reference", WithFields(R"("other": "")"),
         kL3 + R"(Probe.other: expected a reference to an object, found "")"},
        {"a reference to two objects", WithFields(R"("other": "Twin")"),
         kL3 + R"(Probe.other: "Twin" names 2 objects; give them different names)"},
        {"a component reference without a type", WithFields(R"("partner": "Canvas/Levels/Level3")"),
         kL3 +
             R"(Probe.partner: expected a reference to a component ("Path#Type"), found "Canvas/Levels/Level3")"},
        {"a component reference to a missing component", WithFields(R"("partner": "Canvas#Probe")"),
         kL3 + R"(Probe.partner: object "Canvas" has no Probe component)"},
        {"a component reference of the wrong type", WithFields(R"("partner": "Canvas/Levels/Level3#Marker")"),
         kL3 + R"(Probe.partner: expected a reference to a Probe, found "Canvas/Levels/Level3#Marker")"},
        {"a component reference to a missing object", WithFields(R"("anything": "Canvas/Level#Marker")"),
         kL3 + R"(Probe.anything: no object at "Canvas/Level" (in "Canvas/Level#Marker"))"},
        // bindings
        {"a binding without an operation", WithFields(R"~("onClick": "Canvas/Levels/Level3#Probe")~"),
         kL3 + R"~(Probe.onClick: expected a bound operation ("Path#Type.Operation(argument)"), found )~"
               R"~("Canvas/Levels/Level3#Probe")~"},
        {"a binding with an open argument list",
         WithFields(R"~("onClick": "Canvas/Levels/Level3#Probe.Select(3")~"),
         kL3 + R"~(Probe.onClick: expected a bound operation ("Path#Type.Operation(argument)"), found )~"
               R"~("Canvas/Levels/Level3#Probe.Select(3")~"},
        {"a binding to an unknown operation",
         WithFields(R"~("onClick": "Canvas/Levels/Level3#Probe.Selekt(3)")~"),
         kL3 + R"~(Probe.onClick: Probe has no operation "Selekt")~"},
        {"a binding to a component the object lacks", WithFields(R"~("onClick": "Canvas#Probe.Ping()")~"),
         kL3 + R"~(Probe.onClick: object "Canvas" has no Probe component)~"},
        {"an integer operation without its argument",
         WithFields(R"~("onClick": "Canvas/Levels/Level3#Probe.Select()")~"),
         kL3 +
             R"~(Probe.onClick: Probe.Select takes an integer argument, found "Canvas/Levels/Level3#Probe.Select()")~"},
        {"an argument to an operation that takes none",
         WithFields(R"~("onChange": ["Canvas/Levels/Level3#Probe.Ping(3)"])~"),
         kL3 +
             R"~(Probe.onChange[0]: Probe.Ping takes no argument, found "Canvas/Levels/Level3#Probe.Ping(3)")~"},
        {"a text argument for an integer",
         WithFields(R"~("onClick": "Canvas/Levels/Level3#Probe.Select(\"3\")")~"),
         kL3 + R"~(Probe.onClick: Probe.Select takes an integer argument, found )~"
               R"~("Canvas/Levels/Level3#Probe.Select(\"3\")")~"},
        {"an unquoted text argument", WithFields(R"~("onClick": "Canvas/Levels/Level3#Probe.Say(hello)")~"),
         kL3 +
             R"~(Probe.onClick: Probe.Say takes a quoted text argument, found "Canvas/Levels/Level3#Probe.Say(hello)")~"},
        {"a binding as a number", WithFields(R"~("onClick": 3)~"),
         kL3 + R"~(Probe.onClick: expected a bound operation ("Path#Type.Operation(argument)"), found 3)~"},
    };
}

TEST_F(SceneFileTest, MalformedFilesAreRefusedWholeWithOneMessage) {
    // A scene source serving the rows by name, so that each goes through a real scene switch.
    std::map<std::string, const Malformed*> byName;
    // The rows stay in this vector for the whole test because the map keeps pointers to them;
    // adding or removing rows after the map is filled could leave those pointers dangling.
    auto rows = MalformedFiles();
    for (const Malformed& row : rows) {
        byName[row.why] = &row;
    }
    const engine::TypeRegistry& types = world().Types();
    // This scene is made by code and not by the source below, so it loads whatever the parser
    // does.
    world().Scenes().RegisterScene("Good", [](engine::World& w) { w.CreateObject("Kept"); });
    // The source is asked for content by scene name and answers null, with the error set, when the
    // text is refused. It captures the map and the types by reference, so both must last as long
    // as scenes are loaded through it. It parses each text as a scene, whatever the row's kind.
    world().Scenes().SetSource([&](std::string_view name,
                                   std::string& error) -> std::unique_ptr<engine::SceneContent> {
        auto description = engine::ParseSceneFile(byName.at(std::string(name))->text, "data/scenes/menu.json",
                                                  SceneFileKind::Scene, types, error);
        return description ? engine::MakeSceneContent(description) : nullptr;
    });
    // Puts a good scene in place first, so the refusals below have something they could wrongly
    // destroy.
    ASSERT_TRUE(world().Scenes().LoadNow("Good"));

    for (const Malformed& row : rows) {
        SCOPED_TRACE(row.why);
        std::string error;
        // The first pass parses the row directly, with its own kind, to check the exact message;
        // the scene switch below checks what happens to the world.
        auto description = engine::ParseSceneFile(row.text, "data/scenes/menu.json", row.kind, types, error);
        EXPECT_EQ(description, nullptr);
        EXPECT_EQ(error, "data/scenes/menu.json: " + row.message);
        // The source reads each text as a scene, and {"objects": []} is a valid one, so the row
        // that is wrong only as a template would load.
        if (row.kind == SceneFileKind::Scene) {
            // Counted just before the switch. With the active name and the object "Kept", it shows
            // that the old scene is not taken down before the new file has been accepted.
            std::size_t before = world().ObjectCount();
            EXPECT_FALSE(world().Scenes().LoadNow(row.why));
            EXPECT_EQ(world().ObjectCount(), before) << "nothing of the refused file was made";
            EXPECT_EQ(world().Scenes().ActiveName(), "Good");
            EXPECT_NE(world().FindObject("Kept"), nullptr);
        }
    }
}

TEST_F(SceneFileTest, DeclaredRangesAreCheckedAndABuildIndexAgainstTheBuildWhereItIsKnown) {
    // Both types must be known before the rows are parsed, or the rows would be refused for their
    // type and not for the value under test.
    world().Types().Add<engine::Text>();
    world().Types().Add<engine::OpenSceneOnStart>();
    struct Row {
        const char* name;
        std::string fields; // of one component
        // How many scenes the build lists, handed to the parser through SceneChecks; 0 stands for
        // no build known.
        std::size_t buildScenes;
        std::string message; // "" when the file loads
    };
    // Wraps one component in a scene with a single object named Services, the name the expected
    // messages begin with.
    const auto scene = [](const std::string& component) {
        return R"({"objects": [{"name": "Services", "components": [)" + component + "]}]}";
    };
    // Indexes count from 0, so a build of 3 scenes takes 0 to 2 and refuses 3, and a build of 1
    // takes only 0. Without a build 7 loads and -5 is still refused.
    const Row rows[] = {
        {"a font size above 0", R"({"type": "Text", "fields": {"fontSize": 1}})", 0, ""},
        {"a font size of 0", R"({"type": "Text", "fields": {"fontSize": 0}})", 0,
         "Text.fontSize: expected an integer above 0, found 0"},
        {"a build index in the build", R"({"type": "OpenSceneOnStart", "fields": {"buildIndex": 2}})", 3, ""},
        {"one past the build", R"({"type": "OpenSceneOnStart", "fields": {"buildIndex": 3}})", 3,
         "OpenSceneOnStart.buildIndex: expected a build index from 0 to 2 (the build lists 3 scenes), found "
         "3"},
        {"a build of one scene", R"({"type": "OpenSceneOnStart", "fields": {"buildIndex": 1}})", 1,
         "OpenSceneOnStart.buildIndex: expected a build index from 0 to 0 (the build lists 1 scene), found "
         "1"},
        // A scene read on its own (a tool, a test) knows no build: only below 0 is certain to be wrong.
        {"no build known", R"({"type": "OpenSceneOnStart", "fields": {"buildIndex": 7}})", 0, ""},
        {"below 0 with no build known", R"({"type": "OpenSceneOnStart", "fields": {"buildIndex": -5}})", 0,
         "OpenSceneOnStart.buildIndex: expected a build index (from 0), found -5"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::string error;
        const auto description =
            engine::ParseSceneFile(scene(row.fields), "data/scenes/Services.json", SceneFileKind::Scene,
                                   world().Types(), error, engine::SceneChecks{row.buildScenes});
        // The parse must fail exactly when the row has a message, and the check after it also
        // requires the error to stay empty for a file that loads.
        EXPECT_EQ(description == nullptr, !row.message.empty());
        EXPECT_EQ(error, row.message.empty()
                             ? ""
                             : R"(data/scenes/Services.json: object "Services", )" + row.message);
    }
}

TEST_F(SceneFileTest, ReferencesAcceptAnyOrderAndNull) {
    // First and Last refer to each other, so no order of making the objects could fill both
    // references on the way; they have to be resolved once both exist.
    auto roots = Load(R"({"objects": [
        {"name": "First", "components": [{"type": "Probe", "fields": {
            "partner": "Last#Probe", "other": null, "onClick": null, "stops": []}}]},
        {"name": "Last", "components": [{"type": "Probe", "fields": {"partner": "First#Probe"}}]}]})");
    ASSERT_EQ(roots.size(), 2u);
    Probe& first = Get<Probe>("First");
    Probe& last = Get<Probe>("Last");
    EXPECT_EQ(first.partner.Get(), &last);
    EXPECT_EQ(last.partner.Get(), &first);
    // A null in the file leaves a reference or a binding empty, and is not refused as the empty
    // string "" is.
    EXPECT_FALSE(first.other);
    EXPECT_FALSE(first.onClick.target);
    // Invoking a binding without a target does nothing but return false.
    EXPECT_FALSE(engine::InvokeBinding(first.onClick));
}

// Names may repeat among siblings: a path is refused only when it names more than one object,
// counted over every branch it could follow.
TEST_F(SceneFileTest, PathsThroughRepeatedNamesFollowEveryBranch) {
    // Taking only the first Row would find Seat but not Door, which is under the second. Two Rows
    // hold a Bell as well, yet the file loads because no reference uses that path.
    auto roots = Load(R"({"objects": [
        {"name": "Row", "children": [{"name": "Seat"}]},
        {"name": "Row", "children": [{"name": "Door"}, {"name": "Bell"}]},
        {"name": "Row", "children": [{"name": "Bell"}]},
        {"name": "Probe", "components": [{"type": "Probe", "fields": {
            "other": "Row/Door", "stops": ["Row/Seat", "Row/Door"]}}]}]})");
    // Three objects named Row and the one named Probe, which also carries a component of type
    // Probe.
    ASSERT_EQ(roots.size(), 4u);
    Probe& probe = Get<Probe>("Probe");
    ASSERT_TRUE(probe.other);
    EXPECT_EQ(probe.other->Name(), "Door");
    EXPECT_EQ(probe.other->Parent(), roots[1]); // the one Row with a Door, though not the first Row
    ASSERT_EQ(probe.stops.size(), 2u);
    EXPECT_EQ(probe.stops[0]->Parent(), roots[0]);

    std::string error;
    const std::string twoBells = R"({"objects": [
        {"name": "Row", "children": [{"name": "Bell"}]},
        {"name": "Row", "children": [{"name": "Bell"}]},
        {"name": "Probe", "components": [{"type": "Probe", "fields": {"other": "Row/Bell"}}]}]})";
    // Each Row has a single Bell, so no siblings share that name, but the path leads to one under
    // each Row and is refused as ambiguous.
    EXPECT_FALSE(
        engine::ParseSceneFile(twoBells, "test.json", engine::SceneFileKind::Scene, world().Types(), error));
    EXPECT_EQ(
        error,
        R"(test.json: object "Probe", Probe.other: "Row/Bell" names 2 objects; give them different names)");
}

TEST_F(SceneFileTest, MissingFileNamesThePath) {
    std::string error;
    // A file that cannot be opened is reported as a malformed one is, by a null result and a
    // message that starts with the path. The words in brackets are the system's text for a missing
    // file.
    EXPECT_EQ(
        engine::ReadSceneFile("/nonexistent/scenes/Menu.json", SceneFileKind::Scene, world().Types(), error),
        nullptr);
    EXPECT_EQ(error, "/nonexistent/scenes/Menu.json: cannot be read (No such file or directory)");
}

// A template's data read without making its objects: what the file sets, and nothing where it
// sets nothing (the component's default, which only a made object knows).
TEST_F(SceneFileTest, ATemplatesFieldsReadWithoutMakingItsObjects) {
    std::string error;
    const auto description = engine::ParseSceneFile(
        R"({"object": {"name": "bus", "components": [{"type": "Probe", "fields": {"count": 45, "label": "City"}}],
            "children": [{"name": "Body", "components": [{"type": "Probe", "fields": {"target": [2.5, 3, 12]}},
                                                        {"type": "Probe", "fields": {"speed": 9}}]}]}})",
        "bus.json", SceneFileKind::Template, world().Types(), error);
    ASSERT_TRUE(description) << error;
    // The result is an optional, so a field the file does not set can be told apart from one set
    // to zero or to an empty text.
    EXPECT_EQ(engine::DescribedField<int>(*description, "bus", "Probe", "count"), 45);
    EXPECT_EQ(engine::DescribedField<std::string>(*description, "bus", "Probe", "label"), "City");
    // The three whole and fractional numbers 2.5, 3 and 12 are read as one vector, from the first
    // of the two Probes on Body.
    EXPECT_EQ(engine::DescribedField<engine::Vec3>(*description, "bus/Body", "Probe", "target"),
              engine::Vec3(2.5f, 3.0f, 12.0f));
    struct Row {
        const char* path;
        const char* field;
        const char* why;
    };
    // Body carries two Probes and only the second sets "speed", to 9. The lookup stops at the
    // first component of the type, so it finds nothing there.
    const Row none[] = {
        {"bus", "speed", "left at its default"},
        {"bus/Body", "speed", "set on the second component of the type, not the first"},
        {"bus/Wheel", "count", "no such object"},
        {"Body", "target", "a path from the root, not a name alone"},
    };
    for (const Row& row : none) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(engine::DescribedField<float>(*description, row.path, "Probe", row.field), std::nullopt);
    }
    // The file holds the integer 45 here. Asking for a float gives nothing, and not 45.0, so the
    // type asked for must match the field's own.
    EXPECT_EQ(engine::DescribedField<float>(*description, "bus", "Probe", "count"), std::nullopt)
        << "an integer field read as a number of another type";
    EXPECT_EQ(engine::DescribedField<int>(*description, "bus", "Shape", "count"), std::nullopt)
        << "no such component";
    // This test calls ParseSceneFile itself and not Load, which would have instantiated the
    // template and raised the count.
    EXPECT_EQ(world().ObjectCount(), 0u) << "nothing was made";
}

} // namespace
