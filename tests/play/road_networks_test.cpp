// The districts' roads as read from their files: the shipped centre reads whole, and a faulty file is
// refused with the file and the field named, leaving what was read before as it was.

#include "engine/content/data_folder.h"
#include "play/road_networks.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// Parsing comes first and the && stops there on failure, so a text that does not parse leaves
// `out` untouched and its reason in `error`. Both steps are given the name d.json, which is why
// the messages expected further down begin with it.
bool Read(const std::string& text, DistrictRoads& out, std::string& error) {
    engine::DataValue tree;
    return engine::ParseDataText(text, "d.json", tree, error) &&
           ReadDistrictRoads(tree, "d.json", out, error);
}

// A district of two junctions and a yard entered at a drive between them.
constexpr const char* kGood = R"({"roads": {
  "nodes": [{"id": "A", "at": [0, 0], "kind": "junction"}, {"id": "D", "at": [0, 50], "kind": "drive"},
            {"id": "B", "at": [0, 100], "kind": "end"}],
  "links": [{"a": "A", "b": "D", "lane": 2.25, "kerb": 4.5}, {"a": "D", "b": "B", "lane": 2.25, "kerb": 4.5, "oneWay": true}]},
  "yards": [{"name": "Y", "outline": [[7.5, 20], [60, 20], [60, 80], [7.5, 80]], "entrances": ["D"]}],
  "bays": [{"name": "Back", "mouth": [33, 50], "heading": 90, "entry": "backwards", "lane": [[25, 25], [25, 78]], "yard": "Y"}]})";

TEST(RoadNetworks, ReadsADistrictsRoadsYardsAndBays) {
    DistrictRoads roads;
    std::string error;
    ASSERT_TRUE(Read(kGood, roads, error)) << error;
    EXPECT_EQ(roads.roads.Nodes().size(), 3u);
    // Links keep the order of the file: index 1 is D to B, the only link of the two that carries
    // oneWay.
    EXPECT_TRUE(roads.roads.Links()[1].oneWay);
    // Node 1 is D at (0, 50), and the only yard lies between x 7.5 and x 60, so the way in from D
    // is the unit step along +x.
    EXPECT_EQ(roads.roads.IntoYard(0, 1), engine::Vec2(1.0f, 0.0f));
    ASSERT_EQ(roads.bays.size(), 1u);
    EXPECT_TRUE(roads.bays[0].backwards);
    EXPECT_EQ(roads.bays[0].laneTo, engine::Vec2(25.0f, 78.0f));

    // The shipped districts, read as the game reads them at start-up.
    RoadNetworks networks;
    ASSERT_TRUE(networks.ReadFolder(engine::DataFolder().Root() + "/districts", error)) << error;
    ASSERT_TRUE(networks.Find("centre"));
    EXPECT_FALSE(networks.Find("centre")->bays.empty());
}

TEST(RoadNetworks, RefusesAFaultyDistrictNamingTheField) {
    // Each row swaps one piece of kGood for a faulty one; an empty `to` cuts the piece out. Only
    // the first match is replaced, so a `from` has to be long enough to single out its place:
    // "lane" alone also occurs in both links and in the bay.
    const struct {
        const char* why;
        std::string from, to;
        const char* error;
    } rows[] = {
        {"a link to a node that is not there", R"("b": "B", "lane": 2.25, "kerb": 4.5, "oneWay")",
         R"("b": "C", "lane": 2.25, "kerb": 4.5, "oneWay")",
         "d.json: roads.links[1].b: expected the id of a node, found \"C\""},
        {"a node of no known kind", R"("kind": "end")", R"("kind": "cul-de-sac")",
         "d.json: roads.nodes[2].kind: expected junction, end, bend, roundabout, drive or yard, found "
         "\"cul-de-sac\""},
        {"a lane that is no number", R"("a": "A", "b": "D", "lane": 2.25)",
         R"("a": "A", "b": "D", "lane": "left")",
         "d.json: roads.links[0].lane: expected a number, found \"left\""},
        {"a bay backed into with no drive to back from", R"(, "lane": [[25, 25], [25, 78]])", "",
         "d.json: bays[0].lane: expected the drive backed in from, [[x, z], [x, z]], found nothing"},
        {"a yard's entrance that is no drive", R"("entrances": ["D"])", R"("entrances": ["A"])",
         "d.json: yards[0].entrances[0]: expected a drive node"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        std::string text = kGood;
        const std::size_t at = text.find(row.from);
        // If kGood is edited and a row's piece is no longer in it, the row stops here by name;
        // replace would throw on a position of npos.
        ASSERT_NE(at, std::string::npos);
        text.replace(at, row.from.size(), row.to);
        DistrictRoads roads;
        std::string error;
        EXPECT_FALSE(Read(text, roads, error));
        // The whole message is compared, so the path counts too. Its indices start at 0: links[1]
        // is the second link.
        EXPECT_EQ(error, row.error);
    }
}

TEST(RoadNetworks, AFolderWithAFaultyFileKeepsWhatWasReadBefore) {
    enginetest::TempFolder folder;
    // The unnamed stream closes at the end of this statement, so the file is complete on disk
    // before ReadFolder opens it.
    std::ofstream(folder.Path() / "good.json") << kGood;
    RoadNetworks networks;
    std::string error;
    ASSERT_TRUE(networks.ReadFolder(folder.Path().string(), error)) << error;
    // The text breaks off inside the nodes array, so this file fails at parsing. The good file is
    // still beside it, and the second read covers both.
    std::ofstream(folder.Path() / "broken.json") << R"({"roads": {"nodes": [)";
    EXPECT_FALSE(networks.ReadFolder(folder.Path().string(), error));
    EXPECT_NE(error.find("broken.json"), std::string::npos) << error;
    // The file name without its extension is the name to look up. The entry from the first read
    // must still be there, with nothing added for the broken file.
    EXPECT_TRUE(networks.Find("good"));
    EXPECT_FALSE(networks.Find("broken"));
}

} // namespace
