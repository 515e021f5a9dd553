/*
 * Parses JSON texts into a DataValue tree and checks both the tree and the messages for texts it
 * refuses. ParseDataText takes the text, a file name used to open its messages, the value to fill
 * and an error string, with optional limits on depth and number of values. The tests read the tree
 * through Find, Items and the As functions, and check that a refused text leaves the caller's
 * value as it was.
 */
#include "engine/content/data_tree.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The text opens with a comment, which standard JSON does not have, so this also shows that the
// parser skips comments.
TEST(DataTree, ReadsEveryKindInTheFilesOrder) {
    engine::DataValue root;
    std::string error;
    ASSERT_TRUE(engine::ParseDataText(R"({
        // a level of our own
        "title": "First turn", "limit": 100, "gap": 5.6, "ok": true, "none": null,
        "way": [[0, -60], [0, 42.5]], "stop": {"leg": 0}
    })",
                                      "level.json", root, error))
        << error;
    ASSERT_TRUE(root.IsObject());
    // The keys are compared as a list, so a tree that sorted its members would fail: "gap" would
    // come before "title".
    std::vector<std::string> keys;
    for (const auto& member : root.Members()) {
        keys.push_back(member.key);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"title", "limit", "gap", "ok", "none", "way", "stop"}));
    EXPECT_EQ(root.Find("title")->AsString(), "First turn");
    // Whether a number is an integer follows from how it is written: 100 is one, 5.6 is not.
    EXPECT_TRUE(root.Find("limit")->IsInteger());
    EXPECT_EQ(root.Find("limit")->AsInteger(), 100);
    EXPECT_FALSE(root.Find("gap")->IsInteger());
    EXPECT_DOUBLE_EQ(root.Find("gap")->AsNumber(), 5.6);
    EXPECT_TRUE(root.Find("ok")->AsBool());
    EXPECT_TRUE(root.Find("none")->IsNull());
    EXPECT_DOUBLE_EQ(root.Find("way")->Items()[1].Items()[1].AsNumber(), 42.5);
    EXPECT_EQ(root.Find("stop")->Find("leg")->AsInteger(), 0);
    EXPECT_EQ(root.Find("missing"), nullptr);
    EXPECT_EQ(root.Find("way")->Find("leg"), nullptr) << "an array has no members";
}

// Arrays are described by their size, with the singular for one value, while scalars are shown as
// the file writes them.
TEST(DataTree, DescribesWhatItFoundAsMessagesShowIt) {
    struct Case {
        const char* text;
        const char* shown;
    };
    const Case cases[] = {
        {"7", "7"},
        {"2.5", "2.5"},
        {"\"Cube\"", "\"Cube\""},
        {"[1, 2]", "an array of 2 values"},
        {"[1]", "an array of 1 value"},
        {"[]", "an empty array"},
        {"{\"a\": 1}", "an object"},
        {"null", "null"},
        {"false", "false"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        engine::DataValue value;
        std::string error;
        ASSERT_TRUE(engine::ParseDataText(c.text, "x.json", value, error)) << error;
        EXPECT_EQ(value.Describe(), c.shown);
    }
}

// A file from outside is refused whole with one message, and what was read before stays.
TEST(DataTree, RefusesBrokenAndUnboundedTextsNamingWhere) {
    struct Case {
        const char* why;
        std::string text;
        std::string message;
    };
    // The root counts as a level: in {"way": [[[0]]]} the object is level 1, the array at "way" 2,
    // its first element 3, and "way"[0][0] would be level 4.
    const engine::DataLimits tight{/*maxDepth=*/3, /*maxValues=*/8};
    const Case cases[] = {
        {"a syntax error says its line and column", "{\n  \"limit\": 100,\n  }",
         "level.json: line 3, column 3: invalid JSON"},
        {"a number beyond a double is not made infinite", "{\"limit\": 1e400}",
         "level.json: line 1, column 11"},
        {"a key given twice would mean one of them in silence", R"({"stop": {"leg": 0, "leg": 4}})",
         "level.json: \"stop\": the key \"leg\" is given twice"},
        {"a top-level key given twice", R"({"limit": 1, "limit": 2})",
         "level.json: the key \"limit\" is given twice"},
        {"nesting past the bound stops where it passes it", R"({"way": [[[0]]]})",
         "level.json: \"way\"[0][0]: nested deeper than 3 levels"},
        {"more values than the bound", "[1, 2, 3, 4, 5, 6, 7, 8, 9]", "level.json: more than 8 values"},
        {"an empty text", "", "level.json: line 1, column 1: invalid JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Starts with a value of its own, so a parse that cleared or half filled its output before
        // failing would be noticed.
        engine::DataValue value = engine::DataValue::MakeString("kept");
        std::string error;
        EXPECT_FALSE(engine::ParseDataText(c.text, "level.json", value, error, tight));
        // Finding the message at position 0 makes this a test of the start only, so a row may
        // leave out the JSON library's own wording after the position.
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
        EXPECT_EQ(value.AsString(), "kept");
    }
}

// No limits are passed here, so the default depth of 32 applies.
TEST(DataTree, DeepNestingIsRefusedWithoutRecursingThroughIt) {
    // Far deeper than any stack would take if it were built and torn down by recursion.
    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    engine::DataValue value;
    std::string error;
    EXPECT_FALSE(engine::ParseDataText(deep, "deep.json", value, error));
    EXPECT_NE(error.find("nested deeper than 32 levels"), std::string::npos) << error;
}

} // namespace
